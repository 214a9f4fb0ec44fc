// CHeadwordIndex.cpp -- the folded key array and its lookups.
// Keys are sorted by folded bytes, then by headword, so equal folded keys
// are neighbours and duplicates of one headword sit together. Pools are
// addressed with 32-bit offsets: a dictionary whose pools would pass 4 GiB
// keeps the headwords added before that.
#include "match/CHeadwordIndex.h"

#include <algorithm>
#include <limits>

#include "match/CMatchPattern.h"
#include "match/MatchFold.h"
#include "text/PathText.h"
#include "text/StemWord.h"

CHeadwordIndex::CHeadwordIndex(int nFoldLevels) : m_nFold(nFoldLevels) {}
CHeadwordIndex::~CHeadwordIndex() = default;

void CHeadwordIndex::Add(std::u16string_view headword)
{
    if (headword.empty() || headword.size() > kMaxHeadword)
        return;
    std::string key = Utf16ToUtf8(FoldText(headword, m_nFold));
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    if (key.size() > 0xFFFF || m_keyPool.size() + key.size() > kLimit ||
        m_headPool.size() + headword.size() > kLimit)
        return;
    KEY k;
    k.nKey = uint32_t(m_keyPool.size());
    k.nKeyLen = uint16_t(key.size());
    k.nHead = uint32_t(m_headPool.size());
    k.nHeadLen = uint16_t(headword.size());
    m_keyPool += key;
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
    for (size_t i = 0; i < m_keys.size(); ++i) {
        std::string_view k = KeyOf(m_pKeys[i]);
        uint64_t n = 0;
        for (size_t b = 0; b < 8; ++b)
            n = n << 8 | (b < k.size() ? static_cast<unsigned char>(k[b]) : 0);
        order[i] = {n, uint32_t(i)};
    }
    std::sort(order.begin(), order.end(), [&](const ORDER& a, const ORDER& b) {
        if (a.nHead != b.nHead)
            return a.nHead < b.nHead;
        const KEY& x = m_keys[a.nKey];
        const KEY& y = m_keys[b.nKey];
        int c = KeyOf(x).compare(KeyOf(y));
        return c != 0 ? c < 0 : (HeadOf(x) != HeadOf(y) ? HeadOf(x) < HeadOf(y) : a.nKey < b.nKey);
    });
    std::vector<KEY> sorted(m_keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = m_keys[order[i].nKey];
    m_keys = std::move(sorted);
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
    return m_keyPool.capacity() + m_headPool.capacity() * sizeof(char16_t) + m_keys.capacity() * sizeof(KEY) + m_nImage +
           (m_pSuggest ? m_pSuggest->MemoryBytes() : 0);
}

std::pair<size_t, size_t> CHeadwordIndex::Range(std::string_view prefix) const
{
    const KEY* pEnd = m_pKeys + m_nKeys;
    const KEY* lo = std::lower_bound(m_pKeys, pEnd, prefix,
                                     [&](const KEY& k, std::string_view p) { return KeyOf(k) < p; });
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

HEADWORDS CHeadwordIndex::Find(std::u16string_view query, int bPrefix, size_t nMax,
                                                 int* pbMore) const
{
    HEADWORDS out;
    if (pbMore)
        *pbMore = 0;
    std::string q = Utf16ToUtf8(FoldText(query, m_nFold));
    if (q.empty())
        return out;
    auto [lo, hi] = Range(q);
    out.reserve(std::min(hi - lo, nMax ? nMax + 1 : hi - lo));
    for (size_t i = lo; i < hi; ++i) {
        if (!bPrefix && KeyOf(m_pKeys[i]).size() != q.size())
            continue;
        if (nMax && out.size() >= nMax && out.back() != HeadOf(m_pKeys[i])) {
            if (pbMore)
                *pbMore = 1;
            break;
        }
        AddUnique(out, HeadOf(m_pKeys[i]));
    }
    return out;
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
