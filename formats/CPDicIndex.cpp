// CPDicIndex.cpp -- loads and searches the PDIC index area.
//
// Index layout: from byte header_size up to the start of the data area
// (header_size + extended header size + index_block x block_size), entries
// back to back:
//   block   u16 little-endian, or u32 when index_blkbit is 1
//   key     the block's first headword, NUL-terminated (BOCU-1 or Shift_JIS)
// At most nindex2 entries. The list ends early at an entry of block 0 with an
// empty key, or at an entry cut off by the end of the area.
// Only the bytes of the area that lie inside the file are read, so a header
// claiming a huge area allocates no more than the file holds.
#include "formats/CPDicIndex.h"

#include <algorithm>
#include <cstring>

#include "formats/CPDicFile.h"

CPDicIndex::CPDicIndex(const CPDicFile* pFile, const PDIC_HEADER& header)
    : m_pFile(pFile), m_header(header)
{
}

CPDicIndex::~CPDicIndex() = default;

int CPDicIndex::Load()
{
    if (m_bLoaded)
        return m_nLoadResult;
    m_bLoaded = true;
    m_nLoadResult = 0;
    if (!m_pFile || m_header.index_block < 0)
        return 0;
    const uint64_t nStart = m_header.header_size;
    const uint64_t nEnd = nStart + m_header.extheader +
                          uint64_t(m_header.index_block) * m_header.block_size;
    const uint64_t nFile = m_pFile->Size();
    if (nStart >= nFile)
        return 0;
    const uint64_t nAreaEnd = std::min(nEnd, nFile);
    if (nAreaEnd <= nStart || nAreaEnd - nStart > UINT32_MAX)
        return 0;
    m_area.resize(size_t(nAreaEnd - nStart));
    if (!m_pFile->ReadAt(nStart, m_area.data(), m_area.size())) {
        m_area.clear();
        return 0;
    }
    const size_t nNumWidth = m_header.HasBlock32() ? 4 : 2;
    const size_t nSize = m_area.size();
    // Each entry takes at least its number and a NUL.
    m_entries.reserve(std::min<size_t>(m_header.nindex2, nSize / (nNumWidth + 1)));
    size_t nPos = 0;
    for (uint32_t i = 0; i < m_header.nindex2; ++i) {
        if (nSize - nPos < nNumWidth + 1)
            break;
        const uint8_t* p = m_area.data() + nPos;
        uint32_t nBlock = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
        if (nNumWidth == 4)
            nBlock |= (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        const size_t nKeyPos = nPos + nNumWidth;
        const void* pNul = std::memchr(m_area.data() + nKeyPos, 0, nSize - nKeyPos);
        if (!pNul)
            break;
        const size_t nKeyLen = static_cast<const uint8_t*>(pNul) - (m_area.data() + nKeyPos);
        if (nBlock == 0 && nKeyLen == 0)
            break;
        m_entries.push_back({uint32_t(nKeyPos), nBlock, uint32_t(nKeyLen)});
        nPos = nKeyPos + nKeyLen + 1;
    }
    m_nLoadResult = 1;
    return 1;
}

int64_t CPDicIndex::Block(uint32_t i) const
{
    return i < m_entries.size() ? int64_t(m_entries[i].nBlock) : -1;
}

std::string_view CPDicIndex::Key(uint32_t i) const
{
    if (i >= m_entries.size())
        return {};
    const ENTRY& e = m_entries[i];
    return std::string_view(reinterpret_cast<const char*>(m_area.data()) + e.nKeyPos, e.nKeyLen);
}

int CPDicIndex::FindBlock(const PDIC_QUERY& q) const
{
    if (m_entries.empty())
        return -1;
    uint32_t lo = 0;
    uint32_t hi = Count();
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (ComparePDicKey(q, Key(mid)) >= 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo > 0 ? int(lo - 1) : 0;
}
