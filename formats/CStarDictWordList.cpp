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
    m_offsets.reserve(std::min<size_t>(nMax, nRoom));
    size_t nPos = 0;
    while (nPos < n && m_offsets.size() < nMax && nPos <= UINT32_MAX) {
        const void* pNul = std::memchr(p + nPos, 0, n - nPos);
        if (!pNul)
            break;
        const size_t nEnd = size_t(static_cast<const uint8_t*>(pNul) - p) + 1;
        if (n - nEnd < nTail)
            break;
        m_offsets.push_back(uint32_t(nPos));
        nPos = nEnd + nTail;
    }
    return Count();
}

int CStarDictWordList::Adopt(const uint8_t* p, size_t n, size_t nTail, std::vector<uint32_t>&& offsets)
{
    Clear();
    if (offsets.empty() || offsets[0] != 0)
        return 0;
    // Each entry's word must end exactly where its tail makes it reach the
    // next entry, so the table equals what a walk of the list would give.
    for (size_t i = 0; i < offsets.size(); ++i) {
        const size_t nStart = offsets[i];
        if (nStart >= n)
            return 0;
        const void* pNul = std::memchr(p + nStart, 0, n - nStart);
        if (!pNul)
            return 0;
        const size_t nEnd = size_t(static_cast<const uint8_t*>(pNul) - p) + 1 + nTail;
        if (nEnd > n || (i + 1 < offsets.size() && offsets[i + 1] != nEnd))
            return 0;
    }
    m_p = p;
    m_n = n;
    m_nTail = nTail;
    m_offsets = std::move(offsets);
    return 1;
}

void CStarDictWordList::Clear()
{
    std::vector<uint64_t>().swap(m_keys);
    m_nLookups = 0;
    m_offsets.clear();
    m_offsets.shrink_to_fit();
    m_p = nullptr;
    m_n = 0;
}

std::string_view CStarDictWordList::Word(uint32_t i) const
{
    return std::string_view(reinterpret_cast<const char*>(m_p + m_offsets[i]));
}

const uint8_t* CStarDictWordList::Tail(uint32_t i) const
{
    const uint8_t* pWord = m_p + m_offsets[i];
    return pWord + std::strlen(reinterpret_cast<const char*>(pWord)) + 1;
}

int64_t CStarDictWordList::IndexOfOffset(uint32_t nOffset) const
{
    auto it = std::lower_bound(m_offsets.begin(), m_offsets.end(), nOffset);
    if (it == m_offsets.end() || *it != nOffset)
        return -1;
    return int64_t(it - m_offsets.begin());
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
    const uint8_t* w = m_p + m_offsets[i];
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
    return k << (8 * (8 - i));
}

void CStarDictWordList::BuildKeys() const
{
    m_keys.resize(m_offsets.size());
    for (size_t i = 0; i < m_offsets.size(); ++i) {
        // Every word ends with its NUL inside the bytes (the invariant).
        m_keys[i] = Key(m_p + m_offsets[i], m_n - m_offsets[i]);
    }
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
