// CPDicData.cpp -- PDIC data blocks and records.
//
// Data block n starts at header_size + extended header size
// + index_block x block_size + n x block_size. A logical block:
//   u16 LE   bits 0-14: physical blocks that form it (at least 1);
//            bit 15: record lengths are 4 bytes (else 2)
//   records from byte 2, each:
//     Shift_JIS (no BOCU-1 flag)          BOCU-1
//     L      length, 2 or 4 bytes LE      L
//     c      u8 prefix length             c
//     tail   headword tail, NUL           attr  u8
//     attr   u8                           tail  headword tail, NUL
//     body                                body
//   L = 0 ends the block. L counts the bytes after c (Shift_JIS) or after
//   attr (BOCU-1). The headword is the first c bytes of the previous
//   headword of the block followed by the tail.
//   attr bits 0-3: level; bit 4: extended record.
//   Simple body: the translation, not terminated.
//   Extended body: translation NUL, then fields up to the record's end or a
//   field of type 0x80: a type byte; bit 4 set: a length (2 or 4 bytes as L)
//   and that many bytes, skipped; otherwise a NUL-terminated text: type 1
//   the example, 2 the pronunciation, others skipped.
// A record that would reach past the block, a prefix longer than the previous
// headword, or a tail without its NUL ends the block.
#include "formats/CPDicData.h"

#include <cstring>

#include "formats/CPDicFile.h"

namespace {

constexpr size_t kFirstRecord = 2;
constexpr uint16_t kCountMask = 0x7FFF;
constexpr uint16_t kWideLengths = 0x8000;
constexpr uint8_t kAttrLevel = 0x0F;
constexpr uint8_t kAttrExtended = 0x10;
constexpr uint8_t kFieldEnd = 0x80;
constexpr uint8_t kFieldBinary = 0x10;
constexpr uint8_t kFieldExample = 1;
constexpr uint8_t kFieldPron = 2;

// Position of the first 0 in [nFrom, nEnd) of p, or nEnd.
size_t FindNul(const uint8_t* p, size_t nFrom, size_t nEnd)
{
    const void* pNul = std::memchr(p + nFrom, 0, nEnd - nFrom);
    return pNul ? size_t(static_cast<const uint8_t*>(pNul) - p) : nEnd;
}

}  // namespace

CPDicData::CPDicData(const CPDicFile* pFile, const PDIC_HEADER& header)
    : m_pFile(pFile), m_header(header)
{
}

CPDicData::~CPDicData() = default;

int CPDicData::LoadBlock(uint32_t nBlock)
{
    m_nSize = 0;
    m_nBlock = -1;
    m_nPos = 0;
    m_head.clear();
    if (!m_pFile || m_header.index_block < 0)
        return 0;
    const uint64_t nBlockSize = m_header.block_size;
    const uint64_t nOffset = uint64_t(m_header.header_size) + m_header.extheader +
                             uint64_t(m_header.index_block) * nBlockSize + uint64_t(nBlock) * nBlockSize;
    uint8_t first[2];
    if (!m_pFile->ReadAt(nOffset, first, sizeof(first)))
        return 0;
    const uint16_t nWord = uint16_t(first[0] | (first[1] << 8));
    const uint64_t nCount = nWord & kCountMask;
    const uint64_t nBytes = nCount * nBlockSize;
    // The block must lie inside the file before its size is allocated.
    if (nCount == 0 || nBytes < kFirstRecord || nOffset > m_pFile->Size() ||
        m_pFile->Size() - nOffset < nBytes)
        return 0;
    if (m_buf.size() < nBytes)
        m_buf.resize(size_t(nBytes));
    if (!m_pFile->ReadAt(nOffset, m_buf.data(), size_t(nBytes)))
        return 0;
    m_nSize = size_t(nBytes);
    m_b4ByteLengths = (nWord & kWideLengths) != 0;
    m_nBlock = nBlock;
    m_nPos = kFirstRecord;
    return 1;
}

uint32_t CPDicData::ReadLength(size_t nPos) const
{
    const uint8_t* p = m_buf.data() + nPos;
    uint32_t n = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
    if (m_b4ByteLengths)
        n |= (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return n;
}

int CPDicData::NextRecord(PDIC_RECORD* pRecord)
{
    if (m_nBlock < 0)
        return 0;
    const size_t nLenWidth = m_b4ByteLengths ? 4 : 2;
    const bool bBocu = m_header.IsBocu1();
    const size_t nPos = m_nPos;
    const size_t nHeadBytes = nLenWidth + (bBocu ? 2 : 1);
    if (nPos > m_nSize || m_nSize - nPos < nHeadBytes)
        return 0;
    const uint32_t nLen = ReadLength(nPos);
    if (nLen == 0 || m_nSize - nPos - nHeadBytes < nLen)
        return 0;
    const uint8_t* p = m_buf.data();
    const size_t nEnd = nPos + nHeadBytes + nLen;
    const size_t nPrefix = p[nPos + nLenWidth];
    if (nPrefix > m_head.size())
        return 0;
    size_t nTail = nPos + nHeadBytes;
    uint8_t nAttr = 0;
    if (bBocu)
        nAttr = p[nPos + nLenWidth + 1];
    const size_t nNul = FindNul(p, nTail, nEnd);
    if (nNul == nEnd)
        return 0;
    size_t nBody = nNul + 1;
    if (!bBocu) {
        if (nBody == nEnd)
            return 0;
        nAttr = p[nBody++];
    }
    m_head.resize(nPrefix);
    m_head.append(reinterpret_cast<const char*>(p) + nTail, nNul - nTail);

    PDIC_RECORD r;
    r.nPos = uint32_t(nPos);
    r.head = m_head;
    r.nLevel = nAttr & kAttrLevel;
    if (nAttr & kAttrExtended) {
        ReadExtended(nBody, nEnd, &r);
    } else {
        r.nTransOffs = uint32_t(nBody);
        r.nTransLen = uint32_t(nEnd - nBody);
    }
    *pRecord = r;
    m_nPos = uint32_t(nEnd);
    return 1;
}

void CPDicData::ReadExtended(size_t p, size_t nEnd, PDIC_RECORD* pRecord) const
{
    const uint8_t* pBuf = m_buf.data();
    const size_t nLenWidth = m_b4ByteLengths ? 4 : 2;
    size_t nNul = FindNul(pBuf, p, nEnd);
    pRecord->nTransOffs = uint32_t(p);
    pRecord->nTransLen = uint32_t(nNul - p);
    p = nNul < nEnd ? nNul + 1 : nEnd;
    while (p < nEnd) {
        const uint8_t nType = pBuf[p++];
        if (nType == kFieldEnd)
            break;
        if (nType & kFieldBinary) {
            if (nEnd - p < nLenWidth)
                break;
            const uint32_t nSkip = ReadLength(p);
            p += nLenWidth;
            if (nEnd - p < nSkip)
                break;
            p += nSkip;
            continue;
        }
        nNul = FindNul(pBuf, p, nEnd);
        if (nType == kFieldExample) {
            pRecord->nExampleOffs = uint32_t(p);
            pRecord->nExampleLen = uint32_t(nNul - p);
        } else if (nType == kFieldPron) {
            pRecord->nPronOffs = uint32_t(p);
            pRecord->nPronLen = uint32_t(nNul - p);
        }
        p = nNul < nEnd ? nNul + 1 : nEnd;
    }
}

int CPDicData::SeekRecord(uint32_t nPos)
{
    if (m_nBlock < 0)
        return 0;
    m_nPos = kFirstRecord;
    m_head.clear();
    PDIC_RECORD r;
    while (m_nPos < nPos) {
        if (!NextRecord(&r))
            return 0;
    }
    if (m_nPos != nPos)
        return 0;
    return 1;
}
