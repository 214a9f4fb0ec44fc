// CBlockCursor.cpp -- block loading and the big-endian and packed-decimal
// reads of the book cursor. Reads past the end of a file give zero bytes,
// so that decoders stop on their own limits rather than on an error.
#include "reader/CBlockCursor.h"

#include <algorithm>
#include <cstring>

#include "reader/CBookFile.h"
#include "storage/CZio.h"

// Presents a book as a continuous run of bytes on top of block reads. Setting a source resets the
// cursor; SetPage then brings in a block through Load, SetOffset moves within it, and the read
// methods consume m_block from m_nPos. When m_nPos reaches the block end, ReadByteFromNextPage
// loads the following page, so a number may straddle two pages.
CBlockCursor::CBlockCursor() = default;
CBlockCursor::~CBlockCursor() = default;

void CBlockCursor::SetSource(CZio* pZio)
{
    m_nSource = pZio ? kSourceZio : kSourceNone;
    m_pZio = pZio;
    m_pBookFile = nullptr;
    Reset();
}

void CBlockCursor::SetSource(CBookFile* pBookFile)
{
    m_nSource = pBookFile ? kSourceBookFile : kSourceNone;
    m_pZio = nullptr;
    m_pBookFile = pBookFile;
    Reset();
}

void CBlockCursor::SetNoRead()
{
    m_nSource = kSourceNoRead;
    m_pZio = nullptr;
    m_pBookFile = nullptr;
    Reset();
}

void CBlockCursor::ClearSource()
{
    m_nSource = kSourceNone;
    m_pZio = nullptr;
    m_pBookFile = nullptr;
    Reset();
}

void CBlockCursor::Reset()
{
    m_nPage = 0;
    m_bLoaded = 0;
    // The position starts at the block end, so a read before any SetPage loads page 1 instead of
    // returning bytes of the empty block.
    m_nPos = kBlockSize;
    std::memset(m_block, 0, sizeof(m_block));
}

// Reads nPage into the block; on failure the block is all zeros.
int CBlockCursor::Load(uint32_t nPage)
{
    m_nPage = nPage;
    // Cleared before the attempt, so a page that failed to load is tried again by the next
    // SetPage.
    m_bLoaded = 0;
    switch (m_nSource) {
    case kSourceNoRead:
        std::memset(m_block, 0, sizeof(m_block));
        m_bLoaded = 1;
        return 1;
    case kSourceZio:
        if (m_pZio->zSeek(nPage) != 0 || m_pZio->zRead(m_block) < 1) {
            std::memset(m_block, 0, sizeof(m_block));
            return 0;
        }
        m_bLoaded = 1;
        return 1;
    case kSourceBookFile: {
        const uint8_t* p = m_pBookFile->ReadBlock(nPage);
        if (p)
            std::memcpy(m_block, p, sizeof(m_block));
        else
            std::memset(m_block, 0, sizeof(m_block));
        // Set even when ReadBlock gave null: the zero block counts as loaded, and SetPage on the
        // same page does not read again.
        m_bLoaded = 1;
        return 1;
    }
    case kSourceNone:
        break;
    }
    std::memset(m_block, 0, sizeof(m_block));
    return 0;
}

int CBlockCursor::SetPage(int64_t nPage)
{
    if (nPage < 0 || nPage > int64_t(UINT32_MAX))
        return 0;
    // The page number alone is not enough: after Reset it is 0 with nothing loaded.
    if (m_bLoaded && uint32_t(nPage) == m_nPage) {
        m_nPos = 0;
        return 1;
    }
    int nResult = Load(uint32_t(nPage));
    m_nPos = 0;
    return nResult;
}

int CBlockCursor::SetOffset(int nOffset)
{
    if (nOffset < 1 || nOffset > kBlockSize)
        return 0;
    m_nPos = nOffset;
    return 1;
}

uint8_t CBlockCursor::ReadByteFromNextPage()
{
    Load(m_nPage + 1);
    // Byte 0 is handed out here, so the next read starts at 1.
    m_nPos = 1;
    return m_block[0];
}

uint16_t CBlockCursor::ReadWord()
{
    // The high byte is read in its own statement because C++ leaves the evaluation order of the
    // operands of | open.
    uint16_t hi = ReadByte();
    return uint16_t(hi << 8 | ReadByte());
}

uint32_t CBlockCursor::ReadLong()
{
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n = n << 8 | ReadByte();
    return n;
}

int64_t CBlockCursor::ReadBcd(int n)
{
    uint64_t nValue = 0;
    bool bBad = false;
    for (int i = 0; i < n; ++i) {
        uint8_t b = ReadByte();
        unsigned hi = b >> 4, lo = b & 0x0F;
        if (hi > 9 || lo > 9)
            bBad = true;
        // Each byte adds two decimal digits: 0x12 0x34 gives 12, then 1234.
        nValue = nValue * 100 + hi * 10 + lo;
    }
    return bBad ? -1 : int64_t(nValue);
}

int CBlockCursor::ReadBytes(void* pBuffer, int n)
{
    if (!pBuffer || n <= 0)
        return 0;
    uint8_t* pOut = static_cast<uint8_t*>(pBuffer);
    int nLeft = n;
    while (nLeft > 0) {
        if (m_nPos >= kBlockSize) {
            *pOut++ = ReadByteFromNextPage();
            --nLeft;
            continue;
        }
        // Copies up to the block end at most. With the position at 2040 and n = 20, this takes 8
        // bytes, the branch above fetches 1 from the next page, and a second copy takes the last
        // 11.
        int nTake = std::min(nLeft, kBlockSize - m_nPos);
        std::memcpy(pOut, m_block + m_nPos, size_t(nTake));
        m_nPos += nTake;
        pOut += nTake;
        nLeft -= nTake;
    }
    return n;
}
