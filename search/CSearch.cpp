// CSearch.cpp -- the search over one or all dictionaries, the gathering of
// hits and the complex search.
// Conditions: every AND word raises the condition number before it runs; a
// book hit has met all of them when its mark equals the last number, which
// is the one Collect asks for. Keyword and cross searches count one
// condition per blank-separated part. An empty word takes no part: it
// raises nothing, so a query ending in an operator still finds its words.
// A failing dictionary contributes no hits and does not hide the hits of the
// dictionaries after it.
#include "search/CSearch.h"

#include <algorithm>
#include <cstring>

#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "reader/CEBReader.h"
#include "match/CHunspellStems.h"
#include "search/CHeadwordCache.h"
#include "search/CSearchWordList.h"
#include "search/RomajiToKana.h"

namespace {

constexpr uint32_t kKanaIndex = 0x90;
constexpr uint32_t kKanaEndIndex = 0x70;

// Ids of the complex-search records that the fields take as their index.
bool IsComplexSearchId(uint32_t id)
{
    static constexpr uint32_t kIds[] = {0x30, 0x40, 0x50, 0x60, 0x70, 0x71, 0x72,
                                        0x80, 0x81, 0x90, 0x91, 0x92, 0xA0, 0xA1};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// The open entry n with its reader, or null.
DICT_ENTRY* OpenEntry(CEBGroup* pGroup, int n)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pGroup || !pGroup->GetEntry(n, pEntry) || !pEntry || !pEntry->pReader)
        return nullptr;
    return pEntry;
}

}  // namespace

CSearch::CSearch(CEBXOpt* pOptions) : pItemList(std::make_unique<CItemList>()), pOpt(pOptions) {}

CSearch::~CSearch() = default;

void CSearch::SetProgressCallback(EB_PROGRESS pfn, void* pContext)
{
    pfnProgress = pfn;
    pProgressContext = pContext;
}

int CSearch::IsSearching() const
{
    return pOpt && pOpt->bSearching.load() ? 1 : 0;
}

void CSearch::Stop()
{
    if (!pOpt || !pOpt->bSearching.load())
        return;
    // The running flag goes first: a dictionary that is about to start sees
    // it even when its reader clears its stop flag before the request lands.
    pOpt->bSearching.store(0);
    if (CEBReader* pReader = pRunning.load()) {
        pReader->Index().Stop();
        pReader->Formats().Stop();
    }
}

void CSearch::Search(CEBGroup* pGroup, int dictno, const char16_t* query, int bAll)
{
    if (!pOpt || !query)
        return;
    size_t n = 0;
    while (n < size_t(kMaxQuery) && query[n])
        ++n;
    szQuery.assign(query, n);
    if (pOpt->bSearching.load())
        return;
    DICT_ENTRY* pEntry = (pGroup && pGroup->GetCount() > 0) ? OpenEntry(pGroup, dictno) : nullptr;
    // Searching every dictionary does not hang on the current one: when it
    // cannot be opened, the first that opens decides the query's mode.
    for (int i = 0; !pEntry && bAll && pGroup && i < pGroup->GetCount(); ++i)
        pEntry = OpenEntry(pGroup, i);
    if (!pEntry) {
        pItemList->Clear();
        return;
    }
    int expected = 0;
    if (!pOpt->bSearching.compare_exchange_strong(expected, 1))
        return;

    const bool bSingle = !IsBookType(pEntry->nType);
    m_aMatch.clear();
    m_suggestions.clear();
    m_sMatchError.clear();
    if (m_match.IsActive()) {
        SearchMatched(pGroup, dictno, bAll, bSingle ? 1 : 0);
        pOpt->bSearching.store(0);
        return;
    }
    CSearchWordList words(szQuery.c_str(), pOpt->bWordMode, pOpt->bUnaccented, bSingle ? 1 : 0,
                          pOpt->nSearchMethod);
    bTruncated = 0;
    m_problems.clear();
    int maxCond = 0;
    if (bAll) {
        for (int i = 0; i < pGroup->GetCount(); ++i) {
            SearchDictionary(pGroup, i, words, maxCond);
            if (!pOpt->bSearching.load())
                break;
        }
    } else {
        SearchDictionary(pGroup, dictno, words, maxCond);
    }
    Collect(pGroup, dictno, maxCond);
    pOpt->bSearching.store(0);
}

int CSearch::SearchDictionary(CEBGroup* pGroup, int i, const CSearchWordList& words, int& maxCond)
{
    DICT_ENTRY* pEntry = OpenEntry(pGroup, i);
    if (!pEntry)
        return 0;
    CEBReader* pReader = pEntry->pReader.get();
    CEBReader& reader = *pReader;
    reader.Index().SetMaxHits(pOpt->nMaxHit);
    reader.Index().SetIncremental(pOpt->bIncremental);
    reader.Index().SetInflect(pOpt->bInflect);
    reader.Index().SetWordMode(pOpt->bWordMode);
    pRunning.store(pReader);
    reader.Index().ClearHits();
    reader.Formats().ClearStop();
    if (!pOpt->bSearching.load()) {
        pRunning.store(nullptr);
        return 0;
    }

    int cond = 0;
    int nHits = 0;
    for (int w = 0; w < words.GetCount(); ++w) {
        const QUERY_WORD& word = *words.GetWord(w);
        if (word.text.empty())
            continue;
        int nMethod = word.method == -1 ? pOpt->nSearchMethod : word.method;
        int mode = word.op == '&' ? 1 : word.op == '^' ? 2 : 0;
        if (mode == 1)
            ++cond;
        reader.Index().SetIncremental(nMethod == kSearchFullText ? 0 : pOpt->bIncremental);
        int n = -1;
        if (IsBookType(pEntry->nType))
            n = SearchBookWord(pReader, word, nMethod, cond, mode);
        else
            n = SearchOtherWord(pReader, word, nMethod);
        if (n < 0 && !IsBookType(pEntry->nType))
            NoteProblem(reader.Formats());
        if (n < 0) {
            reader.Index().ClearHits();
            pRunning.store(nullptr);
            return 0;
        }
        nHits = n;
    }
    if (IsBookType(pEntry->nType) ? reader.Index().IsTruncated() : reader.Formats().IsTruncated())
        bTruncated = 1;
    maxCond = std::max(maxCond, cond);
    pRunning.store(nullptr);
    return nHits;
}

int CSearch::WordOrEndword(CEBReader* pReader, const char* szWord, int nMethod, int cond, int mode)
{
    CEBReader& reader = *pReader;
    bool bEnd = nMethod == kSearchBackward;
    auto run = [&](const char* q) {
        return bEnd ? reader.Index().EndwordSearch(q, cond, mode)
                    : reader.Index().WordSearch(q, nMethod == kSearchExact ? 1 : 0, cond, mode);
    };
    int n = run(szWord);
    // Found or not by the word's own matches: after an earlier word the
    // hit count is not 0 even when this word matched nothing.
    if (reader.Index().GetLastMatched() == 0 && pOpt->bRomakana &&
        pReader->FindAreaById(bEnd ? kKanaEndIndex : kKanaIndex)) {
        char kana[kRomajiCap];
        if (RomajiToKana(szWord, kana, kRomajiCap) == 1)
            n = run(kana);
    }
    return n;
}

void CSearch::NoteProblem(const COtherFormats& formats)
{
    std::string why = formats.Problem();
    if (!why.empty() && std::find(m_problems.begin(), m_problems.end(), why) == m_problems.end())
        m_problems.push_back(std::move(why));
}

int CSearch::SearchOtherWord(CEBReader* pReader, const QUERY_WORD& word, int nMethod)
{
    COtherFormats& formats = pReader->Formats();
    // Entries of the other formats have no book text: the range of the
    // entry last decoded means nothing after their searches, unless the
    // format's row says it keeps it.
    if (!formats.KeepsTextRange())
        pReader->Decoder().ClearTextRange();
    const bool bIncremental = nMethod != kSearchFullText && pOpt->bIncremental;
    const int nLimit = bIncremental ? CEBHitStore::kIncrementalHits : pOpt->nMaxHit;
    if (nMethod == kSearchFullText)
        return formats.FullTextSearch(word.text.c_str(), pfnProgress, pProgressContext, nLimit);
    return formats.WordSearch(word.text.c_str(), nMethod, nLimit);
}

int CSearch::SearchBookWord(CEBReader* pReader, const QUERY_WORD& word, int nMethod, int& cond,
                            int mode)
{
    CEBReader& reader = *pReader;
    const char* q = word.text8.c_str();
    switch (nMethod) {
    case kSearchForward:
    case kSearchExact:
        return reader.Index().HaveWordSearch() ? WordOrEndword(pReader, q, nMethod, cond, mode) : -1;
    case kSearchBackward:
        return reader.Index().HaveEndwordSearch() ? WordOrEndword(pReader, q, nMethod, cond, mode) : -1;
    case kSearchKeyword:
        return reader.Index().HaveKeywordSearch() ? reader.Index().KeywordSearch(q, &cond, mode) : -1;
    case kSearchCross:
        return reader.Index().HaveCrossSearch() ? reader.Index().CrossSearch(q, &cond, mode) : -1;
    case kSearchFullText:
        if (reader.Index().HaveFullText())
            return reader.Index().SearchFullText(q, cond, mode);
        return reader.Index().ScanText(q, pfnProgress, pProgressContext, cond, mode);
    case kSearchCombined: {
        // Every search of the word leaves its hits marked with the last
        // condition it used, which the gathering and the next words count
        // on from. Keyword and cross searches number their parts from cond
        // on; forward and backward searches then take the number of the
        // last part, so that all complete hits carry one number.
        const int first = cond;
        int last = first;
        int n = 0;
        if (reader.Index().HaveKeywordSearch()) {
            int c = first;
            n += reader.Index().KeywordSearch(q, &c, mode);
            last = std::max(last, c);
        }
        if (reader.Index().HaveCrossSearch()) {
            int c = first;
            n += reader.Index().CrossSearch(q, &c, mode);
            last = std::max(last, c);
        }
        if (reader.Index().HaveWordSearch())
            n += WordOrEndword(pReader, q, kSearchForward, last, mode);
        if (reader.Index().HaveEndwordSearch())
            n += WordOrEndword(pReader, q, kSearchBackward, last, mode);
        cond = last;
        return n;
    }
    default:
        return -1;
    }
}

int CSearch::Collect(CEBGroup* pGroup, int dictno, int lastCond)
{
    pItemList->Clear();
    if (!pOpt || !pGroup)
        return 0;
    int nFirst = dictno;
    int nEnd = dictno + 1;
    if (pOpt->bSearchAllDict) {
        nFirst = 0;
        nEnd = pGroup->GetCount();
    }
    int total = 0;
    for (int i = nFirst; i < nEnd; ++i) {
        DICT_ENTRY* pEntry = OpenEntry(pGroup, i);
        if (!pEntry)
            continue;
        CEBReader& reader = *pEntry->pReader;
        int n = IsBookType(pEntry->nType) ? reader.Index().DeliverHits(pItemList.get(), total, lastCond)
                                          : reader.Formats().DeliverHits(pItemList.get());
        if (n <= 0)
            continue;
        HIT_ITEM* pHits = pItemList->GetHits();
        for (int k = total; k < total + n; ++k)
            pHits[k].dictNo = uint16_t(i);
        total += n;
    }
    return total;
}

const COMPLEX_ITEM* CSearch::GetComplexItem(int n) const
{
    return (n >= 0 && n < nComplex) ? &aComplex[n] : nullptr;
}

int CSearch::LoadComplex(DICT_ENTRY* pEntry, int nGroup)
{
    for (COMPLEX_ITEM& item : aComplex)
        item = COMPLEX_ITEM();
    nComplex = 0;
    if (!pEntry || !pEntry->pReader)
        return 0;
    CEBReader* pReader = pEntry->pReader.get();
    int nRecords = pReader->Index().SelectComplexGroup(nGroup);
    const CAreaList& areas = pReader->Areas();
    nRecords = std::min(nRecords, areas.GetComplexCount());
    for (int r = 0; r < nRecords; ++r) {
        const AREA_INFO* a = areas.GetComplexArea(r);
        if (!a)
            break;
        if (a->id == 0) {
            if (nComplex == kMaxComplexItems)
                break;
            COMPLEX_ITEM& item = aComplex[nComplex++];
            const char* label = a->label;
            if (label[0] == '-' && label[1] == '-')
                label += 2;
            size_t n = std::min(std::strlen(label), sizeof(item.title) - 1);
            std::memcpy(item.title, label, n);
            item.title[n] = 0;
            continue;
        }
        if (nComplex == 0)
            break;
        COMPLEX_ITEM& item = aComplex[nComplex - 1];
        if (a->id == 1)
            item.candidate = *a;
        else if ((a->id >= 4 && a->id <= 11) || a->id == 13)
            item.third = *a;
        else if (IsComplexSearchId(a->id))
            item.search = *a;
    }
    return nComplex;
}

int CSearch::SearchIndex(CEBReader* pReader, const AREA_INFO& area, const char* szWord, int cond)
{
    CEBReader& reader = *pReader;
    reader.Index().SetMaxHits(std::max(pOpt->nMaxHit, kAreaSearchHits));
    int n = reader.Index().SearchArea(area, szWord, cond);
    if (reader.Index().IsTruncated())
        bTruncated = 1;
    reader.Index().SetMaxHits(pOpt->nMaxHit);
    return n;
}

int CSearch::ComplexSearchRun(CEBGroup* pGroup, int dictno, int cplxGrpNo, const char* k1,
                              const char* k2, const char* k3, const char* k4, const char* k5)
{
    DICT_ENTRY* pEntry = pOpt ? OpenEntry(pGroup, dictno) : nullptr;
    if (!pEntry) {
        pItemList->Clear();
        return 0;
    }
    CEBReader* pReader = pEntry->pReader.get();
    LoadComplex(pEntry, cplxGrpNo);
    pReader->Index().ClearHits();
    bTruncated = 0;
    const char* keys[] = {k1, k2, k3, k4, k5};
    int n = 0;
    for (int i = 0; i < 5 && i < nComplex; ++i) {
        if (!keys[i] || !keys[i][0])
            continue;
        if (SearchIndex(pReader, aComplex[i].search, keys[i], n) > 0)
            ++n;
    }
    if (n > 0)
        --n;
    return Collect(pGroup, dictno, n);
}
