// CStarDictWordList.cpp -- page offsets, checks and the case-blind binary
// search of a StarDict word list.
// Entry layout: word bytes, 0x00, then nTail bytes (the .idx numbers or the
// .syn entry index). The lists are sorted by the ASCII-case-blind order, so
// a lower bound under that order finds the first of equal or prefixed words:
// a binary search over the first words of the pages, then a walk inside the
// page before the first page that does not sort below the query.
#include "formats/CStarDictWordList.h"

#include <algorithm>
#include <cstring>

namespace {

inline int Fold(uint8_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Offsets past every safe word (a damaged adopted table) stay there.
constexpr uint32_t kNowhere = UINT32_MAX;

}  // namespace

uint32_t CStarDictWordList::Build(const uint8_t* p, size_t n, size_t nTail, uint32_t nMax)
{
    Clear();
    m_p = p;
    m_n = n;
    m_nTail = nTail;
    // No entry is shorter than a NUL and the tail: bound the table by that.
    const size_t nRoom = n / (nTail + 1) + 1;
    m_owned.reserve(std::min<size_t>(nMax, nRoom) / kPage + 1);
    size_t nPos = 0;
    uint32_t nCount = 0;
    while (nPos < n && nCount < nMax && nPos <= UINT32_MAX) {
        const void* pNul = std::memchr(p + nPos, 0, n - nPos);
        if (!pNul)
            break;
        const size_t nEnd = size_t(static_cast<const uint8_t*>(pNul) - p) + 1;
        if (n - nEnd < nTail)
            break;
        if (nCount % kPage == 0)
            m_owned.push_back(uint32_t(nPos));
        ++nCount;
        m_nSafe = nPos;
        nPos = nEnd + nTail;
    }
    m_owned.shrink_to_fit();
    m_pPages = m_owned.data();
    m_nCount = nCount;
    return Count();
}

int CStarDictWordList::Adopt(const uint8_t* p, size_t n, size_t nTail, const uint32_t* pPages, uint32_t nCount)
{
    Clear();
    if (!p || !pPages || nCount == 0 || pPages[0] != 0 || n <= nTail)
        return 0;
    // The last NUL that a whole tail follows: every word starting at or
    // before it ends at or before it (at its own first NUL).
    size_t j = n - nTail;
    while (j-- > 0 && p[j] != 0) {
    }
    if (j >= n)
        return 0;
    m_p = p;
    m_n = n;
    m_nTail = nTail;
    m_nSafe = j;
    m_pPages = pPages;
    m_nCount = nCount;
    const uint32_t nPages = PageCount();
    const size_t nStep = std::max<size_t>(1, nPages / kAdoptSamples);
    for (size_t k = 0; k + 1 < nPages; k += nStep) {
        uint32_t nAt = pPages[k];
        for (uint32_t e = 0; e < kPage && nAt != kNowhere; ++e)
            nAt = NextAt(nAt);
        if (nAt != pPages[k + 1]) {
            Clear();
            return 0;
        }
    }
    // The count: the last page's entries are all there, and no complete
    // entry follows the last one.
    uint32_t nAt = pPages[nPages - 1];
    for (uint32_t e = (nPages - 1) * kPage; e + 1 < nCount && nAt != kNowhere; ++e)
        nAt = NextAt(nAt);
    if (nAt == kNowhere || NextAt(nAt) != kNowhere) {
        Clear();
        return 0;
    }
    return 1;
}

void CStarDictWordList::Clear()
{
    m_owned.clear();
    m_owned.shrink_to_fit();
    m_pPages = nullptr;
    m_nCount = 0;
    m_nSafe = 0;
    m_p = nullptr;
    m_n = 0;
    m_nAt = 0;
    m_nAtOffset = 0;
}

const uint8_t* CStarDictWordList::WordAt(uint32_t nOffset) const
{
    // A word and tail of zeros for offsets an adopted table may hold
    // beyond the safe end.
    static const uint8_t kNothing[16] = {};
    return nOffset <= m_nSafe ? m_p + nOffset : kNothing;
}

uint32_t CStarDictWordList::NextAt(uint32_t nOffset) const
{
    if (nOffset > m_nSafe)
        return kNowhere;
    const size_t nLen = std::strlen(reinterpret_cast<const char*>(m_p + nOffset));
    const size_t nNext = size_t(nOffset) + nLen + 1 + m_nTail;
    return nNext <= m_nSafe ? uint32_t(nNext) : kNowhere;
}

uint32_t CStarDictWordList::Offset(uint32_t i) const
{
    if (i != m_nAt) {
        const uint32_t nPage = i / kPage;
        // Walk on from the cursor when it lies in the same page before i.
        if (!(m_nAt <= i && m_nAt / kPage == nPage && m_pPages)) {
            m_nAt = nPage * kPage;
            m_nAtOffset = m_pPages[nPage];
        }
        while (m_nAt < i) {
            m_nAtOffset = NextAt(m_nAtOffset);
            ++m_nAt;
        }
    }
    return m_nAtOffset;
}

std::string_view CStarDictWordList::Word(uint32_t i) const
{
    return std::string_view(reinterpret_cast<const char*>(WordAt(Offset(i))));
}

const uint8_t* CStarDictWordList::Tail(uint32_t i) const
{
    const uint8_t* pWord = WordAt(Offset(i));
    return pWord + std::strlen(reinterpret_cast<const char*>(pWord)) + 1;
}

int64_t CStarDictWordList::IndexOfOffset(uint32_t nOffset) const
{
    const uint32_t nPages = PageCount();
    const uint32_t* pEnd = m_pPages + nPages;
    const uint32_t* it = std::upper_bound(m_pPages, pEnd, nOffset);
    if (it == m_pPages)
        return -1;
    const uint32_t nPage = uint32_t(it - m_pPages) - 1;
    const uint32_t nLast = std::min(m_nCount, (nPage + 1) * kPage);
    for (uint32_t i = nPage * kPage; i < nLast; ++i) {
        const uint32_t nAt = Offset(i);
        if (nAt == nOffset)
            return int64_t(i);
        if (nAt > nOffset)
            break;
    }
    return -1;
}

int CStarDictWordList::CompareAt(uint32_t nOffset, std::string_view query, bool bExact) const
{
    const uint8_t* w = WordAt(nOffset);
    const uint8_t* q = reinterpret_cast<const uint8_t*>(query.data());
    for (size_t k = 0; k < query.size(); ++k) {
        // The word's NUL (0) orders it before any longer query.
        const int d = Fold(w[k]) - Fold(q[k]);
        if (d != 0 || w[k] == 0)
            return d != 0 ? d : -1;
    }
    return bExact && w[query.size()] != 0 ? 1 : 0;
}

int CStarDictWordList::Compare(uint32_t i, std::string_view query, bool bExact) const
{
    return CompareAt(Offset(i), query, bExact);
}

uint32_t CStarDictWordList::LowerBound(std::string_view query, bool bExact) const
{
    if (m_nCount == 0)
        return 0;
    // The first page whose first word does not sort before the query.
    uint32_t nLo = 0, nHi = PageCount();
    while (nLo < nHi) {
        const uint32_t nMid = nLo + (nHi - nLo) / 2;
        if (CompareAt(m_pPages[nMid], query, bExact) < 0)
            nLo = nMid + 1;
        else
            nHi = nMid;
    }
    if (nLo == 0)
        return 0;
    // The answer lies in the page before it, or is that page's first entry.
    const uint32_t nPage = nLo - 1;
    const uint32_t nLast = std::min(m_nCount, nLo * kPage);
    uint32_t i = nPage * kPage;
    uint32_t nAt = m_pPages[nPage];
    for (++i, nAt = NextAt(nAt); i < nLast; ++i, nAt = NextAt(nAt))
        if (CompareAt(nAt, query, bExact) >= 0)
            break;
    if (i < m_nCount) {
        m_nAt = i;
        m_nAtOffset = nAt;
    }
    return i;
}
