// CDictionaryMatch.cpp -- the engine's pattern searches and suggestions,
// and the public methods of matching: they set the search object's match
// options and read back its results.
#include "interface/CDictionary.h"

#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "match/MatchFold.h"
#include "quillex/Dictionary.h"
#include "search/CSearch.h"
#include "text/PathText.h"

// Runs glob, regex and fuzzy searches by lending the search object a changed copy of its match
// options for one SearchWord call, then putting the saved options back. The public methods below
// forward to this class or work directly on its search object, which holds both the options and
// the results. Setters therefore affect later searches, while the error, warning and hit getters
// read what that object currently holds. Without a dictionary or search object, they return an
// empty or neutral value.
int CDictionary::SearchPattern(const char16_t* query, int nPattern)
{
    if (!query || !pSearch)
        return 0;
    MATCH_OPTIONS saved = pSearch->GetMatchOptions();
    MATCH_OPTIONS options = saved;
    options.nPattern = nPattern;
    pSearch->SetMatchOptions(options);
    int n = SearchWord(query);
    pSearch->SetMatchOptions(saved);
    // A non-empty match error turns the result into -1, so a pattern that failed can be told from
    // one that found nothing (0).
    return pSearch->GetMatchError().empty() ? n : -1;
}

std::vector<std::u16string> CDictionary::Suggest(const std::u16string& query, int nMax)
{
    if (!pSearch || !pOpt || nMax <= 0)
        return {};
    // The query is cut to kMaxQuery units, as SearchWord does. The nMax check above must stay
    // ahead of the cast: -1 as size_t would become a huge limit.
    return pSearch->Suggest(pGroup.get(), pOpt->nCurDict, query.substr(0, kMaxQuery), pOpt->bSearchAllDict,
                            size_t(nMax));
}

namespace Quillex {

namespace {

// Hands fn a copy of the current options to edit, stores the copy, and returns the old value that
// fn reports. A return of 0 can also mean there was no search object and nothing was stored.
template <class FN>
int WithOptions(CDictionary* p, FN fn)
{
    if (!p || !p->GetSearch())
        return 0;
    MATCH_OPTIONS o = p->GetSearch()->GetMatchOptions();
    int nBefore = fn(o);
    p->GetSearch()->SetMatchOptions(o);
    return nBefore;
}

}  // namespace

int Dictionary::SetFoldLevels(int levels)
{
    return WithOptions(pDictionary, [&](MATCH_OPTIONS& o) {
        int n = o.nFold;
        // Bits outside the four fold flags are dropped, so the value read back may differ from the
        // one passed in.
        o.nFold = levels & (FoldCase | FoldWidth | FoldKana | FoldAccents);
        return n;
    });
}

int Dictionary::GetFoldLevels()
{
    return pDictionary && pDictionary->GetSearch() ? pDictionary->GetSearch()->GetMatchOptions().nFold : 0;
}

std::u16string Dictionary::FoldText(const std::u16string& text, int levels)
{
    levels &= FoldCase | FoldWidth | FoldKana | FoldAccents;
    // The leading :: is required: inside this member, a plain FoldText would find the member
    // itself and recurse without end.
    return levels == 0 ? text : ::FoldText(text, levels);
}

bool Dictionary::SetDeinflect(bool on)
{
    return WithOptions(pDictionary, [&](MATCH_OPTIONS& o) {
        int n = o.bDeinflect;
        o.bDeinflect = on ? 1 : 0;
        return n;
    }) != 0;
}

int Dictionary::SetSuggestionCount(int n)
{
    return WithOptions(pDictionary, [&](MATCH_OPTIONS& o) {
        int before = o.nSuggest;
        // Clamped to 0..100: -5 is stored as 0 and 250 as 100.
        o.nSuggest = n < 0 ? 0 : std::min(n, 100);
        return before;
    });
}

int Dictionary::SearchGlob(const std::u16string& pattern)
{
    return pDictionary ? pDictionary->SearchPattern(pattern.c_str(), kPatternGlob) : 0;
}

int Dictionary::SearchRegex(const std::u16string& pattern)
{
    return pDictionary ? pDictionary->SearchPattern(pattern.c_str(), kPatternRegex) : 0;
}

int Dictionary::SearchFuzzy(const std::u16string& query)
{
    return pDictionary ? pDictionary->SearchPattern(query.c_str(), kPatternFuzzy) : 0;
}

std::u16string Dictionary::GetMatchError()
{
    if (!pDictionary || !pDictionary->GetSearch())
        return std::u16string();
    return Utf8ToUtf16(pDictionary->GetSearch()->GetMatchError());
}

bool Dictionary::IsTruncated()
{
    return pDictionary && pDictionary->GetSearch() && pDictionary->GetSearch()->IsTruncated();
}

std::vector<std::u16string> Dictionary::GetSearchProblems()
{
    std::vector<std::u16string> out;
    if (pDictionary && pDictionary->GetSearch())
        for (const std::string& s : pDictionary->GetSearch()->GetProblems())
            out.push_back(Utf8ToUtf16(s));
    return out;
}

std::vector<std::u16string> Dictionary::GetSearchWarnings()
{
    std::vector<std::u16string> out;
    if (pDictionary && pDictionary->GetSearch())
        for (const std::string& s : pDictionary->GetSearch()->GetWarnings())
            out.push_back(Utf8ToUtf16(s));
    return out;
}

std::vector<std::u16string> Dictionary::GetSuggestions()
{
    if (!pDictionary || !pDictionary->GetSearch())
        return {};
    return pDictionary->GetSearch()->GetSuggestions();
}

std::vector<std::u16string> Dictionary::Suggest(const std::u16string& query, int maxCount)
{
    return pDictionary ? pDictionary->Suggest(query, maxCount) : std::vector<std::u16string>();
}

int Dictionary::GetHitMatch(int itemNumber, std::u16string* rule)
{
    // Cleared before any early return, so a caller that gets -1 never sees the rule of an earlier
    // hit.
    if (rule)
        rule->clear();
    if (!pDictionary || !pDictionary->GetSearch())
        return -1;
    const HIT_MATCH* m = pDictionary->GetSearch()->GetHitMatch(itemNumber);
    if (!m)
        return -1;
    if (rule)
        *rule = Utf8ToUtf16(m->rule);
    return m->nKind;
}

}  // namespace Quillex
