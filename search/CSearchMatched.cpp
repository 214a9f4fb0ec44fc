// CSearchMatched.cpp -- the search with match options. Each dictionary is
// searched and delivers its hits at once, so hits stay in group order with
// their match kinds beside them:
// - books run their own index search with the query folded at the levels
//   their key rules do not cover (width, accents), then the deinflected
//   forms; patterns and suggestions search the headwords of their word
//   indexes (search/CSearchBook.cpp);
// - the other formats run the reader's own search first (exact hits), then
//   an exact search for each headword that the folded index finds equal
//   (or, for a forward search, starting with) the folded query, then for
//   the headwords of the query's deinflected forms; or, for a pattern or a
//   fuzzy search, for each headword the pattern or the suggestions give.
// A headword's entries come once, however many routes reach it; each
// dictionary keeps to the hit limit.
#include <algorithm>
#include <map>

#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "match/CHeadwordIndex.h"
#include "match/CHunspellStems.h"
#include "match/CMatchPattern.h"
#include "match/Deinflect.h"
#include "match/MatchFold.h"
#include "reader/CEBHitStore.h"
#include "reader/CEBReader.h"
#include "search/CHeadwordCache.h"
#include "search/CSearch.h"
#include "search/CSearchWordList.h"

namespace {

DICT_ENTRY* OpenDict(CEBGroup* pGroup, int n)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pGroup || !pGroup->GetEntry(n, pEntry) || !pEntry || !pEntry->pReader)
        return nullptr;
    return pEntry;
}

// What tells two hits of one dictionary apart: the place of the entry as
// the host reads it (page, offset, row id), from the format's row.
uint64_t Identity(const CItemList& list, const FORMAT_ROW* pRow, const HIT_ITEM& hit)
{
    if (!pRow)
        return uint64_t(hit.text.page) << 16 | uint16_t(hit.text.offs);
    const uint32_t k = hit.head.page;
    const uint64_t nPage = pRow->pfnHostPage(list, k);
    const uint64_t nOffs = uint32_t(pRow->pfnHostOffs(list, k));
    const uint64_t nRow = uint32_t(pRow->pfnRowId(list, k));
    return (nPage << 32 | nOffs) ^ (nRow * 0x9E3779B97F4A7C15ull);
}

}  // namespace

const HIT_MATCH* CSearch::GetHitMatch(int i) const
{
    static const HIT_MATCH kExact;
    if (i < 0 || i >= GetCount())
        return nullptr;
    return size_t(i) < m_aMatch.size() ? &m_aMatch[size_t(i)] : &kExact;
}

std::vector<std::u16string> CSearch::HunspellStems(const std::u16string& word)
{
    // A search asks once for each dictionary it searches: the last word's
    // stems are kept.
    if (m_bHunspellLoaded && word == m_hunspellWord)
        return m_hunspellStems;
    if (!m_bHunspellLoaded) {
        m_bHunspellLoaded = 1;
        // Made now, each loaded when first asked (tens of milliseconds and
        // megabytes each), the smallest first.
        for (const std::string& lang : CHunspellStems::Installed())
            m_hunspell.push_back(std::make_unique<CHunspellStems>(lang));
        std::stable_sort(m_hunspell.begin(), m_hunspell.end(), [](const auto& a, const auto& b) {
            return a->DictionaryBytes() < b->DictionaryBytes();
        });
    }
    // Only the languages the word may be written in, and only until one
    // knows the word.
    std::vector<std::u16string> out;
    for (auto& p : m_hunspell) {
        if (!CHunspellStems::MayBeWordOf(p->Language(), word))
            continue;
        out = p->Stems(word);
        if (!out.empty())
            break;
    }
    m_hunspellWord = word;
    m_hunspellStems = out;
    return out;
}

void CSearch::SearchMatched(CEBGroup* pGroup, int dictno, int bAll, int bSingle)
{
    pItemList->Clear();
    bTruncated = 0;
    if (!m_pHeadwords)
        m_pHeadwords = std::make_unique<CHeadwordCache>();
    CMatchPattern pattern;
    const CMatchPattern* pPattern = nullptr;
    if (m_match.nPattern == kPatternGlob || m_match.nPattern == kPatternRegex) {
        int nKind = m_match.nPattern == kPatternGlob ? CMatchPattern::kGlob : CMatchPattern::kRegex;
        if (!pattern.Compile(nKind, szQuery, m_match.nFold)) {
            m_sMatchError = pattern.Error();
            return;
        }
        pPattern = &pattern;
    }
    const int nFirst = bAll ? 0 : dictno;
    const int nEnd = bAll ? pGroup->GetCount() : dictno + 1;
    for (int i = nFirst; i < nEnd; ++i) {
        DICT_ENTRY* pEntry = OpenDict(pGroup, i);
        if (!pEntry)
            continue;
        if (IsBookType(pEntry->nType) && m_match.nPattern != kPatternNone)
            MatchBookPattern(pGroup, i, pPattern);
        else if (IsBookType(pEntry->nType))
            MatchBook(pGroup, i, bSingle);
        else
            MatchOther(pGroup, i, pPattern);
        if (!pOpt->bSearching.load())
            break;
    }
    m_aMatch.resize(size_t(pItemList->GetCount()));
    // A stopped search looks for no suggestions (a book would list its
    // headwords first).
    if (pItemList->GetCount() == 0 && m_match.nSuggest > 0 && m_match.nPattern == kPatternNone &&
        pOpt->bSearching.load())
        m_suggestions = Suggest(pGroup, dictno, szQuery, bAll, size_t(m_match.nSuggest));
}

void CSearch::MatchBook(CEBGroup* pGroup, int i, int bSingle)
{
    if (m_match.nPattern != kPatternNone)
        return;
    // The book's key rules fold case and kana their own way.
    std::u16string q = FoldText(szQuery, m_match.nFold & (kFoldWidth | kFoldAccents));
    CSearchWordList words(q.c_str(), pOpt->bWordMode, pOpt->bUnaccented, bSingle, pOpt->nSearchMethod);
    int maxCond = 0;
    SearchDictionary(pGroup, i, words, maxCond);
    DICT_ENTRY* pEntry = OpenDict(pGroup, i);
    if (!pEntry)
        return;
    const int nOld = pItemList->GetCount();
    int n = pEntry->pReader->Index().DeliverHits(pItemList.get(), nOld, maxCond);
    HIT_ITEM* pHits = pItemList->GetHits();
    for (int k = nOld; k < nOld + std::max(n, 0); ++k)
        pHits[k].dictNo = uint16_t(i);
    HIT_MATCH m;
    m.nKind = q == szQuery ? kMatchExact : kMatchFolded;
    m_aMatch.resize(size_t(pItemList->GetCount()), m);
    m_seen.clear();
    NoteBookHits(nOld);
    const int nMethod = pOpt->nSearchMethod;
    if (m_match.bDeinflect && (nMethod == kSearchForward || nMethod == kSearchExact))
        DeinflectBook(pEntry->pReader.get(), i, q, nOld);
}

int CSearch::DeliverHeadword(CEBReader* pReader, int i, const std::u16string& headword, int nMethod, int nKind,
                             const std::string& rule, int nLimit)
{
    COtherFormats& formats = pReader->Formats();
    if (!formats.KeepsTextRange())
        pReader->Decoder().ClearTextRange();
    if (formats.WordSearch(headword.c_str(), nMethod, nLimit) < 0)
        NoteProblem(formats);
    if (formats.IsTruncated())
        bTruncated = 1;
    const int nOld = pItemList->GetCount();
    const int n = formats.DeliverHits(pItemList.get());
    if (n <= 0)
        return 0;
    // Keep the hits not delivered before, in their order.
    HIT_ITEM* pHits = pItemList->GetHits();
    int nKept = nOld;
    for (int k = nOld; k < nOld + n; ++k) {
        uint64_t id = Identity(*pItemList, formats.GetRow(), pHits[k]);
        if (!m_seen.insert(id).second)
            continue;
        m_uncounted.push_back(pHits[k].head.page);
        pHits[k].dictNo = uint16_t(i);
        pHits[nKept++] = pHits[k];
    }
    pItemList->SetCount(nKept);
    HIT_MATCH m;
    m.nKind = nKind;
    m.rule = rule;
    m_aMatch.resize(size_t(nKept), m);
    return nKept - nOld;
}

int CSearch::IsCovered(CEBReader* pReader, const std::u16string& h)
{
    // The reader's own search of the query found the headword written as
    // the query, if there is one.
    if (m_bQuerySearched && h == szQuery)
        return 1;
    if (!m_uncounted.empty()) {
        COtherFormats& formats = pReader->Formats();
        char16_t title[512];
        for (uint32_t k : m_uncounted)
            if (formats.GetTitle(*pItemList, k, title, 512) > 0)
                m_covered.insert(title);
        m_uncounted.clear();
    }
    return m_covered.count(h) ? 1 : 0;
}

void CSearch::MatchOther(CEBGroup* pGroup, int i, const CMatchPattern* pPattern)
{
    DICT_ENTRY* pEntry = OpenDict(pGroup, i);
    if (!pEntry)
        return;
    CEBReader* pReader = pEntry->pReader.get();
    COtherFormats& formats = pReader->Formats();
    const int nMethod = pOpt->nSearchMethod;
    const bool bWordMethod = nMethod == kSearchForward || nMethod == kSearchExact;
    if (m_match.nPattern == kPatternNone && !bWordMethod) {
        // Full text and the rest: the reader's own search.
        CSearchWordList words(szQuery.c_str(), pOpt->bWordMode, pOpt->bUnaccented, 1, nMethod);
        int maxCond = 0;
        SearchDictionary(pGroup, i, words, maxCond);
        const int nOld = pItemList->GetCount();
        int n = formats.DeliverHits(pItemList.get());
        HIT_ITEM* pHits = pItemList->GetHits();
        for (int k = nOld; k < nOld + std::max(n, 0); ++k)
            pHits[k].dictNo = uint16_t(i);
        m_aMatch.resize(size_t(pItemList->GetCount()));
        return;
    }
    pRunning.store(pReader);
    formats.ClearStop();
    // Built before any search: reading a user dictionary's rows clears its hits.
    std::shared_ptr<const CHeadwordIndex> pIndex = m_pHeadwords->Get(formats, m_match.nFold);
    if (!pIndex)
        NoteProblem(formats);   // a file that could not be read to its end
    NoteWarning(formats);
    m_seen.clear();
    m_covered.clear();
    m_uncounted.clear();
    m_bQuerySearched = 0;
    // As the reader's own search: an incremental search keeps to its few.
    const int nLimit = pOpt->bIncremental ? CEBHitStore::kIncrementalHits : (pOpt->nMaxHit > 0 ? pOpt->nMaxHit : 0);
    const int nFirst = pItemList->GetCount();
    auto room = [&]() { return nLimit == 0 ? 0 : std::max(0, nLimit - (pItemList->GetCount() - nFirst)); };
    auto full = [&]() { return (nLimit > 0 && room() == 0) || !pOpt->bSearching.load(); };
    auto deliverAll = [&](const auto& heads, int nKind, const std::string& rule) {
        for (const auto& view : heads) {
            const std::u16string h(view);
            if (IsCovered(pReader, h))
                continue;
            if (full()) {
                bTruncated = 1;
                return;
            }
            DeliverHeadword(pReader, i, h, kSearchExact, nKind, rule, room());
        }
    };
    int bMore = 0;
    if (pPattern) {
        if (pIndex) {
            auto heads = pIndex->Match(*pPattern, size_t(nLimit), &pOpt->bSearching, &bMore);
            deliverAll(heads, kMatchPattern, std::string());
        }
    } else if (m_match.nPattern == kPatternFuzzy) {
        if (pIndex && pIndex->Suggestions()) {
            std::vector<std::u16string> heads;
            for (const SUGGESTION& s : pIndex->Suggestions()->Suggest(szQuery, size_t(m_match.nSuggest > 0 ? m_match.nSuggest : 10)))
                heads.push_back(s.word);
            deliverAll(heads, kMatchSuggested, std::string());
        }
    } else {
        DeliverHeadword(pReader, i, szQuery, nMethod, kMatchExact, std::string(), nLimit);
        m_bQuerySearched = 1;
        // An ASCII query that the reader's search folded as the index would
        // has nothing more to find there.
        const bool bAsciiQuery = std::all_of(szQuery.begin(), szQuery.end(), [](char16_t c) { return c < 0x80; });
        const bool bReaderDidIt = bAsciiQuery && (m_match.nFold & kFoldCase) && pIndex && pIndex->ReaderFoldsAsciiCase() &&
                                  !pIndex->HasAsciiKeysOfOtherText();
        if (pIndex && m_match.nFold && !bReaderDidIt) {
            auto heads = pIndex->Find(szQuery, nMethod == kSearchForward, size_t(nLimit), &bMore);
            deliverAll(heads, kMatchFolded, std::string());
        }
        if (pIndex && m_match.bDeinflect) {
            for (const DEINFLECTION& d : Deinflect(szQuery)) {
                if (full())
                    break;
                auto heads = d.bStem ? pIndex->FindStem(std::string(d.word.begin(), d.word.end()), size_t(nLimit)) : pIndex->Find(d.word, 0, size_t(nLimit));
                deliverAll(heads, kMatchDeinflected, d.rule);
            }
            // Hunspell (slow to load) only where our own rules found nothing.
            const bool bFound = pItemList->GetCount() > nFirst;
            for (const std::u16string& s : bFound ? std::vector<std::u16string>() : HunspellStems(szQuery)) {
                if (full())
                    break;
                deliverAll(pIndex->Find(s, 0, size_t(nLimit)), kMatchDeinflected, "hunspell stem");
            }
        }
    }
    if (bMore)
        bTruncated = 1;
    pRunning.store(nullptr);
}

std::vector<std::u16string> CSearch::Suggest(CEBGroup* pGroup, int dictno, const std::u16string& query, int bAll,
                                             size_t nMax)
{
    std::vector<std::u16string> out;
    if (!pGroup || query.empty() || nMax == 0)
        return out;
    if (!m_pHeadwords)
        m_pHeadwords = std::make_unique<CHeadwordCache>();
    // By folded word: the least distance, and the counts summed over the group.
    struct BEST { std::u16string word; int d; uint32_t n; };
    std::map<std::u16string, BEST> best;
    const int nFold = m_match.nFold ? m_match.nFold : kFoldDefault;
    const int nFirst = bAll ? 0 : dictno;
    const int nEnd = bAll ? pGroup->GetCount() : dictno + 1;
    for (int i = nFirst; i < nEnd; ++i) {
        DICT_ENTRY* pEntry = OpenDict(pGroup, i);
        if (!pEntry)
            continue;
        auto pIndex = IsBookType(pEntry->nType) ? BookHeadwords(pEntry->pReader.get(), nFold, 0)
                                                : m_pHeadwords->Get(pEntry->pReader->Formats(), nFold);
        if (!pIndex || !pIndex->Suggestions())
            continue;
        for (const SUGGESTION& s : pIndex->Suggestions()->Suggest(query, 4 * nMax)) {
            std::u16string f = FoldText(s.word, nFold);
            auto [it, bNew] = best.emplace(f, BEST{s.word, s.nDistance, s.nCount});
            if (!bNew) {
                it->second.n += s.nCount;
                it->second.d = std::min(it->second.d, s.nDistance);
            }
        }
    }
    std::vector<BEST> all;
    for (auto& [f, b] : best)
        all.push_back(b);
    std::stable_sort(all.begin(), all.end(), [](const BEST& a, const BEST& b) {
        return a.d != b.d ? a.d < b.d : a.n > b.n;
    });
    for (size_t k = 0; k < all.size() && out.size() < nMax; ++k)
        out.push_back(all[k].word);
    return out;
}
