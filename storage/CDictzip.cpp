// CDictzip.cpp -- reading byte ranges of plain, gzip and dictzip files.
// Header layout: DictzipHeader.cpp. A range is served chunk by chunk: each
// chunk it touches comes from the 5-slot cache or is read and inflated into
// the next slot in turn. Every chunk is inflated from a reset raw-deflate
// stream: dictzip flushes fully at chunk boundaries, so no chunk needs the
// history of another, and a damaged chunk cannot spoil later reads. A
// failed read keeps "damaged at byte N" as the object's message (nothing is
// printed: standard output may carry a tool's answer).
// A file whose chunk table runs past its end is either cut short or holds a
// damaged table: when the trailer's length agrees with the table (the
// chunks hold between count - 1 and count chunk lengths), the table is wrong
// and the file is inflated whole; otherwise it is read by the table, every
// chunk that ends inside the file as before.
#include "storage/CDictzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>

#include "storage/GzipWhole.h"

namespace {

constexpr size_t kSlotCapacity = 65535;
// The gzip header's fixed part with the extra field's length (bytes 10-11),
// the FEXTRA flag bit of byte 3, and the room read for a name and comment.
constexpr size_t kDzFixedPart = 12;
constexpr uint8_t kDzFlagExtra = 4;
constexpr size_t kDzNameRoom = 4096;
constexpr size_t kTrailer = 8;

// 1 when exactly n bytes were read at nOffset.
int ReadAt(int fd, uint64_t nOffset, uint8_t* p, size_t n)
{
    size_t nDone = 0;
    while (nDone < n) {
        const ssize_t nGot = ::pread(fd, p + nDone, n - nDone, off_t(nOffset + nDone));
        if (nGot <= 0)
            return 0;
        nDone += size_t(nGot);
    }
    return 1;
}

}  // namespace

CDictzip::~CDictzip()
{
    Close();
}

int CDictzip::Open(const std::filesystem::path& path, int bAcceptPlain)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    const uint64_t nFileSize = uint64_t(st.st_size);
    // The header is read as far as it reaches: the fixed part with the
    // extra field's length first, then the extra field (the chunk table)
    // and room for a file name and comment; never more than kDzHeaderMax.
    const size_t nMax = nFileSize < kDzHeaderMax ? size_t(nFileSize) : kDzHeaderMax;
    size_t nHead = nMax < kDzFixedPart ? nMax : kDzFixedPart;
    std::vector<uint8_t> head(nHead);
    if (!ReadAt(fd, 0, head.data(), head.size())) {
        ::close(fd);
        return 0;
    }
    if (nHead == kDzFixedPart && (head[3] & kDzFlagExtra) != 0)
        nHead += size_t(head[10]) | size_t(head[11]) << 8;
    nHead = nHead + kDzNameRoom < nMax ? nHead + kDzNameRoom : nMax;
    if (nHead > head.size()) {
        const size_t nHave = head.size();
        head.resize(nHead);
        if (!ReadAt(fd, nHave, head.data() + nHave, nHead - nHave)) {
            ::close(fd);
            return 0;
        }
    }
    DZ_HEADER header;
    const int nKind = ParseDictzipHeader(head.data(), head.size(), nFileSize, &header);
    if (nKind == kDzNone || (nKind == kDzPlain && !bAcceptPlain)) {
        ::close(fd);
        return 0;
    }
    if (nKind != kDzPlain) {
        uint8_t trailer[kTrailer];
        if (!ReadAt(fd, nFileSize - kTrailer, trailer, kTrailer)) {
            ::close(fd);
            return 0;
        }
        header.nCrc = uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 |
                      uint32_t(trailer[3]) << 24;
        header.nTrailerLength = uint32_t(trailer[4]) | uint32_t(trailer[5]) << 8 |
                                uint32_t(trailer[6]) << 16 | uint32_t(trailer[7]) << 24;
    }
    if (header.bTablePastEnd) {
        const uint64_t nLen = header.nChunkLength, nCount = header.chunkSizes.size();
        const uint64_t nSaid = header.nTrailerLength;
        // The trailer keeps the length modulo 2^32: compare it so.
        const uint64_t nLow = ((nCount - 1) * nLen) & 0xFFFFFFFFu, nHigh = (nCount * nLen) & 0xFFFFFFFFu;
        const bool bAgrees = nLow < nHigh ? nSaid > nLow && nSaid <= nHigh : nSaid > nLow || nSaid <= nHigh;
        if (bAgrees || nCount == 0) {
            header.chunkSizes.clear();
            header.chunkOffsets.clear();
            header.nChunkLength = 0;
        } else {
            header.nKind = kDzChunked;
            m_bTruncated = true;
        }
        header.bTablePastEnd = false;
    }
    m_fd = fd;
    m_path = path;
    m_header = std::move(header);
    return 1;
}

void CDictzip::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_pStream) {
        inflateEnd(m_pStream);
        delete m_pStream;
        m_pStream = nullptr;
    }
    for (Slot& s : m_slots) {
        s.nChunk = -1;
        s.data.clear();
        s.data.shrink_to_fit();
    }
    m_nNextSlot = 0;
    m_header = DZ_HEADER{};
    m_compressed.clear();
    m_whole.clear();
    m_whole.shrink_to_fit();
    m_nWholeState = 0;
    m_nInflated = 0;
    m_path.clear();
    m_sMessage.clear();
    m_nMessages = 0;
    m_bTruncated = false;
}

int CDictzip::Damaged(uint64_t nAt)
{
    m_sMessage = "damaged at byte " + std::to_string(nAt);
    ++m_nMessages;
    return 0;
}

uint64_t CDictzip::Size()
{
    switch (m_header.nKind) {
    case kDzPlain:
        return m_header.nFileSize;
    case kDzChunked:
        return uint64_t(m_header.nChunkLength) * m_header.chunkSizes.size();
    case kDzGzip:
        return InflateWhole() ? m_whole.size() : 0;
    default:
        return 0;
    }
}

int CDictzip::InflateWhole()
{
    if (m_nWholeState == 0)
        m_nWholeState = InflateGzipFile(m_path, kGzipWholeLimit, m_whole) ? 1 : -1;
    return m_nWholeState == 1;
}

int CDictzip::LoadChunk(size_t nChunk, const std::vector<uint8_t>** ppData)
{
    for (const Slot& s : m_slots)
        if (s.nChunk == int64_t(nChunk)) {
            *ppData = &s.data;
            return 1;
        }
    if (!m_pStream) {
        m_pStream = new z_stream{};
        if (inflateInit2(m_pStream, -15) != Z_OK) {
            delete m_pStream;
            m_pStream = nullptr;
            m_sMessage = "cannot start inflating";
            ++m_nMessages;
            return 0;
        }
    }
    Slot& slot = m_slots[m_nNextSlot];
    m_nNextSlot = (m_nNextSlot + 1) % m_slots.size();
    slot.nChunk = -1;
    const uint64_t nOffset = m_header.chunkOffsets[nChunk];
    const size_t nSize = m_header.chunkSizes[nChunk];
    if (nOffset > m_header.nFileSize || m_header.nFileSize - nOffset < nSize)
        return Damaged(m_header.nFileSize);   // past the end of a file cut short
    m_compressed.resize(nSize);
    if (!ReadAt(m_fd, nOffset, m_compressed.data(), nSize))
        return Damaged(nOffset);
    slot.data.resize(kSlotCapacity);
    inflateReset(m_pStream);
    m_pStream->next_in = m_compressed.data();
    m_pStream->avail_in = uInt(nSize);
    m_pStream->next_out = slot.data.data();
    m_pStream->avail_out = uInt(kSlotCapacity);
    const int rc = inflate(m_pStream, Z_SYNC_FLUSH);
    if ((rc != Z_OK && rc != Z_STREAM_END) || m_pStream->avail_in != 0)
        return Damaged(nOffset + (nSize - m_pStream->avail_in));
    slot.data.resize(kSlotCapacity - m_pStream->avail_out);
    slot.nChunk = int64_t(nChunk);
    ++m_nInflated;
    *ppData = &slot.data;
    return 1;
}

int CDictzip::Read(uint64_t nStart, size_t nSize, uint8_t* pOut)
{
    if (nSize == 0)
        return m_header.nKind != kDzNone;
    const uint64_t nAll = Size();
    if (nStart > nAll || nAll - nStart < nSize)
        return 0;
    switch (m_header.nKind) {
    case kDzPlain:
        return ReadAt(m_fd, nStart, pOut, nSize);
    case kDzGzip:
        std::memcpy(pOut, m_whole.data() + nStart, nSize);
        return 1;
    case kDzChunked:
        break;
    default:
        return 0;
    }
    const uint64_t nLen = m_header.nChunkLength;
    const size_t nFirst = size_t(nStart / nLen);
    const size_t nLast = size_t((nStart + nSize - 1) / nLen);
    size_t nDone = 0;
    for (size_t c = nFirst; c <= nLast; ++c) {
        const std::vector<uint8_t>* pData = nullptr;
        if (!LoadChunk(c, &pData))
            return 0;
        const size_t nFrom = c == nFirst ? size_t(nStart - c * nLen) : 0;
        const size_t nTo = c == nLast ? size_t(nStart + nSize - c * nLen) : size_t(nLen);
        if (pData->size() < nTo)   // the chunk holds fewer bytes than the range needs
            return Damaged(m_header.chunkOffsets[c] + m_header.chunkSizes[c]);
        std::memcpy(pOut + nDone, pData->data() + nFrom, nTo - nFrom);
        nDone += nTo - nFrom;
    }
    return 1;
}
