// CHeadwordIndex.cpp -- the folded key array and its lookups.
// Keys are sorted by folded bytes, then by headword, so equal folded keys
// are neighbours and duplicates of one headword sit together. Pools are
// addressed with 32-bit offsets: a dictionary whose pools would pass 4 GiB
// keeps the headwords added before that.
// After Finish the key pool holds the keys in the records' order, each
// ended by a 0xFF byte (which UTF-8 never holds), so the keys of
// neighbouring records lie together; a lookup finds its page of records
// through the page keys (match/HeadwordIndexPages.cpp).
#include "match/CHeadwordIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "match/CMatchPattern.h"
#include "match/MatchFold.h"
#include "text/PathText.h"
#include "text/StemWord.h"

// Builds and queries an array of fixed-size key records over two text pools. Add folds each
// headword and appends it, Finish sorts the records and rewrites the key pool in their order, and
// Bind points the shared views at the result. The lookups read only through those views: they fold
// the query or take a prefix, ask Range for an interval of records and walk it. Anything added
// after Finish stays out of the views until Finish runs again. The suggestion index is derived
// from the same records, at once or on first use under a lock.
CHeadwordIndex::CHeadwordIndex(int nFoldLevels) : m_nFold(nFoldLevels) {}
CHeadwordIndex::~CHeadwordIndex() = default;

void CHeadwordIndex::Add(std::u16string_view headword, uint64_t nPlace)
{
    if (headword.empty() || headword.size() > kMaxHeadword)
        return;
    std::string key = Utf16ToUtf8(FoldText(headword, m_nFold));
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    // The key length has to fit the 16-bit nKeyLen, and both offsets 32 bits; the extra 1 is the
    // 0xFF that ends the key.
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
    // One record without a place is enough to make HasPlaces answer 0 for the whole index.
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

// Has to run after each change to the pools or records, since growing or moving them leaves the
// views dangling. It also lets go of a loaded file image.
void CHeadwordIndex::Bind()
{
    m_pImage.reset();
    m_nImage = 0;
    m_pKeys = m_keys.data();
    m_nKeys = m_keys.size();
    m_keyView = m_keyPool;
    m_headView = m_headPool;
    // One fence per started page: 70 records give (70 + 31) / 32 = 3 fences, for records 0, 32 and
    // 64, so m_fences starts with three key prefixes followed by three pool offsets.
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
    // unique drops only neighbours, so the sort has to come first.
    m_otherHashes.erase(std::unique(m_otherHashes.begin(), m_otherHashes.end()), m_otherHashes.end());
    // As the file holds them: two 32-bit halves each, low first.
    m_fences.reserve(m_fences.size() + 2 * m_otherHashes.size());
    const size_t nAt = m_fences.size();
    for (uint64_t h : m_otherHashes) {
        m_fences.push_back(uint32_t(h));
        m_fences.push_back(uint32_t(h >> 32));
    }
    // Appending the hashes may have moved the array, so the fence pointers are taken again, and
    // only now is the hash pointer taken.
    m_pFenceKeys = m_fences.data();
    m_pFenceAt = m_fences.data() + m_nFences;
    m_pOtherHashes = m_fences.data() + nAt;
    m_nOtherHashes = m_otherHashes.size();
    m_otherHashes.clear();
}

void CHeadwordIndex::Finish(int bSuggest)
{
    // KeyOf reads through the views, so they must be bound before sorting. The fences made here
    // follow the unsorted order and are replaced by the second Bind.
    Bind();
    // The first eight key bytes, big-endian, decide most comparisons.
    struct ORDER
    {
        uint64_t nHead;
        uint32_t nKey;
    };
    // Here nHead holds the key's first bytes and nKey a record index, not pool offsets as in KEY.
    std::vector<ORDER> order(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i)
        order[i] = {Prefix8(KeyOf(m_pKeys[i])), uint32_t(i)};
    std::sort(order.begin(), order.end(), [&](const ORDER& a, const ORDER& b) {
        if (a.nHead != b.nHead)
            return a.nHead < b.nHead;
        const KEY& x = m_keys[a.nKey];
        const KEY& y = m_keys[b.nKey];
        int c = KeyOf(x).compare(KeyOf(y));
        // The record index as last resort keeps duplicates of one headword in the order they were
        // added, as FindPlaced promises.
        return c != 0 ? c < 0 : (HeadOf(x) != HeadOf(y) ? HeadOf(x) < HeadOf(y) : a.nKey < b.nKey);
    });
    std::vector<KEY> sorted(m_keys.size());
    std::string pool;
    pool.reserve(m_keyPool.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted[i] = m_keys[order[i].nKey];
        // The key is fetched through the old offset, so this must precede the assignment of the
        // new one. Headword offsets stay valid because m_headPool is not reordered.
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
    // Held through loading or building, so threads that arrive together wait and then share one
    // index.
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
        // The result is not looked at: when saving fails, the index in memory is still returned.
        if (!path.empty())
            m_pSuggest->Save(path, m_suggestStamp);
    }
    return m_pSuggest.get();
}

// Takes effect only while no suggestion index exists, so call it before the first Suggestions.
void CHeadwordIndex::SetSuggestionFiles(std::vector<std::filesystem::path> read,
                                        std::function<std::filesystem::path()> write, std::string stamp)
{
    std::lock_guard<std::mutex> lock(m_suggestLock);
    m_suggestRead = std::move(read);
    m_suggestWrite = std::move(write);
    m_suggestStamp = std::move(stamp);
}

// Takes no lock itself: Suggestions calls it with m_suggestLock held, and locking that mutex again
// would deadlock.
void CHeadwordIndex::BuildSuggestions() const
{
    m_pSuggest = std::make_unique<CSuggestIndex>(m_nFold);
    m_pSuggest->Reserve(m_nKeys, m_keyView.size(), m_headView.size());
    for (const KEY& k : std::basic_string_view<KEY>(m_pKeys, m_nKeys)) {
        std::string_view key = KeyOf(k);
        // UTF-8 needs at most 4 bytes per character, so a longer key surely has more than kMaxWord
        // characters.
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
        // Only a different headword counts as more: with nMax 1, the records A, A, B skip the
        // second A and set *pbMore at B.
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
    // An empty key would be a prefix of every record.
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
    // All or nothing, so a caller never takes a cut list for the full one: 11 records with nMax 10
    // give 0 and an empty out.
    if (hi - lo > nMax)
        return 0;
    out.reserve(hi - lo);
    for (size_t i = lo; i < hi; ++i)
        out.push_back({HeadOf(m_pKeys[i]), m_pKeys[i].Place()});
    return 1;
}

// Expects the order FindPlaced gives, since only neighbouring duplicates are merged.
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
    // Stored keys can stand in for the headwords only when the pattern was folded at the same
    // levels; otherwise the headword as written is matched.
    const bool bSameFold = pattern.FoldLevels() == m_nFold;
    for (size_t i = lo; i < hi; ++i) {
        // The flag is read once per 4096 records. A stopped scan returns what it has so far and
        // leaves *pbMore at 0.
        if ((i & 4095) == 0 && pGoOn && pGoOn->load() == 0)
            break;
        const KEY& k = m_pKeys[i];
        int bMatch = (bSameFold && pattern.IsPrefixOnly()) ? 1
                     : bSameFold                          ? pattern.MatchesUtf8(KeyOf(k))
                                                          : pattern.Matches(HeadOf(k));
        if (!bMatch)
            continue;
        // Tested after the match, so *pbMore means that another matching headword really exists.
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
        // Stemming works on a copy, because the key may lie in a read-only mapping. For the stem
        // "run", the key "running" is cut to "run" and kept, while "rung" stays whole and is
        // passed over.
        word.assign(key);
        size_t n = PorterStem(word.data(), word.size());
        if (std::string_view(word.data(), n) == stem)
            AddUnique(out, HeadOf(m_pKeys[i]));
    }
    return out;
}
