// CDictzip.h -- random access to the uncompressed bytes of a data file that
// may be plain, gzip, or dictzip (gzip with a table of chunks that inflate
// on their own).
// Owns its descriptor, its chunk tables, a cache of the last 5 inflated
// chunks and, for gzip without a chunk table, the whole inflated file (made
// at the first read, at most kGzipWholeLimit bytes).
// A damaged chunk (it does not inflate, or lies past the end of a truncated
// file) makes only the ranges that touch it unreadable; the others read as
// before. Nothing is printed: what went wrong is kept as a message.
// Invariants: Kind() is kDzNone until Open succeeds and after Close; Read
// never touches bytes outside [0, Size()).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/DictzipHeader.h"

struct z_stream_s;

class CDictzip
{
public:
    CDictzip() = default;
    virtual ~CDictzip();
    CDictzip(const CDictzip&) = delete;
    CDictzip& operator=(const CDictzip&) = delete;

    // 1 when the file opens and its header is readable. A file that is not
    // gzip opens as plain data only with bAcceptPlain; gzip without a chunk
    // table opens and is inflated whole at the first read.
    int Open(const std::filesystem::path& path, int bAcceptPlain);
    void Close();

    int Kind() const { return m_header.nKind; }
    const DZ_HEADER& Header() const { return m_header; }

    // Number of uncompressed bytes that can be asked for: the file size for
    // plain data, chunk count x chunk length for dictzip (the last chunk may
    // hold less), the inflated size for gzip (inflating it now if needed;
    // 0 when that fails).
    uint64_t Size();

    // 1 when all nSize bytes from nStart were copied to pOut (nSize bytes of
    // room); 0 on any failure (range outside Size(), read or inflate error).
    int Read(uint64_t nStart, size_t nSize, uint8_t* pOut);

    // Chunks inflated since Open (for tests of the cache).
    uint64_t InflatedChunks() const { return m_nInflated; }

    // What the last failed read found ("damaged at byte N", N the byte of
    // the file where the chunk could not be read further), empty before any;
    // Messages() counts them since Open, so a caller sees each new one.
    const std::string& Message() const { return m_sMessage; }
    uint64_t Messages() const { return m_nMessages; }
    // True when the file is a dictzip file cut short, read by its chunk
    // table as far as it goes.
    bool Truncated() const { return m_bTruncated; }

private:
    struct Slot
    {
        int64_t nChunk = -1;
        std::vector<uint8_t> data;   // the chunk's bytes, size = bytes produced
    };

    int LoadChunk(size_t nChunk, const std::vector<uint8_t>** ppData);
    int InflateWhole();
    int Damaged(uint64_t nAt);

    std::filesystem::path m_path;
    int m_fd = -1;
    DZ_HEADER m_header;
    z_stream_s* m_pStream = nullptr;   // owned; made at the first chunk read
    std::array<Slot, 5> m_slots;
    size_t m_nNextSlot = 0;
    std::vector<uint8_t> m_compressed; // input of the chunk being inflated
    std::vector<uint8_t> m_whole;      // kDzGzip: the inflated file
    int m_nWholeState = 0;             // kDzGzip: 0 not tried, 1 done, -1 failed
    uint64_t m_nInflated = 0;
    std::string m_sMessage;
    uint64_t m_nMessages = 0;
    bool m_bTruncated = false;
};
