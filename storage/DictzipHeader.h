// DictzipHeader.h -- the gzip header of a dictzip file and its chunk table,
// parsed from the first bytes of the file. Plain data only; the layout is
// described in DictzipHeader.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// What a data file holds, as far as random access is concerned.
enum : int
{
    kDzNone = 0,     // nothing readable (not opened, or a damaged header)
    kDzPlain = 1,    // not gzip: the bytes themselves
    kDzGzip = 2,     // gzip without a usable chunk table: inflated whole
    kDzChunked = 3,  // dictzip: chunks inflated one by one
};

struct DZ_HEADER
{
    int nKind = kDzNone;
    uint8_t nMethod = 0;
    uint8_t nFlags = 0;
    uint32_t nMTime = 0;
    uint8_t nExtraFlags = 0;
    uint8_t nOS = 0;
    uint16_t nVersion = 0;
    uint32_t nChunkLength = 0;          // uncompressed bytes per chunk
    std::vector<uint16_t> chunkSizes;   // compressed size of each chunk
    std::vector<uint64_t> chunkOffsets; // file offset of each chunk
    uint64_t nDataStart = 0;            // file offset of the first chunk
    uint32_t nCrc = 0;                  // trailer, kept, not checked
    uint32_t nTrailerLength = 0;        // trailer: uncompressed length mod 2^32
    uint64_t nFileSize = 0;
    // kDzGzip only: a chunk table whose chunks run past the end of the file
    // was kept (a truncated dictzip file, or a damaged table; CDictzip
    // tells the two apart by the trailer).
    bool bTablePastEnd = false;
};

// Largest header the reader looks at: a 64 KiB extra field and room for a
// file name and a comment.
inline constexpr size_t kDzHeaderMax = size_t(1) << 18;

// Parses the first nHead bytes of a file of nFileSize bytes (nHead is the
// smaller of the two and kDzHeaderMax). Returns the kind and fills *pHeader:
// kDzPlain for data that is not gzip, kDzGzip for gzip without a chunk table
// that fits the file, kDzChunked for dictzip, kDzNone for a gzip header that
// is damaged or does not end inside the bytes given. The trailer fields are
// left for the caller.
int ParseDictzipHeader(const uint8_t* p, size_t nHead, uint64_t nFileSize, DZ_HEADER* pHeader);
