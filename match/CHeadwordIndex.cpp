// CHeadwordIndex.cpp -- the folded key array and its lookups.
// Keys are sorted by folded bytes, then by headword, so equal folded keys
// are neighbours and duplicates of one headword sit together. Pools are
// addressed with 32-bit offsets: a dictionary whose pools would pass 4 GiB
// keeps the headwords added before that.
// After Finish the key pool holds the keys in the records' order, each
// ended by a 0xFF byte (which UTF-8 never holds), so the keys of
// neighbouring records lie together; a lookup finds its page of records
// through the page keys (4 bytes each, held together: they stay in a
// cache), reading a key in the pool only where a page key equals the
// query's, then halves the page.
#include "match/CHeadwordIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "match/CMatchPattern.h"
#include "match/MatchFold.h"
#include "text/PathText.h"
#include "text/StemWord.h"

CHeadwordIndex::CHeadwordIndex(int nFoldLevels) : m_nFold(nFoldLevels) {}
CHeadwordIndex::~CHeadwordIndex() = default;

void CHeadwordIndex::Add(std::u16string_view headword, uint64_t nPlace)
{
    if (headword.empty() || headword.size() > kMaxHeadword)
        return;
    std::string key = Utf16ToUtf8(FoldText(headword, m_nFold));
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    if (key.size() > 0xFFFF || m_keyPool.size() + key.size() + 1 > kLimit ||
        m_headPool.size() + headword.size() > kLimit) {
        m_bUnplaced = 1;    // a headword the lookups by place would miss
        return;
    }
    KEY k;
    k.nKey = uint32_t(m_keyPool.size());
    k.nKeyLen = uint16_t(key.size());
    k.nHead = uint32_t(m_headPool.size());
    k.nHeadLen = uint16_t(headword.size());
    k.nPlaceLow = uint32_t(nPlace);
    k.nPlaceHigh = uint32_t(nPlace >> 32);
    if (nPlace == kNoPlace)
        m_bUnplaced = 1;
    m_keyPool += key;
    m_keyPool += '\xFF';
    m_headPool += headword;
    m_keys.push_back(k);
    if (!m_bAsciiFromOther && std::all_of(key.begin(), key.end(), [](char c) { return (c & 0x80) == 0; }) &&
        std::any_of(headword.begin(), headword.end(), [](char16_t c) { return c >= 0x80; }))
        m_bAsciiFromOther = 1;
}

void CHeadwordIndex::Bind()
{
    m_pImage.reset();
    m_nImage = 0;
    m_pKeys = m_keys.data();
    m_nKeys = m_keys.size();
    m_keyView = m_keyPool;
    m_headView = m_headPool;
    m_nFences = FenceCount(m_nKeys);
    m_fences.resize(2 * m_nFences);
    for (size_t i = 0; i < m_nFences; ++i) {
        const KEY& k = m_keys[i * kFencePage];
        m_fences[i] = Prefix4(KeyOf(k));
        m_fences[m_nFences + i] = k.nKey;
    }
    m_pFenceKeys = m_fences.data();
    m_pFenceAt = m_fences.data() + m_nFences;
    m_otherHashes.clear();
    for (size_t i = 0; i < m_nKeys; ++i) {
        const std::string_view key = KeyOf(m_keys[i]);
        const std::u16string_view head = HeadOf(m_keys[i]);
        if (std::all_of(key.begin(), key.end(), [](char c) { return (c & 0x80) == 0; }) &&
            std::any_of(head.begin(), head.end(), [](char16_t c) { return c >= 0x80; }))
            m_otherHashes.push_back(KeyHash(key));
    }
    std::sort(m_otherHashes.begin(), m_otherHashes.end());
    m_otherHashes.erase(std::unique(m_otherHashes.begin(), m_otherHashes.end()), m_otherHashes.end());
    // As the file holds them: two 32-bit halves each, low first.
    m_fences.reserve(m_fences.size() + 2 * m_otherHashes.size());
    const size_t nAt = m_fences.size();
    for (uint64_t h : m_otherHashes) {
        m_fences.push_back(uint32_t(h));
        m_fences.push_back(uint32_t(h >> 32));
    }
    m_pFenceKeys = m_fences.data();
    m_pFenceAt = m_fences.data() + m_nFences;
    m_pOtherHashes = m_fences.data() + nAt;
    m_nOtherHashes = m_otherHashes.size();
    m_otherHashes.clear();
}

void CHeadwordIndex::Finish(int bSuggest)
{
    Bind();
    // The first eight key bytes, big-endian, decide most comparisons.
    struct ORDER
    {
        uint64_t nHead;
        uint32_t nKey;
    };
    std::vector<ORDER> order(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i)
        order[i] = {Prefix8(KeyOf(m_pKeys[i])), uint32_t(i)};
    std::sort(order.begin(), order.end(), [&](const ORDER& a, const ORDER& b) {
        if (a.nHead != b.nHead)
            return a.nHead < b.nHead;
        const KEY& x = m_keys[a.nKey];
        const KEY& y = m_keys[b.nKey];
        int c = KeyOf(x).compare(KeyOf(y));
        return c != 0 ? c < 0 : (HeadOf(x) != HeadOf(y) ? HeadOf(x) < HeadOf(y) : a.nKey < b.nKey);
    });
    std::vector<KEY> sorted(m_keys.size());
    std::string pool;
    pool.reserve(m_keyPool.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted[i] = m_keys[order[i].nKey];
        const std::string_view key = KeyOf(sorted[i]);
        sorted[i].nKey = uint32_t(pool.size());
        pool += key;
        pool += '\xFF';
    }
    m_keys = std::move(sorted);
    m_keyPool = std::move(pool);
    Bind();
    m_pSuggest.reset();
    if (bSuggest)
        BuildSuggestions();
}

const CSuggestIndex* CHeadwordIndex::Suggestions() const
{
    std::lock_guard<std::mutex> lock(m_suggestLock);
    if (m_pSuggest || m_nKeys == 0)
        return m_pSuggest.get();
    for (const std::filesystem::path& path : m_suggestRead) {
        auto pRead = std::make_unique<CSuggestIndex>(m_nFold);
        if (pRead->Load(path, m_suggestStamp)) {
            m_pSuggest = std::move(pRead);
            return m_pSuggest.get();
        }
    }
    BuildSuggestions();
    if (m_suggestWrite) {
        const std::filesystem::path path = m_suggestWrite();
        if (!path.empty())
            m_pSuggest->Save(path, m_suggestStamp);
    }
    return m_pSuggest.get();
}

void CHeadwordIndex::SetSuggestionFiles(std::vector<std::filesystem::path> read,
                                        std::function<std::filesystem::path()> write, std::string stamp)
{
    std::lock_guard<std::mutex> lock(m_suggestLock);
    m_suggestRead = std::move(read);
    m_suggestWrite = std::move(write);
    m_suggestStamp = std::move(stamp);
}

void CHeadwordIndex::BuildSuggestions() const
{
    m_pSuggest = std::make_unique<CSuggestIndex>(m_nFold);
    m_pSuggest->Reserve(m_nKeys, m_keyView.size(), m_headView.size());
    for (const KEY& k : std::basic_string_view<KEY>(m_pKeys, m_nKeys)) {
        std::string_view key = KeyOf(k);
        if (key.size() <= CSuggestIndex::kMaxWord * 4)
            m_pSuggest->AddFoldedUtf8(key, HeadOf(k));
    }
    m_pSuggest->Finish();
}

size_t CHeadwordIndex::MemoryBytes() const
{
    std::lock_guard<std::mutex> lock(m_suggestLock);
    return m_keyPool.capacity() + m_headPool.capacity() * sizeof(char16_t) + m_keys.capacity() * sizeof(KEY) +
           m_fences.capacity() * sizeof(uint32_t) + m_nImage +
           (m_pSuggest ? m_pSuggest->MemoryBytes() : 0);
}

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

size_t CHeadwordIndex::LowerBound(std::string_view q) const
{
    if (m_nFences == 0 || m_nFences != FenceCount(m_nKeys)) {
        size_t lo = 0, n = m_nKeys;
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
    size_t lo = (nLo - 1) * kFencePage + 1;
    size_t n = std::min(m_nKeys, nLo * kFencePage) - lo;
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

void CHeadwordIndex::AddUnique(HEADWORDS& out, std::u16string_view head)
{
    if (out.empty() || out.back() != head)
        out.emplace_back(head);
}

namespace {

// The distinct headwords of n records in folded order (duplicates of one
// headword are neighbours), at most nMax (0: no limit).
template <class HEAD>
HEADWORDS DistinctHeads(size_t n, HEAD head, size_t nMax, int* pbMore)
{
    HEADWORDS out;
    if (pbMore)
        *pbMore = 0;
    out.reserve(std::min(n, nMax ? nMax + 1 : n));
    for (size_t i = 0; i < n; ++i) {
        const std::u16string_view h = head(i);
        if (nMax && out.size() >= nMax && out.back() != h) {
            if (pbMore)
                *pbMore = 1;
            break;
        }
        if (out.empty() || out.back() != h)
            out.emplace_back(h);
    }
    return out;
}

}  // namespace

HEADWORDS CHeadwordIndex::Find(std::u16string_view query, int bPrefix, size_t nMax,
                                                 int* pbMore) const
{
    if (pbMore)
        *pbMore = 0;
    std::string q = Utf16ToUtf8(FoldText(query, m_nFold));
    if (q.empty())
        return HEADWORDS();
    const std::pair<size_t, size_t> range = Range(q, !bPrefix);
    const size_t lo = range.first;
    return DistinctHeads(range.second - lo, [&](size_t i) { return HeadOf(m_pKeys[lo + i]); }, nMax, pbMore);
}

int CHeadwordIndex::FindPlaced(std::u16string_view query, size_t nMax, PLACED_HEADWORDS& out) const
{
    out.clear();
    // A longer headword is not indexed: its entries would be missed.
    if (query.size() > kMaxHeadword)
        return 0;
    std::string q = Utf16ToUtf8(FoldText(query, m_nFold));
    if (q.empty())
        return 1;
    auto [lo, hi] = Range(q, 1);
    if (hi - lo > nMax)
        return 0;
    out.reserve(hi - lo);
    for (size_t i = lo; i < hi; ++i)
        out.push_back({HeadOf(m_pKeys[i]), m_pKeys[i].Place()});
    return 1;
}

HEADWORDS CHeadwordIndex::Distinct(const PLACED_HEADWORDS& placed, size_t nMax, int* pbMore)
{
    return DistinctHeads(placed.size(), [&](size_t i) { return placed[i].head; }, nMax, pbMore);
}

HEADWORDS CHeadwordIndex::Match(const CMatchPattern& pattern, size_t nMax,
                                                  const std::atomic<int>* pGoOn, int* pbMore) const
{
    HEADWORDS out;
    if (pbMore)
        *pbMore = 0;
    if (!pattern.IsValid())
        return out;
    auto [lo, hi] = Range(pattern.LiteralPrefix());
    out.reserve(std::min(hi - lo, nMax ? nMax + 1 : hi - lo));
    const bool bSameFold = pattern.FoldLevels() == m_nFold;
    for (size_t i = lo; i < hi; ++i) {
        if ((i & 4095) == 0 && pGoOn && pGoOn->load() == 0)
            break;
        const KEY& k = m_pKeys[i];
        int bMatch = (bSameFold && pattern.IsPrefixOnly()) ? 1
                     : bSameFold                          ? pattern.MatchesUtf8(KeyOf(k))
                                                          : pattern.Matches(HeadOf(k));
        if (!bMatch)
            continue;
        if (nMax && out.size() >= nMax && out.back() != HeadOf(k)) {
            if (pbMore)
                *pbMore = 1;
            break;
        }
        AddUnique(out, HeadOf(k));
    }
    return out;
}

HEADWORDS CHeadwordIndex::FindStem(const std::string& stem, size_t nMax) const
{
    HEADWORDS out;
    if (stem.empty())
        return out;
    auto [lo, hi] = Range(stem);
    std::string word;
    for (size_t i = lo; i < hi && (!nMax || out.size() < nMax); ++i) {
        std::string_view key = KeyOf(m_pKeys[i]);
        if (key.size() > 64 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            continue;
        word.assign(key);
        size_t n = PorterStem(word.data(), word.size());
        if (std::string_view(word.data(), n) == stem)
            AddUnique(out, HeadOf(m_pKeys[i]));
    }
    return out;
}
