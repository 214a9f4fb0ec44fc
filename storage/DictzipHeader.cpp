// DictzipHeader.cpp -- parsing the gzip header of a dictzip file.
//
// gzip member (RFC 1952), all numbers little-endian:
//   0  1F 8B          magic
//   2  method         8 = deflate
//   3  flags          2 header CRC, 4 extra field, 8 file name, 16 comment
//   4  mtime u32, 8 extra flags u8, 9 operating system u8
//   10 (flag 4) extra length u16, then that many bytes of subfields:
//        id1 id2 u8 u8, length u16, data
//      dictzip's subfield has the ids 'R' 'A' and the data
//        version u16 (must be 1), chunk length u16, chunk count u16,
//        chunk count x compressed chunk size u16
//   (flag 8) file name up to and including its NUL
//   (flag 16) comment up to and including its NUL
//   (flag 2) header CRC u16
//   deflate data: one raw stream, fully flushed at every chunk boundary, so
//   chunk i (starting at the data start plus the sizes of chunks 0..i-1)
//   inflates on its own into chunk length bytes (the last may be shorter)
//   trailer: CRC-32 u32, uncompressed length mod 2^32 u32 (the last 8 bytes)
//
// Refused as a chunk table (the file is then inflated whole): a version
// other than 1, a chunk length or count of 0, a subfield longer than the
// extra field. Chunks that run past the trailer leave the file gzip too but
// keep the table (bTablePastEnd): CDictzip reads a truncated file by it. A
// header that runs past the bytes given is damaged: kind none.
#include "storage/DictzipHeader.h"

namespace {

constexpr uint8_t kFlagHeaderCrc = 2;
constexpr uint8_t kFlagExtra = 4;
constexpr uint8_t kFlagName = 8;
constexpr uint8_t kFlagComment = 16;
constexpr size_t kFixedHeader = 10;
constexpr size_t kTrailer = 8;

// 1 and *pn set if 2 bytes remain at nPos.
int ReadLE16(const uint8_t* p, size_t n, size_t nPos, uint16_t* pn)
{
    if (nPos > n || n - nPos < 2)
        return 0;
    *pn = uint16_t(p[nPos] | (p[nPos + 1] << 8));
    return 1;
}

// Skips a NUL-terminated field at *pnPos; 0 when no NUL is left.
int SkipString(const uint8_t* p, size_t n, size_t* pnPos)
{
    for (size_t i = *pnPos; i < n; ++i)
        if (p[i] == 0) {
            *pnPos = i + 1;
            return 1;
        }
    return 0;
}

// Reads the 'RA' subfield data of nLen bytes at nPos into the header;
// 1 when it is a chunk table of version 1 with at least one chunk.
int ReadChunkTable(const uint8_t* p, size_t nPos, size_t nLen, DZ_HEADER* h)
{
    uint16_t nVersion = 0, nChunkLen = 0, nCount = 0;
    if (!ReadLE16(p, nPos + nLen, nPos, &nVersion) || !ReadLE16(p, nPos + nLen, nPos + 2, &nChunkLen) ||
        !ReadLE16(p, nPos + nLen, nPos + 4, &nCount))
        return 0;
    h->nVersion = nVersion;
    if (nVersion != 1 || nChunkLen == 0 || nCount == 0 || (nLen - 6) / 2 < nCount)
        return 0;
    h->nChunkLength = nChunkLen;
    h->chunkSizes.resize(nCount);
    for (size_t i = 0; i < nCount; ++i)
        ReadLE16(p, nPos + nLen, nPos + 6 + 2 * i, &h->chunkSizes[i]);
    return 1;
}

}  // namespace

int ParseDictzipHeader(const uint8_t* p, size_t n, uint64_t nFileSize, DZ_HEADER* h)
{
    *h = DZ_HEADER{};
    h->nFileSize = nFileSize;
    if (n < 2 || p[0] != 0x1F || p[1] != 0x8B) {
        h->nKind = kDzPlain;
        return h->nKind;
    }
    if (n < kFixedHeader)
        return kDzNone;
    h->nMethod = p[2];
    if (h->nMethod != 8)
        return kDzNone;  // deflate is the only method gzip defines
    h->nFlags = p[3];
    h->nMTime = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
    h->nExtraFlags = p[8];
    h->nOS = p[9];
    size_t nPos = kFixedHeader;
    bool bTable = false;
    if (h->nFlags & kFlagExtra) {
        uint16_t nExtra = 0;
        if (!ReadLE16(p, n, nPos, &nExtra) || n - (nPos + 2) < nExtra)
            return kDzNone;
        nPos += 2;
        const size_t nEnd = nPos + nExtra;
        // Walk the subfields; the first 'RA' one is the chunk table.
        for (size_t q = nPos; nEnd - q >= 4;) {
            uint16_t nSub = 0;
            ReadLE16(p, nEnd, q + 2, &nSub);
            if (nEnd - (q + 4) < nSub)
                break;
            if (p[q] == 'R' && p[q + 1] == 'A') {
                bTable = ReadChunkTable(p, q + 4, nSub, h) == 1;
                break;
            }
            q += 4 + size_t(nSub);
        }
        nPos = nEnd;
    }
    if ((h->nFlags & kFlagName) && !SkipString(p, n, &nPos))
        return kDzNone;
    if ((h->nFlags & kFlagComment) && !SkipString(p, n, &nPos))
        return kDzNone;
    if (h->nFlags & kFlagHeaderCrc) {
        if (n - nPos < 2)
            return kDzNone;
        nPos += 2;
    }
    h->nDataStart = nPos;
    if (nFileSize < nPos || nFileSize - nPos < kTrailer)
        return kDzNone;
    if (bTable) {
        // Chunk offsets; chunks that end past the trailer keep the table aside.
        const uint64_t nDataEnd = nFileSize - kTrailer;
        h->chunkOffsets.resize(h->chunkSizes.size());
        uint64_t nOffset = nPos;
        for (size_t i = 0; i < h->chunkSizes.size(); ++i) {
            h->chunkOffsets[i] = nOffset;
            nOffset += h->chunkSizes[i];
        }
        if (nOffset > nDataEnd) {
            h->nKind = kDzGzip;
            h->bTablePastEnd = true;
            return h->nKind;
        }
    }
    if (!bTable) {
        h->chunkSizes.clear();
        h->chunkOffsets.clear();
        h->nChunkLength = 0;
    }
    h->nKind = bTable ? kDzChunked : kDzGzip;
    return h->nKind;
}
