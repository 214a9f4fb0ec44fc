// SearchHits.cpp -- one search with its limits and messages. The engine
// stops a book's search one hit below its limit and the other formats' at
// it, so the limit given is two above the hits kept: either way one hit more
// than kept is seen when there are more.
#include "SearchHits.h"

#include <algorithm>
#include <map>

#include "quillex/Dictionary.h"
#include "text/PathText.h"

std::string GroupedNumber(long n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string CutText(const CUT_DICTIONARY& cut)
{
    return GroupedNumber(cut.nShown) + " of " + (cut.bAtLeast ? "more than " : "") + GroupedNumber(cut.nTotal) +
           " hits shown (--max to see more)";
}

namespace {

// Hits per dictionary of the engine's current list.
std::map<int, int> CountByDictionary(Quillex::Dictionary& d, int nHits)
{
    std::map<int, int> counts;
    for (int i = 0; i < nHits; ++i)
        if (d.SelectItem(i) >= 0)
            ++counts[d.GetDictionaryNumber()];
    return counts;
}

}  // namespace

SEARCH_RESULT RunSearchRequest(Quillex::Dictionary& d, const SEARCH_REQUEST& req)
{
    SEARCH_RESULT r;
    // Without bAll the engine searches its current dictionary.
    const int nFirst = req.bAll ? 0 : std::max(d.GetCurrentDictionaryNumber(), 0);
    const int nEnd = req.bAll ? d.GetDictionaryCount() : std::min(nFirst + 1, d.GetDictionaryCount());
    for (int i = nFirst; i < nEnd; ++i) {
        // A full-text search scans the text where there is no index: every
        // dictionary has one.
        if (req.nOfferedMethod == kFullTextMethod || d.HaveSearchMethod(i, req.nOfferedMethod))
            ++r.nSearched;
        else
            r.notOffered.push_back(Utf16ToUtf8(d.GetDictionaryName(i)));
    }
    if (r.nSearched == 0)
        return r;
    const int nMax = req.nMax > 0 ? req.nMax : kDefaultMaxHits;
    d.SetMaxHit(nMax + 2);
    const int nHits = req.fnSearch(d);
    if (nHits < 0) {
        r.bInvalid = true;
        return r;
    }
    r.bTruncated = d.IsTruncated();
    for (const std::u16string& p : d.GetSearchProblems())
        r.problems.push_back(Utf16ToUtf8(p));
    for (const std::u16string& w : d.GetSearchWarnings())
        r.warnings.push_back(Utf16ToUtf8(w));
    if (nHits == 0)
        r.suggestions = d.GetSuggestions();
    std::map<int, int> kept;
    std::map<int, bool> over;
    for (int i = 0; i < nHits; ++i) {
        if (d.SelectItem(i) < 0)
            break;
        const int nDict = d.GetDictionaryNumber();
        if (kept[nDict] >= nMax) {
            over[nDict] = true;
            continue;
        }
        ++kept[nDict];
        HIT_RECORD h;
        h.nDict = nDict;
        h.nPage = d.GetPage();
        h.nOffs = d.GetOffs();
        h.title = d.GetTitle();
        if (req.bWithText)
            h.html = d.GetText();
        h.nMatch = d.GetHitMatch(i, &h.rule);
        r.hits.push_back(std::move(h));
    }
    // Reading the texts can find a damaged part of a dictionary's data.
    if (req.bWithText)
        for (const std::u16string& w : d.GetSearchWarnings())
            if (std::find(r.warnings.begin(), r.warnings.end(), Utf16ToUtf8(w)) == r.warnings.end())
                r.warnings.push_back(Utf16ToUtf8(w));
    if (over.empty())
        return r;
    d.SetMaxHit(kCountedHitsLimit + 2);
    const std::map<int, int> totals = CountByDictionary(d, std::max(req.fnSearch(d), 0));
    for (const auto& [nDict, bOver] : over) {
        CUT_DICTIONARY c;
        c.nDict = nDict;
        c.name = Utf16ToUtf8(d.GetDictionaryName(nDict));
        c.nShown = kept[nDict];
        const auto it = totals.find(nDict);
        c.nTotal = std::min(it == totals.end() ? c.nShown + 1 : it->second, kCountedHitsLimit);
        c.bAtLeast = c.nTotal >= kCountedHitsLimit;
        r.cut.push_back(std::move(c));
    }
    return r;
}

std::vector<std::string> SearchMessages(const SEARCH_RESULT& r, const SEARCH_REQUEST& req)
{
    std::vector<std::string> lines;
    for (const std::string& name : r.notOffered)
        lines.push_back(name + " does not offer " + req.szMethod + " search");
    for (const CUT_DICTIONARY& c : r.cut)
        lines.push_back(c.name + ": " + CutText(c));
    for (const std::string& w : r.warnings)
        lines.push_back("warning: " + w);
    lines.insert(lines.end(), r.problems.begin(), r.problems.end());
    return lines;
}
