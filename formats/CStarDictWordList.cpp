// CStarDictWordList.cpp -- page offsets, checks and the case-blind binary
// search of a StarDict word list.
// Entry layout: word bytes, 0x00, then nTail bytes (the .idx numbers or the
// .syn entry index). The lists are sorted by the ASCII-case-blind order, so
// a lower bound under that order finds the first of equal or prefixed words:
// a binary search over the first words of the pages, then a walk inside the
// page before the first page that does not sort below the query.
#include "formats/CStarDictWordList.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline int Fold(uint8_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Finds NULs going forward through the bytes 64 at a time: a bit mask of
// the NUL bytes of one 64-byte stretch answers every entry that ends in it,
// so the walk over millions of short headwords does not wait on each load.
class CNulScan
{
public:
    CNulScan(const uint8_t* p, size_t n) : m_p(p), m_n(n) { Load(0); }

    // The first NUL at or after nPos, or n.
    size_t Find(size_t nPos)
    {
        while (nPos < m_n) {
            if (nPos - m_nBase >= 64)   // also when nPos lies before the stretch held
                Load(nPos & ~size_t(63));
            const uint64_t m = m_nMask >> (nPos - m_nBase);
            if (m)
                return nPos + size_t(std::countr_zero(m));
            nPos = m_nBase + 64;
        }
        return m_n;
    }

private:
    void Load(size_t nBase)
    {
        m_nBase = nBase;
        m_nMask = 0;
        if (m_n - nBase >= 64) {
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p + nBase + 16 * k));
                m_nMask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * k);
            }
            return;
#endif
        }
        const size_t nEnd = std::min<size_t>(m_n - nBase, 64);
        for (size_t i = 0; i < nEnd; ++i)
            m_nMask |= uint64_t(m_p[nBase + i] == 0) << i;
    }

    const uint8_t* m_p;
    size_t m_n;
    size_t m_nBase = 0;
    uint64_t m_nMask = 0;
};

// The length of the NUL-terminated word at p[nOffset] (a NUL lies at or
// before p[n - 1]): eight bytes at a time while eight remain, headwords
// being short.
inline size_t LenAt(const uint8_t* p, size_t n, size_t nOffset)
{
    constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    size_t k = nOffset;
    if constexpr (std::endian::native == std::endian::little) {
        while (n - k >= 8) {
            uint64_t v;
            std::memcpy(&v, p + k, 8);
            const uint64_t z = (v - kLow) & ~v & kHigh;
            if (z)
                return k + size_t(std::countr_zero(z) / 8) - nOffset;
            k += 8;
        }
    }
    while (p[k] != 0)
        ++k;
    return k - nOffset;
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
    m_ownedKeys.reserve(m_owned.capacity());
    // Entries must start at offsets that fit 32 bits.
    const size_t nLimit = std::min<size_t>(n, size_t(UINT32_MAX) + 1);
    size_t nPos = 0, nLast = 0;
    uint32_t nCount = 0;
    CNulScan scan(p, n);
    // One entry: its NUL inside the bytes and a whole tail after it.
    auto Take = [&]() {
        const size_t nNul = scan.Find(nPos);
        if (nNul >= n || n - nNul - 1 < nTail)
            return false;
        nLast = nPos;
        nPos = nNul + 1 + nTail;
        ++nCount;
        return true;
    };
    while (nCount < nMax && nPos < nLimit) {
        const size_t nStart = nPos;
        if (!Take())
            break;
        m_owned.push_back(uint32_t(nStart));
        m_ownedKeys.push_back(PageKey(p + nStart, nPos - nTail - nStart));
        for (uint32_t e = 1; e < kPage && nCount < nMax && nPos < nLimit; ++e)
            if (!Take())
                break;
    }
    m_nSafe = nLast;
    m_owned.shrink_to_fit();
    m_ownedKeys.shrink_to_fit();
    m_pPages = m_owned.data();
    m_pKeys = m_ownedKeys.data();
    m_nCount = nCount;
    return Count();
}

const uint8_t* CStarDictWordList::PeekAt(size_t nOffset, size_t nLen, uint8_t* pScratch) const
{
    if (nOffset > m_n || m_n - nOffset < nLen)
        return nullptr;
    if (m_nPeekFd < 0)
        return m_p + nOffset;
    PEEK_WINDOW* w = m_pWindow;
    if (w && nLen <= sizeof w->buf) {
        if (nOffset < w->nAt || nOffset + nLen > w->nAt + w->nLen) {
            // As much as the walk is expected to need (a page's span), at
            // least what is asked for.
            const size_t nWant = std::min({sizeof w->buf, m_n - nOffset, std::max(nLen, m_nPeekSpan)});
            w->nAt = nOffset;
            w->nLen = 0;
            if (!ReadAt(nOffset, nWant, w->buf))
                return nullptr;
            w->nLen = nWant;
        }
        return w->buf + (nOffset - w->nAt);
    }
    return ReadAt(nOffset, nLen, pScratch) ? pScratch : nullptr;
}

bool CStarDictWordList::ReadAt(size_t nOffset, size_t nLen, uint8_t* pOut) const
{
    size_t nDone = 0;
    while (nDone < nLen) {
        const ssize_t nGot = ::pread(m_nPeekFd, pOut + nDone, nLen - nDone, off_t(nOffset + nDone));
        if (nGot < 0 && errno == EINTR)
            continue;
        if (nGot <= 0)
            return false;
        nDone += size_t(nGot);
    }
    return true;
}

// NextAt and the key of the word at nOffset, read through Peek.
uint32_t CStarDictWordList::PeekNext(uint32_t nOffset, uint32_t* pnKey) const
{
    if (nOffset > m_nSafe)
        return kNowhere;
    if (m_nPeekFd < 0) {
        // In the bytes: a NUL lies at or before m_nSafe.
        const uint8_t* p = m_p + nOffset;
        if (pnKey)
            *pnKey = PageKey(p, m_nSafe + 1 - nOffset);
        const auto* pNul = static_cast<const uint8_t*>(std::memchr(p, 0, m_nSafe + 1 - nOffset));
        const size_t nNext = nOffset + size_t(pNul - p) + 1 + m_nTail;
        return nNext <= m_nSafe ? uint32_t(nNext) : kNowhere;
    }
    uint8_t buf[kPeekWord];
    size_t nAt = nOffset;
    for (;;) {   // a NUL lies at or before m_nSafe
        const size_t nLen = std::min(sizeof buf, m_nSafe + 1 - nAt);
        const uint8_t* p = PeekAt(nAt, nLen, buf);
        if (!p)
            return kNowhere;
        if (pnKey && nAt == nOffset)
            *pnKey = PageKey(p, nLen);
        const void* pNul = std::memchr(p, 0, nLen);
        if (pNul) {
            const size_t nNext = nAt + size_t(static_cast<const uint8_t*>(pNul) - p) + 1 + m_nTail;
            return nNext <= m_nSafe ? uint32_t(nNext) : kNowhere;
        }
        nAt += nLen;
    }
}

int CStarDictWordList::Adopt(const uint8_t* p, size_t n, size_t nTail, const uint32_t* pPages, const uint32_t* pKeys,
                             uint32_t nCount, int fdPeek)
{
    Clear();
    if (!p || !pPages || !pKeys || nCount == 0 || pPages[0] != 0 || n <= nTail)
        return 0;
    m_p = p;
    m_n = n;
    m_nTail = nTail;
    m_nPeekFd = fdPeek;
    std::unique_ptr<PEEK_WINDOW> pWindow;
    if (fdPeek >= 0) {
        pWindow = std::make_unique<PEEK_WINDOW>();
        m_pWindow = pWindow.get();
    }
    m_nPeekSpan = kPeekSpan;
    const int bOk = CheckAdopted(pPages, pKeys, nCount);
    m_nPeekFd = -1;
    m_pWindow = nullptr;
    if (!bOk) {
        Clear();
        return 0;
    }
    return 1;
}

int CStarDictWordList::CheckAdopted(const uint32_t* pPages, const uint32_t* pKeys, uint32_t nCount)
{
    // The last NUL that a whole tail follows: every word starting at or
    // before it ends at or before it (at its own first NUL).
    uint8_t buf[kPeekWord];
    size_t nEnd = m_n - m_nTail;   // bytes before it are looked at
    size_t nSafe = SIZE_MAX;
    while (nEnd > 0 && nSafe == SIZE_MAX) {
        const size_t nLen = std::min(sizeof buf, nEnd);
        const uint8_t* p = PeekAt(nEnd - nLen, nLen, buf);
        if (!p)
            return 0;
        if (const void* pNul = memrchr(p, 0, nLen))
            nSafe = nEnd - nLen + size_t(static_cast<const uint8_t*>(pNul) - p);
        nEnd -= nLen;
    }
    if (nSafe == SIZE_MAX)
        return 0;
    m_nSafe = nSafe;
    m_pPages = pPages;
    m_pKeys = pKeys;
    m_nCount = nCount;
    const uint32_t nPages = PageCount();
    const size_t nStep = std::max<size_t>(1, nPages / kAdoptSamples);
    for (size_t k = 0; k + 1 < nPages; k += nStep) {
        // The page's entries, and the word read after its last one.
        m_nPeekSpan = pPages[k + 1] > pPages[k] ? size_t(pPages[k + 1] - pPages[k]) + kPeekWord : 0;
        uint32_t nKey = 0;
        uint32_t nAt = PeekNext(pPages[k], &nKey);
        for (uint32_t e = 1; e < kPage && nAt != kNowhere; ++e)
            nAt = PeekNext(nAt, nullptr);
        if (nAt != pPages[k + 1] || nKey != pKeys[k])
            return 0;
    }
    // The count: the last page's entries are all there, and no complete
    // entry follows the last one.
    m_nPeekSpan = kPeekSpan;
    uint32_t nKey = 0;
    uint32_t nAt = pPages[nPages - 1];
    for (uint32_t e = (nPages - 1) * kPage; e + 1 < nCount && nAt != kNowhere; ++e)
        nAt = PeekNext(nAt, e == (nPages - 1) * kPage ? &nKey : nullptr);
    if (nCount == (nPages - 1) * kPage + 1)
        PeekNext(nAt, &nKey);
    return nAt != kNowhere && PeekNext(nAt, nullptr) == kNowhere && nKey == pKeys[nPages - 1];
}

void CStarDictWordList::Clear()
{
    m_owned.clear();
    m_owned.shrink_to_fit();
    m_ownedKeys.clear();
    m_ownedKeys.shrink_to_fit();
    m_pPages = nullptr;
    m_pKeys = nullptr;
    m_nCount = 0;
    m_nSafe = 0;
    m_p = nullptr;
    m_n = 0;
    m_nAt = 0;
    m_nAtOffset = 0;
    m_nAtLen = kUnknown;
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
    const size_t nLen = LenAt(m_p, m_n, nOffset);
    const size_t nNext = size_t(nOffset) + nLen + 1 + m_nTail;
    return nNext <= m_nSafe ? uint32_t(nNext) : kNowhere;
}

void CStarDictWordList::Seek(uint32_t i) const
{
    if (i == m_nAt)
        return;
    const uint32_t nPage = i / kPage;
    // Walk on from the cursor when it lies in the same page before i.
    if (!(m_nAt < i && m_nAt / kPage == nPage)) {
        m_nAt = nPage * kPage;
        m_nAtOffset = m_pPages[nPage];
        m_nAtLen = kUnknown;
    }
    while (m_nAt < i) {
        if (m_nAtOffset > m_nSafe) {
            m_nAtOffset = kNowhere;
        } else {
            const size_t nNext = size_t(m_nAtOffset) + AtLen() + 1 + m_nTail;
            m_nAtOffset = nNext <= m_nSafe ? uint32_t(nNext) : kNowhere;
        }
        m_nAtLen = kUnknown;
        ++m_nAt;
    }
}

size_t CStarDictWordList::AtLen() const
{
    if (m_nAtLen == kUnknown)
        m_nAtLen = m_nAtOffset <= m_nSafe ? uint32_t(LenAt(m_p, m_n, m_nAtOffset)) : 0;
    return m_nAtLen;
}

uint32_t CStarDictWordList::Offset(uint32_t i) const
{
    Seek(i);
    return m_nAtOffset;
}

std::string_view CStarDictWordList::Word(uint32_t i) const
{
    Seek(i);
    return std::string_view(reinterpret_cast<const char*>(WordAt(m_nAtOffset)), AtLen());
}

const uint8_t* CStarDictWordList::Tail(uint32_t i) const
{
    Seek(i);
    return WordAt(m_nAtOffset) + AtLen() + 1;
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
    return CompareWord(WordAt(nOffset), query, bExact);
}

int CStarDictWordList::At(uint32_t i, STARDICT_CURSOR* pCursor) const
{
    if (i >= m_nCount)
        return 0;
    Seek(i);
    pCursor->nIndex = i;
    pCursor->nOffset = m_nAtOffset;
    pCursor->pWord = WordAt(m_nAtOffset);
    pCursor->nLen = AtLen();
    return 1;
}

int CStarDictWordList::AtPlace(uint32_t i, uint32_t nOffset, STARDICT_CURSOR* pCursor) const
{
    if (i >= m_nCount || nOffset > m_nSafe)
        return 0;
    const uint32_t nPage = i / kPage;
    if (nOffset < m_pPages[nPage] || (nPage + 1 < PageCount() && nOffset >= m_pPages[nPage + 1]))
        return 0;
    pCursor->nIndex = i;
    pCursor->nOffset = nOffset;
    pCursor->pWord = WordAt(nOffset);
    pCursor->nLen = LenAt(m_p, m_n, nOffset);
    return 1;
}

void CStarDictWordList::PrefetchPlace(uint32_t i, uint32_t nOffset) const
{
    if (i >= m_nCount || nOffset > m_nSafe)
        return;
    __builtin_prefetch(m_pPages + i / kPage);
    __builtin_prefetch(m_p + nOffset);
}

int CStarDictWordList::Next(STARDICT_CURSOR* pCursor) const
{
    if (pCursor->nIndex + 1 >= m_nCount)
        return 0;
    const size_t nNext = size_t(pCursor->nOffset) + pCursor->nLen + 1 + m_nTail;
    const uint32_t nOffset = pCursor->nOffset <= m_nSafe && nNext <= m_nSafe ? uint32_t(nNext) : kNowhere;
    ++pCursor->nIndex;
    pCursor->nOffset = nOffset;
    pCursor->pWord = WordAt(nOffset);
    pCursor->nLen = nOffset <= m_nSafe ? LenAt(m_p, m_n, nOffset) : 0;
    return 1;
}

int CStarDictWordList::CompareWord(const uint8_t* w, std::string_view query, bool bExact)
{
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
    Seek(i);
    return CompareAt(m_nAtOffset, query, bExact);
}

uint32_t CStarDictWordList::PageKey(const uint8_t* s, size_t n)
{
    uint32_t k = 0;
    size_t i = 0;
    for (; i < 4 && i < n && s[i] != 0; ++i)
        k = (k << 8) | uint32_t(Fold(s[i]));
    return i == 0 ? 0 : k << (8 * (4 - i));
}

uint32_t CStarDictWordList::LowerBound(std::string_view query, bool bExact) const
{
    if (m_nCount == 0)
        return 0;
    // The first page whose first word does not sort before the query. Keys
    // order words as the full comparison does over their first 4 bytes
    // (a word or query ending there has zeros after it): a page key below
    // the query's sorts before it, one above does not.
    const uint32_t nQueryKey = PageKey(reinterpret_cast<const uint8_t*>(query.data()), query.size());
    uint32_t nLo = 0, nHi = PageCount();
    while (nLo < nHi) {
        const uint32_t nMid = nLo + (nHi - nLo) / 2;
        const uint32_t k = m_pKeys[nMid];
        if (k < nQueryKey || (k == nQueryKey && CompareAt(m_pPages[nMid], query, bExact) < 0))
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
        m_nAtLen = kUnknown;
    }
    return i;
}
