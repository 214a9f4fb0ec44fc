// DictzipWriter.h -- writes dictzip and plain gzip bytes for tests, fuzz
// seeds and benchmarks: the layout CDictzip reads (DictzipHeader.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qxtest {

struct DictzipOptions
{
    size_t nChunkLength = 4096;   // uncompressed bytes per chunk (1..65535)
    std::string szFileName;       // stored file name (flag 8) when not empty
    std::string szComment;        // stored comment (flag 16) when not empty
    bool bHeaderCrc = false;      // flag 2
};

// A dictzip file of data: one gzip member whose extra field holds the 'RA'
// chunk table, each chunk deflated and fully flushed.
std::vector<uint8_t> MakeDictzip(const std::vector<uint8_t>& data, const DictzipOptions& opt = {});

// A plain gzip file of data (no extra field).
std::vector<uint8_t> MakeGzip(const std::vector<uint8_t>& data);

// Offset of the version field of the chunk table in MakeDictzip's output,
// and of the first chunk size (both little-endian u16).
inline constexpr size_t kDzVersionOffset = 16;
inline constexpr size_t kDzChunkCountOffset = 20;
inline constexpr size_t kDzFirstSizeOffset = 22;

}  // namespace qxtest
