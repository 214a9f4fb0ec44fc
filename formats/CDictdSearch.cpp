// CDictdSearch.cpp -- the searches of a dictd database (CDictdReader).
// Exact and prefix searches start at the first headword not before the
// query in the database's order; the other strategies walk every headword,
// Levenshtein distance one looks up every word one edit away (DictdMatch.h),
// and the full-text search walks the bodies in the order they lie in the
// data, so the dictzip chunks are inflated once each.
#include "formats/CDictdReader.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "formats/DictdMatch.h"

namespace {

constexpr int kProgressEvery = 512;
// Longest query (in characters) whose edits are looked up: each costs a
// look-up per character of the alphabet and place, so a long one from a
// client would cost seconds; headwords that long have no neighbours anyway.
constexpr size_t kMaxLevChars = 64;

}  // namespace

int CDictdReader::AddHit(uint32_t n, int nMax, int* pbLimit)
{
    if (nMax > 0 && m_hits.size() >= size_t(nMax)) {
        if (pbLimit)
            *pbLimit = 1;
        return 0;
    }
    m_hits.push_back(n);
    return 1;
}

int CDictdReader::Search(std::string_view query, int nMethod, int nMax, int* pbLimit)
{
    m_hits.clear();
    if (pbLimit)
        *pbLimit = 0;
    if (!m_bOpen || query.empty())
        return 0;
    if (nMethod == kSearchMatchNprefix)
        return SearchNprefix(query, nMax, pbLimit);
    if (nMethod == kSearchMatchLev)
        return SearchLev(FromUtf8(query), nMax, pbLimit);
    const std::string q = FromUtf8(query);
    const DICTD_KEY_RULES& rules = m_index.Rules();
    const size_t nCount = m_index.Count();
    if (nMethod == kSearchExact || nMethod == kSearchForward) {
        // A query with no character the keys keep ("...", a symbol) is
        // no word: as a prefix it would match every headword.
        if (DictdKey(q, rules).empty())
            return 0;
        for (size_t i = m_index.LowerBound(q); i < nCount; ++i) {
            const std::string_view w = m_index.Word(i);
            const bool bMatch = nMethod == kSearchExact ? CompareDictdKeys(w, q, rules) == 0
                                                         : DictdKeyHasPrefix(w, q, rules) != 0;
            if (!bMatch || !AddHit(uint32_t(i), nMax, pbLimit))
                break;
        }
        return int(m_hits.size());
    }
    std::unique_ptr<CDictdRegex> pRegex;
    if (nMethod == kSearchMatchRe || nMethod == kSearchMatchRegexp) {
        pRegex = std::make_unique<CDictdRegex>(std::string(query), nMethod == kSearchMatchRe, rules.bCaseSensitive);
        if (!pRegex->IsValid())
            return 0;
    } else if (nMethod != kSearchBackward && nMethod != kSearchKeyword && nMethod != kSearchMatchSubstring &&
               nMethod != kSearchMatchSoundex && nMethod != kSearchMatchFirst &&
               nMethod != kSearchMatchLast) {
        return 0;
    }
    const std::string key = DictdKey(q, rules);
    // Words are told apart in the headword as stored, letters folded.
    DICTD_KEY_RULES whole = rules;
    whole.bAllChars = true;
    const bool bWords = nMethod == kSearchKeyword || nMethod == kSearchMatchFirst || nMethod == kSearchMatchLast;
    const std::string wordKey = bWords ? DictdKey(q, whole) : std::string();
    const std::string code = nMethod == kSearchMatchSoundex ? DictdSoundex(key) : std::string();
    if (key.empty() || (nMethod == kSearchMatchSoundex && code.empty()))
        return 0;
    for (size_t i = 0; i < nCount; ++i) {
        const std::string_view raw = m_index.Word(i);
        bool bMatch = false;
        if (pRegex) {
            bMatch = pRegex->Matches(ToUtf8(raw));
        } else {
            const std::string w = DictdKey(raw, bWords ? whole : rules);
            switch (nMethod) {
            case kSearchBackward:
                bMatch = w.size() >= key.size() && w.compare(w.size() - key.size(), key.size(), key) == 0;
                break;
            case kSearchKeyword: bMatch = DictdHasWord(w, wordKey) != 0; break;
            case kSearchMatchSubstring: bMatch = w.find(key) != std::string::npos; break;
            case kSearchMatchSoundex: bMatch = DictdSoundex(w) == code; break;
            case kSearchMatchFirst: bMatch = DictdFirstWord(w) == wordKey; break;
            case kSearchMatchLast: bMatch = DictdLastWord(w) == wordKey; break;
            default: break;
            }
        }
        if (bMatch && !AddHit(uint32_t(i), nMax, pbLimit))
            break;
    }
    return int(m_hits.size());
}

int CDictdReader::SearchLev(const std::string& q, int nMax, int* pbLimit)
{
    const bool bUtf8 = m_index.Rules().bUtf8;
    std::string letters = "abcdefghijklmnopqrstuvwxyz";
    const int64_t nAlphabet = m_index.FindSpecial("alphabet");
    if (nAlphabet >= 0) {
        // The body as stored (not as UTF-8): the characters one per place.
        const DICTD_ENTRY& e = m_index.At(size_t(nAlphabet));
        std::string body(e.nSize, '\0');
        if (m_bHaveData && e.nSize > 0 && m_data.Read(e.nOffset, e.nSize, reinterpret_cast<uint8_t*>(body.data()))) {
            const size_t nl = body.find('\n');
            if (nl != std::string::npos && body.compare(0, nl, m_index.Word(size_t(nAlphabet))) == 0)
                body.erase(0, nl + 1);
            while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
                body.pop_back();
            if (!body.empty())
                letters = body;
        }
    }
    const std::vector<std::string> alphabet = DictdChars(letters, bUtf8);
    const std::vector<std::string> chars = DictdChars(q, bUtf8);
    if (chars.size() > kMaxLevChars)
        return 0;
    // One entry for each word found: the first of those that compare equal.
    std::vector<bool> seen(m_index.Count(), false);
    for (const std::string& v : DictdLevVariants(chars, alphabet, bUtf8)) {
        size_t first = 0, end = 0;
        m_index.EqualRange(v, &first, &end);
        if (first == end || seen[first])
            continue;
        seen[first] = true;
        if (!AddHit(uint32_t(first), nMax, pbLimit))
            break;
    }
    return int(m_hits.size());
}

int CDictdReader::SearchNprefix(std::string_view query, int nMax, int* pbLimit)
{
    // "SKIP#COUNT#PREFIX"; a query without the two numbers is a prefix.
    size_t nSkip = 0, nTake = SIZE_MAX;
    std::string_view prefix = query;
    const size_t h1 = query.find('#');
    const size_t h2 = h1 == std::string_view::npos ? h1 : query.find('#', h1 + 1);
    if (h2 != std::string_view::npos) {
        const std::string_view a = query.substr(0, h1), b = query.substr(h1 + 1, h2 - h1 - 1);
        auto number = [](std::string_view s, size_t* pn) {
            if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            *pn = size_t(std::stoul(std::string(s)));
            return true;
        };
        if (!number(a, &nSkip) || !number(b, &nTake))
            return 0;
        prefix = query.substr(h2 + 1);
    }
    Search(prefix, kSearchForward, 0, nullptr);
    std::vector<uint32_t> all;
    all.swap(m_hits);
    for (size_t i = nSkip; i < all.size() && i - nSkip < nTake; ++i)
        if (!AddHit(all[i], nMax, pbLimit))
            break;
    return int(m_hits.size());
}

int CDictdReader::FullTextSearch(std::string_view query, int nMax, int* pbLimit,
                                 const std::atomic<int>* pStop, EB_PROGRESS pfnProgress, void* pContext)
{
    m_hits.clear();
    if (pbLimit)
        *pbLimit = 0;
    if (!m_bOpen || query.empty() || !m_bHaveData)
        return 0;
    const std::string q = FromUtf8(query);
    const size_t nCount = m_index.Count();
    std::vector<uint32_t> order(nCount);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        return m_index.At(a).nOffset < m_index.At(b).nOffset;
    });
    std::string bytes;
    for (size_t k = 0; k < nCount; ++k) {
        if (pStop && pStop->load()) {
            if (pbLimit)
                *pbLimit = 1;
            break;
        }
        const DICTD_ENTRY& e = m_index.At(order[k]);
        bytes.resize(e.nSize);
        if (e.nSize >= q.size() && m_data.Read(e.nOffset, e.nSize, reinterpret_cast<uint8_t*>(bytes.data())) &&
            bytes.find(q) != std::string::npos && !AddHit(order[k], nMax, pbLimit))
            break;
        if (pfnProgress && (k % kProgressEvery == 0 || k + 1 == nCount))
            pfnProgress(pContext, int(m_hits.size()), int(nCount), int(k + 1));
    }
    return int(m_hits.size());
}
