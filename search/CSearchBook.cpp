// CSearchBook.cpp -- the search with match options in a book, beyond the
// book's own index search of the folded query:
// - deinflection: each candidate base form of the query (match/Deinflect.h)
//   searched exactly by the book's own search, the English Porter stems
//   through the book's headword list, Hunspell's stems where our rules
//   find nothing; their hits after the exact ones, each naming its rule;
// - globs, regular expressions and fuzzy search: the headwords of the
//   book's word indexes (CHeadwordCache::GetBook) that the pattern or the
//   suggestions give, each with the entries listed under it in the index
//   (CBookPlaces, from the walk that listed the headwords), or searched
//   exactly where those are not at hand (an index read from its file).
// An entry reached twice comes once; the book keeps to the hit limit.
#include <algorithm>

#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "match/CHeadwordIndex.h"
#include "match/CMatchPattern.h"
#include "match/Deinflect.h"
#include "reader/CEBHitStore.h"
#include "reader/CEBReader.h"
#include "search/CBookPlaces.h"
#include "search/CHeadwordCache.h"
#include "search/CSearch.h"
#include "search/CSearchWordList.h"

namespace {

uint64_t BookIdentity(const HIT_ITEM& hit)
{
    return uint64_t(hit.text.page) << 16 | uint16_t(hit.text.offs);
}

}  // namespace

int CSearch::BookLimit() const
{
    return pOpt->bIncremental ? CEBHitStore::kIncrementalHits : (pOpt->nMaxHit > 0 ? pOpt->nMaxHit : 0);
}

std::shared_ptr<const CHeadwordIndex> CSearch::BookHeadwords(CEBReader* pReader, int nFold, int bInSearch)
{
    if (!m_pHeadwords)
        m_pHeadwords = std::make_unique<CHeadwordCache>();
    // Listed while the reader is the one Stop reaches; a stop ends the walk
    // and nothing is kept.
    pRunning.store(pReader);
    pReader->Index().ClearHits();
    std::shared_ptr<const CHeadwordIndex> pIndex;
    if (!bInSearch || pOpt->bSearching.load())
        pIndex = m_pHeadwords->GetBook(*pReader, nFold, &m_pBookPlaces);
    else
        m_pBookPlaces.reset();
    pRunning.store(nullptr);
    return pIndex;
}

void CSearch::NoteBookHits(int nFrom)
{
    const HIT_ITEM* pHits = pItemList->GetHits();
    for (int k = nFrom; k < pItemList->GetCount(); ++k)
        m_seen.insert(BookIdentity(pHits[k]));
}

int CSearch::SearchBookWord(CEBReader* pReader, const std::u16string& word)
{
    CEBIndexSearch& index = pReader->Index();
    index.SetMaxHits(pOpt->nMaxHit);
    index.SetIncremental(pOpt->bIncremental);
    index.SetInflect(0);
    index.SetWordMode(pOpt->bWordMode);
    pRunning.store(pReader);
    index.ClearHits();
    if (!pOpt->bSearching.load() || !index.HaveWordSearch()) {
        pRunning.store(nullptr);
        return -1;
    }
    CSearchWordList words(word.c_str(), pOpt->bWordMode, pOpt->bUnaccented, 1, kSearchExact);
    const QUERY_WORD* pWord = words.GetWord(0);
    const int n = pWord && !pWord->text8.empty() ? index.WordSearch(pWord->text8.c_str(), 1, 0, 0) : 0;
    pRunning.store(nullptr);
    return n;
}

int CSearch::DeliverBookWord(CEBReader* pReader, int i, const std::u16string& word, int nKind,
                             const std::string& rule, int nRoom)
{
    CEBIndexSearch& index = pReader->Index();
    if (SearchBookWord(pReader, word) < 0)
        return 0;
    if (index.IsTruncated())
        bTruncated = 1;
    const int nOld = pItemList->GetCount();
    const int n = index.DeliverHits(pItemList.get(), nOld, 0);
    return KeepNewHits(nOld, n, i, nRoom, nKind, rule, BookIdentity);
}

int CSearch::DeliverBookPlaces(int i, std::u16string_view h, int nKind, const std::string& rule, int nRoom)
{
    if (!m_pBookPlaces)
        return -1;
    const std::vector<CBookPlaces::PLACE> places = m_pBookPlaces->Find(h);
    if (places.empty())
        return -1;
    const int nOld = pItemList->GetCount();
    int nKept = nOld;
    for (const CBookPlaces::PLACE& p : places) {
        HIT_ITEM hit;
        hit.text = p.text;
        hit.head = p.head;
        hit.valid = 1;
        hit.dictNo = uint16_t(i);
        if (!m_seen.insert(BookIdentity(hit)).second)
            continue;
        if (nRoom > 0 && nKept - nOld >= nRoom) {
            bTruncated = 1;
            break;
        }
        if (pItemList->SetCount(nKept + 1) != nKept + 1)
            break;
        pItemList->GetHits()[nKept++] = hit;
    }
    HIT_MATCH m;
    m.nKind = nKind;
    m.rule = rule;
    m_aMatch.resize(size_t(nKept), m);
    return nKept - nOld;
}

void CSearch::DeliverBookWords(CEBReader* pReader, int i, const HEADWORDS& heads, int nKind,
                               const std::string& rule, int nFirst)
{
    const int nLimit = BookLimit();
    for (std::u16string_view view : heads) {
        const int nRoom = nLimit == 0 ? 0 : nLimit - (pItemList->GetCount() - nFirst);
        if ((nLimit > 0 && nRoom <= 0) || !pOpt->bSearching.load()) {
            bTruncated = 1;
            return;
        }
        if (DeliverBookPlaces(i, view, nKind, rule, nRoom) < 0)
            DeliverBookWord(pReader, i, std::u16string(view), nKind, rule, nRoom);
    }
}

void CSearch::DeinflectBook(CEBReader* pReader, int i, const std::u16string& query, int nFirst)
{
    const int nLimit = BookLimit();
    auto full = [&]() {
        return (nLimit > 0 && pItemList->GetCount() - nFirst >= nLimit) || !pOpt->bSearching.load();
    };
    const std::vector<DEINFLECTION> forms = Deinflect(query);
    const int nExact = pItemList->GetCount();
    for (const DEINFLECTION& d : forms) {
        if (full())
            return;
        if (!d.bStem)
            DeliverBookWord(pReader, i, d.word, kMatchDeinflected, d.rule, nLimit - (pItemList->GetCount() - nFirst));
    }
    // The Porter stem needs the headwords whose stem it is: the book's
    // list, built only when the rules above found nothing.
    for (const DEINFLECTION& d : forms) {
        if (!d.bStem || pItemList->GetCount() > nExact || full())
            continue;
        std::shared_ptr<const CHeadwordIndex> pIndex = BookHeadwords(pReader, m_match.nFold, 1);
        if (pIndex)
            DeliverBookWords(pReader, i, pIndex->FindStem(std::string(d.word.begin(), d.word.end()), size_t(nLimit)),
                             kMatchDeinflected, d.rule, nFirst);
    }
    if (pItemList->GetCount() > nExact)
        return;
    // A stem reaches hits only as a word the book's exact search finds: the
    // affix rules' candidates are searched so (an index lookup each, far
    // cheaper than loading a Hunspell dictionary or listing the book's
    // headwords) before any dictionary is loaded.
    auto isWord = [&](const std::u16string& s) {
        const int n = SearchBookWord(pReader, s);
        pReader->Index().ClearHits();
        return n > 0 ? 1 : 0;
    };
    for (const std::u16string& s : HunspellStems(query, 0, isWord)) {
        if (full())
            return;
        DeliverBookWord(pReader, i, s, kMatchDeinflected, "hunspell stem", nLimit - (pItemList->GetCount() - nFirst));
    }
}

void CSearch::MatchBookPattern(CEBGroup* pGroup, int i, const CMatchPattern* pPattern)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pGroup->GetEntry(i, pEntry) || !pEntry || !pEntry->pReader)
        return;
    CEBReader* pReader = pEntry->pReader.get();
    m_seen.clear();
    std::shared_ptr<const CHeadwordIndex> pIndex = BookHeadwords(pReader, m_match.nFold, 1);
    if (!pIndex)
        return;
    const int nLimit = BookLimit();
    const int nFirst = pItemList->GetCount();
    int bMore = 0;
    if (pPattern) {
        DeliverBookWords(pReader, i, pIndex->Match(*pPattern, size_t(nLimit), &pOpt->bSearching, &bMore),
                         kMatchPattern, std::string(), nFirst);
    } else if (m_match.nPattern == kPatternFuzzy && pIndex->Suggestions()) {
        const std::vector<SUGGESTION> s =
            pIndex->Suggestions()->Suggest(szQuery, size_t(m_match.nSuggest > 0 ? m_match.nSuggest : 10));
        HEADWORDS heads;
        for (const SUGGESTION& one : s)
            heads.push_back(one.word);
        DeliverBookWords(pReader, i, heads, kMatchSuggested, std::string(), nFirst);
    }
    if (bMore)
        bTruncated = 1;
}
