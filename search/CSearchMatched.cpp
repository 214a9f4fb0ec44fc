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
//   Where the format gives each headword's place and the index keeps it,
//   an exact search of a word reads only the entries at the places of the
//   index's records of the word's folded key: every entry the reader's
//   search of the word finds lies there (its search folds ASCII case at
//   most, and the word's ASCII case variants fold alike), so the hits are
//   the same without the reader's search.
// A headword's entries come once, however many routes reach it; each
// dictionary keeps to the hit limit.
#include <algorithm>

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
#include "text/AsciiCase.h"

namespace {

// The most records of one folded key whose places are read (more: each
// headword is searched).
constexpr size_t kMostPlaces = 256;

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

int CSearch::HunspellLoadCount() const
{
    return int(std::count_if(m_hunspell.begin(), m_hunspell.end(), [](const auto& p) { return p->IsLoaded(); }));
}

std::vector<std::u16string> CSearch::HunspellStems(const std::u16string& word, const CHeadwordIndex* pIndex)
{
    if (!pIndex)
        return HunspellStems(word, 0, nullptr);
    return HunspellStems(word, pIndex->FoldLevels() & kFoldCase ? 1 : 0,
                         [&](const std::u16string& s) { return pIndex->Find(s, 0, 1).empty() ? 0 : 1; });
}

std::vector<std::u16string> CSearch::HunspellStems(const std::u16string& word, int bFoldsCase,
                                                   const std::function<int(const std::u16string&)>& isHeadword)
{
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
    // Stems reach hits only as headwords: when no language's affix rules
    // leave one, no stem can, whichever language's stems come first below,
    // and no dictionary is loaded (a typo made of letters).
    if (isHeadword && std::none_of(m_hunspell.begin(), m_hunspell.end(), [&](const auto& p) {
            return CHunspellStems::MayBeWordOf(p->Language(), word) && p->MayHaveStemIn(word, bFoldsCase, isHeadword);
        }))
        return std::vector<std::u16string>();
    // A search asks once for each dictionary it searches: the last word's
    // stems are kept.
    if (m_bHunspellStemmed && word == m_hunspellWord)
        return m_hunspellStems;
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
    m_bHunspellStemmed = 1;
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
                             const std::string& rule, int nLimit, const std::vector<uint64_t>* pPlaces)
{
    COtherFormats& formats = pReader->Formats();
    if (!formats.KeepsTextRange())
        pReader->Decoder().ClearTextRange();
    const int nFound = pPlaces && nMethod == kSearchExact
                           ? formats.WordSearchAt(headword.c_str(), pPlaces->data(), pPlaces->size(), nLimit)
                           : formats.WordSearch(headword.c_str(), nMethod, nLimit);
    if (nFound < 0)
        NoteProblem(formats);
    if (formats.IsTruncated())
        bTruncated = 1;
    const int nOld = pItemList->GetCount();
    const int n = formats.DeliverHits(pItemList.get());
    if (n <= 0)
        return 0;
    const FORMAT_ROW* pRow = formats.GetRow();
    const int nKept = KeepNewHits(nOld, n, i, 0, nKind, rule,
                                  [&](const HIT_ITEM& hit) { return Identity(*pItemList, pRow, hit); });
    const HIT_ITEM* pHits = pItemList->GetHits();
    for (int k = nOld; k < nOld + nKept; ++k)
        m_uncounted.push_back(pHits[k].head.page);
    return nKept;
}

int CSearch::KeepNewHits(int nOld, int n, int i, int nRoom, int nKind, const std::string& rule,
                         const std::function<uint64_t(const HIT_ITEM&)>& identity)
{
    HIT_ITEM* pHits = pItemList->GetHits();
    int nKept = nOld;
    for (int k = nOld; k < nOld + std::max(n, 0); ++k) {
        if (!m_seen.insert(identity(pHits[k])).second)
            continue;
        if (nRoom > 0 && nKept - nOld >= nRoom) {
            bTruncated = 1;
            break;
        }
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
    // The places of the records of one folded key, when the format reads
    // places and the index keeps them (else empty: each headword is searched).
    const bool bPlaces = pIndex && pIndex->HasPlaces() && formats.SearchesAtPlaces() &&
                         (pIndex->FoldLevels() & kFoldCase);
    std::vector<uint64_t> places;
    PLACED_HEADWORDS placed;
    int bPlaced = 0;    // places holds every entry of the last word's key (none, too)
    // The headwords that fold as word does (as Find gives them), with
    // places filled where they can be used.
    auto find = [&](const std::u16string& word, int* pbMore) {
        places.clear();
        placed.clear();
        bPlaced = bPlaces && pIndex->FindPlaced(word, kMostPlaces, placed);
        if (bPlaced) {
            for (const PLACED_HEADWORD& p : placed)
                places.push_back(p.nPlace);
            formats.PrefetchPlaces(places.data(), places.size());
            return CHeadwordIndex::Distinct(placed, size_t(nLimit), pbMore);
        }
        return pIndex->Find(word, 0, size_t(nLimit), pbMore);
    };
    auto deliverAll = [&](const auto& heads, int nKind, const std::string& rule) {
        for (const auto& view : heads) {
            const std::u16string h(view);
            if (IsCovered(pReader, h))
                continue;
            if (full()) {
                bTruncated = 1;
                return;
            }
            const bool bAt = bPlaced && FoldsAsciiCaseVariantsAlike(h, pIndex->FoldLevels());
            DeliverHeadword(pReader, i, h, kSearchExact, nKind, rule, room(), bAt ? &places : nullptr);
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
        // An ASCII query that the reader's search folded as the index would
        // has nothing more to find there.
        const bool bAsciiQuery = std::all_of(szQuery.begin(), szQuery.end(), [](char16_t c) { return c < 0x80; });
        // (For an exact search: unless a headword of other text folds to the
        // query's key, as "Straße" to "strasse".)
        const bool bReaderDidIt =
            bAsciiQuery && (m_match.nFold & kFoldCase) && pIndex && pIndex->ReaderFoldsAsciiCase() &&
            (!pIndex->HasAsciiKeysOfOtherText() || (nMethod == kSearchExact && !pIndex->MayHaveOtherTextFor(szQuery)));
        const bool bFolded = pIndex && m_match.nFold && !bReaderDidIt;
        // The query's own entries: from the places of its folded key when
        // the index is read anyway, else the reader's search.
        HEADWORDS heads;
        int bHeadsMore = 0;
        if (bFolded && nMethod == kSearchExact)
            heads = find(szQuery, &bHeadsMore);
        const bool bAt = bPlaced && FoldsAsciiCaseVariantsAlike(szQuery, pIndex->FoldLevels());
        // The reader's search of the query finds no more than the places'
        // headwords that equal it but for ASCII case: none (no record of
        // the key at all, too), nothing to read.
        if (!bAt || std::any_of(placed.begin(), placed.end(), [&](const PLACED_HEADWORD& p) {
                return EqualsNoCaseAscii<char16_t>(p.head, szQuery);
            }))
            DeliverHeadword(pReader, i, szQuery, nMethod, kMatchExact, std::string(), nLimit, bAt ? &places : nullptr);
        else if (!formats.KeepsTextRange())
            pReader->Decoder().ClearTextRange();
        m_bQuerySearched = 1;
        if (bFolded) {
            if (nMethod != kSearchExact)
                heads = pIndex->Find(szQuery, 1, size_t(nLimit), &bHeadsMore);
            bMore = bHeadsMore;
            deliverAll(heads, kMatchFolded, std::string());
        }
        if (pIndex && m_match.bDeinflect) {
            for (const DEINFLECTION& d : Deinflect(szQuery)) {
                if (full())
                    break;
                bPlaced = 0;
                auto heads = d.bStem ? pIndex->FindStem(std::string(d.word.begin(), d.word.end()), size_t(nLimit)) : find(d.word, nullptr);
                deliverAll(heads, kMatchDeinflected, d.rule);
            }
            // Hunspell (slow to load) only where our own rules found nothing.
            const bool bFound = pItemList->GetCount() > nFirst;
            for (const std::u16string& s : bFound ? std::vector<std::u16string>() : HunspellStems(szQuery, pIndex.get())) {
                if (full())
                    break;
                deliverAll(find(s, nullptr), kMatchDeinflected, "hunspell stem");
            }
        }
    }
    if (bMore)
        bTruncated = 1;
    pRunning.store(nullptr);
}
