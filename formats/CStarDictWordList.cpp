// CStarDictWordList.cpp -- entry offsets, checks and the case-blind binary
// search of a StarDict word list.
// Entry layout: word bytes, 0x00, then nTail bytes (the .idx numbers or the
// .syn entry index). The lists are sorted by the ASCII-case-blind order, so
// a lower bound under that order finds the first of equal or prefixed words.
#include "formats/CStarDictWordList.h"

#include <algorithm>
#include <cstring>

namespace {

inline int Fold(uint8_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

}  // namespace

uint32_t CStarDictWordList::Build(const uint8_t* p, size_t n, size_t nTail, uint32_t nMax)
{
    Clear();
    m_p = p;
    m_n = n;
    m_nTail = nTail;
    // No entry is shorter than a NUL and the tail: bound the table by that.
    const size_t nRoom = n / (nTail + 1) + 1;
    m_owned.reserve(std::min<size_t>(nMax, nRoom));
    size_t nPos = 0;
    while (nPos < n && m_owned.size() < nMax && nPos <= UINT32_MAX) {
        const void* pNul = std::memchr(p + nPos, 0, n - nPos);
        if (!pNul)
            break;
        const size_t nEnd = size_t(static_cast<const uint8_t*>(pNul) - p) + 1;
        if (n - nEnd < nTail)
            break;
        m_owned.push_back(uint32_t(nPos));
        m_nSafe = nPos;
        nPos = nEnd + nTail;
    }
    m_pOffsets = m_owned.data();
    m_nCount = uint32_t(m_owned.size());
    return Count();
}

int CStarDictWordList::Adopt(const uint8_t* p, size_t n, size_t nTail, const uint32_t* pOffsets, uint32_t nCount)
{
    Clear();
    if (!p || !pOffsets || nCount == 0 || pOffsets[0] != 0 || n <= nTail)
        return 0;
    // The last NUL that a whole tail follows: every word starting at or
    // before it ends at or before it (at its own first NUL).
    size_t j = n - nTail;
    while (j-- > 0 && p[j] != 0) {
    }
    if (j >= n)
        return 0;
    const size_t nSafe = j;
    const size_t nStep = std::max<size_t>(1, nCount / kAdoptSamples);
    for (size_t i = 0; i + 1 < nCount; i += nStep) {
        const size_t nStart = pOffsets[i];
        if (nStart > nSafe)
            return 0;
        const void* pNul = std::memchr(p + nStart, 0, nSafe + 1 - nStart);
        if (!pNul || size_t(static_cast<const uint8_t*>(pNul) - p) + 1 + nTail != pOffsets[i + 1])
            return 0;
    }
    m_p = p;
    m_n = n;
    m_nTail = nTail;
    m_pOffsets = pOffsets;
    m_nCount = nCount;
    m_nSafe = nSafe;
    return 1;
}

void CStarDictWordList::Clear()
{
    std::vector<uint64_t>().swap(m_keys);
    m_nLookups = 0;
    m_owned.clear();
    m_owned.shrink_to_fit();
    m_pOffsets = nullptr;
    m_nCount = 0;
    m_nSafe = 0;
    m_p = nullptr;
    m_n = 0;
}

const uint8_t* CStarDictWordList::WordAt(uint32_t nOffset) const
{
    // A word and tail of zeros for offsets an adopted table may hold
    // beyond the safe end.
    static const uint8_t kNothing[16] = {};
    return nOffset <= m_nSafe ? m_p + nOffset : kNothing;
}

std::string_view CStarDictWordList::Word(uint32_t i) const
{
    return std::string_view(reinterpret_cast<const char*>(WordAt(m_pOffsets[i])));
}

const uint8_t* CStarDictWordList::Tail(uint32_t i) const
{
    const uint8_t* pWord = WordAt(m_pOffsets[i]);
    return pWord + std::strlen(reinterpret_cast<const char*>(pWord)) + 1;
}

int64_t CStarDictWordList::IndexOfOffset(uint32_t nOffset) const
{
    const uint32_t* pEnd = m_pOffsets + m_nCount;
    const uint32_t* it = std::lower_bound(m_pOffsets, pEnd, nOffset);
    if (it == pEnd || *it != nOffset)
        return -1;
    return int64_t(it - m_pOffsets);
}

int CStarDictWordList::Compare(uint32_t i, std::string_view query, bool bExact) const
{
    // With keys, most answers need no byte of the word itself: over the
    // query's first (up to 8) bytes, holding no NUL, the key orders as the
    // bytes do; a short query decides a match by its key alone.
    const size_t nHead = std::min<size_t>(query.size(), 8);
    if (!m_keys.empty() && std::memchr(query.data(), 0, nHead) == nullptr) {
        const uint64_t nQuery = Key(reinterpret_cast<const uint8_t*>(query.data()), nHead);
        const uint64_t nMask = nHead == 8 ? ~uint64_t(0) : ~(~uint64_t(0) >> (8 * nHead));
        const uint64_t nWord = bExact ? m_keys[i] : (m_keys[i] & nMask);
        if (nWord != nQuery)
            return nWord < nQuery ? -1 : 1;
        if (query.size() < 8)
            return 0;   // exact: the word ends where the query does
    }
    const uint8_t* w = WordAt(m_pOffsets[i]);
    const uint8_t* q = reinterpret_cast<const uint8_t*>(query.data());
    for (size_t k = 0; k < query.size(); ++k) {
        // The word's NUL (0) orders it before any longer query.
        const int d = Fold(w[k]) - Fold(q[k]);
        if (d != 0 || w[k] == 0)
            return d != 0 ? d : -1;
    }
    return bExact && w[query.size()] != 0 ? 1 : 0;
}

uint64_t CStarDictWordList::Key(const uint8_t* s, size_t n)
{
    uint64_t k = 0;
    size_t i = 0;
    for (; i < 8 && i < n && s[i] != 0; ++i)
        k = (k << 8) | uint64_t(Fold(s[i]));
    return i == 0 ? 0 : k << (8 * (8 - i));
}

void CStarDictWordList::BuildKeys() const
{
    m_keys.resize(m_nCount);
    for (uint32_t i = 0; i < m_nCount; ++i)
        m_keys[i] = Key(WordAt(m_pOffsets[i]), 8);
}

uint32_t CStarDictWordList::LowerBound(std::string_view query, bool bExact) const
{
    uint32_t nLo = 0, nHi = Count();
    // Keys order entries as Compare does over their first 8 bytes: a key
    // below the query's means the entry sorts before it, one above means it
    // does not. A query holding a NUL has no key of that meaning.
    const bool bKeyed = query.find('\0') == std::string_view::npos &&
                        (!m_keys.empty() || (++m_nLookups >= kKeyedAfter && (BuildKeys(), true)));
    if (bKeyed) {
        const uint64_t nKey = Key(reinterpret_cast<const uint8_t*>(query.data()), query.size());
        while (nLo < nHi) {
            const uint32_t nMid = nLo + (nHi - nLo) / 2;
            const uint64_t k = m_keys[nMid];
            if (k < nKey || (k == nKey && Compare(nMid, query, bExact) < 0))
                nLo = nMid + 1;
            else
                nHi = nMid;
        }
        return nLo;
    }
    while (nLo < nHi) {
        const uint32_t nMid = nLo + (nHi - nLo) / 2;
        if (Compare(nMid, query, bExact) < 0)
            nLo = nMid + 1;
        else
            nHi = nMid;
    }
    return nLo;
}
