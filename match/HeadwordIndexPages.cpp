// HeadwordIndexPages.cpp -- the first step of every lookup of the folded
// headword index: the page of records a key lies in, found through the
// page keys (the first 4 bytes of each page's first key, held together
// with where those keys lie in the pool), then the page halved; and the
// short list of the ASCII keys that headwords of other text fold to.
#include "match/CHeadwordIndex.h"

#include <algorithm>

#include "match/MatchFold.h"

uint64_t CHeadwordIndex::KeyHash(std::string_view key)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

int CHeadwordIndex::MayHaveOtherTextFor(std::u16string_view asciiQuery) const
{
    if (!m_bAsciiFromOther)
        return 0;
    if (asciiQuery.size() > kMaxFoldInput)
        return 1;   // folded only in part
    std::string q;
    q.reserve(asciiQuery.size());
    for (char16_t c : asciiQuery) {
        if (c >= 0x80)
            return 1;
        q += (m_nFold & kFoldCase) && c >= u'A' && c <= u'Z' ? char(c + 32) : char(c);
    }
    const uint64_t h = KeyHash(q);
    size_t lo = 0, n = m_nOtherHashes;
    while (n > 0) {
        const size_t half = n / 2;
        const uint32_t* p = m_pOtherHashes + 2 * (lo + half);
        const uint64_t v = uint64_t(p[1]) << 32 | p[0];
        if (v == h)
            return 1;
        if (v < h) {
            lo += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return 0;
}

uint64_t CHeadwordIndex::Prefix8(std::string_view key)
{
    uint64_t n = 0;
    for (size_t b = 0; b < 8; ++b)
        n = n << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0);
    return n;
}

int CHeadwordIndex::CompareInPool(size_t nAt, std::string_view q, size_t* pnEnd) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_keyView.data());
    const size_t nPool = m_keyView.size();
    const unsigned char* pq = reinterpret_cast<const unsigned char*>(q.data());
    int c = 0;
    size_t k = 0;
    for (;; ++k) {
        const unsigned char b = nAt + k < nPool ? p[nAt + k] : 0xFF;
        if (b == 0xFF) {
            c = k >= q.size() ? 0 : -1;   // equal, or a proper prefix of q
            break;
        }
        if (k == q.size() || b != pq[k]) {
            c = (k == q.size() || b > pq[k]) ? 1 : -1;
            break;
        }
    }
    if (pnEnd) {
        while (nAt + k < nPool && p[nAt + k] != 0xFF)
            ++k;
        *pnEnd = nAt + k + 1;
    }
    return c;
}

size_t CHeadwordIndex::LowerBoundIn(size_t lo, size_t n, std::string_view q) const
{
    while (n > 0) {
        const size_t half = n / 2;
        if (KeyOf(m_pKeys[lo + half]) < q) {
            lo += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return lo;
}

size_t CHeadwordIndex::LowerBound(std::string_view q) const
{
    if (m_nFences == 0 || m_nFences != FenceCount(m_nKeys))
        return LowerBoundIn(0, m_nKeys, q);
    // The first page whose first key is not below q: the page keys order
    // keys as the whole keys do over their first 4 bytes, and where they
    // are equal the key in the pool decides. The answer lies in the page
    // before it, or is that page's first key. Plain halving loops: keys out
    // of order (a damaged file) give a wrong place, never one outside the
    // records or a read outside the pools.
    const uint32_t nQuery = Prefix4(q);
    size_t nLo = 0, nHi = m_nFences;
    while (nLo < nHi) {
        const size_t nMid = nLo + (nHi - nLo) / 2;
        const uint32_t k = m_pFenceKeys[nMid];
        if (k < nQuery || (k == nQuery && CompareInPool(m_pFenceAt[nMid], q) < 0))
            nLo = nMid + 1;
        else
            nHi = nMid;
    }
    if (nLo == 0)
        return 0;
    // Halving inside that page: its first key is below q. The page's
    // records and keys lie together; asked for at once, their lines come
    // in one wait instead of one wait a step.
    const size_t lo = (nLo - 1) * kFencePage + 1;
    const size_t n = std::min(m_nKeys, nLo * kFencePage) - lo;
    const char* pRecords = reinterpret_cast<const char*>(m_pKeys + lo - 1);
    for (size_t b = 0; b < (n + 1) * sizeof(KEY); b += 64)
        __builtin_prefetch(pRecords + b);
    if (m_pFenceAt[nLo - 1] < m_keyView.size()) {
        const size_t nAt = m_pFenceAt[nLo - 1];
        const size_t nBytes = std::min<size_t>(m_keyView.size() - nAt, 16 * (n + 1));
        for (size_t b = 0; b < nBytes; b += 64)
            __builtin_prefetch(m_keyView.data() + nAt + b);
    }
    // The headwords of neighbouring records mostly lie together too (a
    // dictionary lists them about in order), wanted once the place is found.
    if (const size_t nHead = m_pKeys[lo - 1].nHead; nHead < m_headView.size()) {
        const size_t nBytes = 2 * std::min<size_t>(m_headView.size() - nHead, 12 * (n + 1));
        for (size_t b = 0; b < nBytes; b += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(m_headView.data() + nHead) + b);
    }
    return LowerBoundIn(lo, n, q);
}

std::pair<size_t, size_t> CHeadwordIndex::Range(std::string_view prefix, int bEqual) const
{
    const KEY* pEnd = m_pKeys + m_nKeys;
    const KEY* lo = m_pKeys + LowerBound(prefix);
    if (bEqual) {
        // Equal keys are few: walked, not searched.
        const KEY* hi = lo;
        while (hi != pEnd && KeyOf(*hi) == prefix)
            ++hi;
        return {size_t(lo - m_pKeys), size_t(hi - m_pKeys)};
    }
    // The keys that start with the prefix follow each other from lo.
    const KEY* hi = std::partition_point(lo, pEnd,
                                         [&](const KEY& k) { return KeyOf(k).substr(0, prefix.size()) == prefix; });
    return {size_t(lo - m_pKeys), size_t(hi - m_pKeys)};
}
