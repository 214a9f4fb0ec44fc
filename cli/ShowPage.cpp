// ShowPage.cpp -- one page per word, as text, HTML or JSON.
#include "ShowPage.h"

#include <cstdlib>
#include <iterator>

#include <unistd.h>

#include "EntryText.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

// Turns a flat hit list into the page of a word, printed or as JSON. GroupHits sorts the hits into
// words and articles that refer back to the list by index, so PrintPage and PageJson must get the
// very same, unchanged hits vector that was grouped. Both then walk words, articles and hits in
// the order of the grouping and take the entry bodies from that vector.
constexpr const char* kHeaderOn = "\x1b[1;36m";   // bold cyan
constexpr const char* kWordOn = "\x1b[1m";        // bold
constexpr const char* kOff = "\x1b[0m";

// The engine's match kinds by number.
constexpr const char* kMatchNames[] = {"exact", "folded", "deinflected", "pattern", "suggested"};

// Falls back to the number itself: with three names, dictionary 1 gives the second name and
// dictionary 5 gives "5".
std::string ShortName(const std::vector<std::string>& names, int nDict)
{
    return nDict >= 0 && size_t(nDict) < names.size() ? names[size_t(nDict)] : std::to_string(nDict);
}

}  // namespace

std::vector<WORD_HEADWORD> GroupHits(const std::vector<HIT_RECORD>& hits, int nFoldLevels)
{
    CWordPage page;
    // The fold levels decide which headwords count as equal, so they are set before the first Add.
    page.Clear(nFoldLevels);
    for (size_t i = 0; i < hits.size(); ++i) {
        const HIT_RECORD& h = hits[i];
        // The title is compared and shown as plain text; index i becomes the hit's nHit.
        page.Add(int(i), h.nDict, HtmlToText(Utf16ToUtf8(h.title), false), h.nPage, h.nOffs, h.nMatch);
    }
    return page.Headwords();
}

const char* MatchName(int nMatch)
{
    // A number outside the table gives nullptr, and PageJson then leaves "match" out.
    return nMatch >= 0 && nMatch < int(std::size(kMatchNames)) ? kMatchNames[nMatch] : nullptr;
}

bool UseColor(const std::string& when)
{
    if (when == "always")
        return true;
    if (when == "never")
        return false;
    // Any value but "always" and "never" lands here. An empty NO_COLOR counts as unset. The
    // terminal test looks at standard output, whichever stream PrintPage is given.
    const char* szNoColor = std::getenv("NO_COLOR");
    return (szNoColor == nullptr || szNoColor[0] == '\0') && ::isatty(STDOUT_FILENO) == 1;
}

void PrintPage(std::FILE* out, Quillex::Dictionary& d, const std::vector<HIT_RECORD>& hits,
               const std::vector<WORD_HEADWORD>& words, const std::vector<std::string>& shortNames,
               const PAGE_STYLE& style)
{
    // Kept across words as well as articles, so a blank line stands between articles but not
    // before the first.
    bool bFirst = true;
    for (const WORD_HEADWORD& w : words) {
        for (const WORD_ARTICLE& a : w.articles) {
            if (!bFirst)
                std::fputc('\n', out);
            bFirst = false;
            // "-- gcide: GNU Collaborative International Dictionary -- Apple": the
            // article's own spelling of the word
            const std::string name = Utf16ToUtf8(d.GetDictionaryName(a.nDict));
            std::fprintf(out, "%s-- %s: %s --%s %s%s%s\n", style.bColor ? kHeaderOn : "",
                         ShortName(shortNames, a.nDict).c_str(), name.c_str(), style.bColor ? kOff : "",
                         style.bColor ? kWordOn : "", a.heading.c_str(), style.bColor ? kOff : "");
            for (size_t k = 0; k < a.hits.size(); ++k) {
                // nHit leads from the grouped hit back to its record, which holds the HTML.
                const std::string html = Utf16ToUtf8(hits[size_t(a.hits[k].nHit)].html);
                if (k > 0)
                    std::fputc('\n', out);
                std::fprintf(out, "%s\n", style.bHtml ? html.c_str() : HtmlToText(html).c_str());
            }
        }
    }
}

nlohmann::ordered_json PageJson(Quillex::Dictionary& d, const std::vector<HIT_RECORD>& hits,
                                const std::vector<WORD_HEADWORD>& words, const std::vector<std::string>& shortNames)
{
    // An explicit array, so a page without words becomes [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WORD_HEADWORD& w : words) {
        nlohmann::ordered_json articles = nlohmann::ordered_json::array();
        for (const WORD_ARTICLE& a : w.articles) {
            nlohmann::ordered_json entries = nlohmann::ordered_json::array();
            for (const WORD_HIT& h : a.hits) {
                const HIT_RECORD& hit = hits[size_t(h.nHit)];
                const std::string html = Utf16ToUtf8(hit.html);
                nlohmann::ordered_json entry = {
                    {"page", h.nPage}, {"offset", h.nOffs}, {"text", HtmlToText(html)}, {"html", html}};
                if (const char* szMatch = MatchName(hit.nMatch))
                    entry["match"] = szMatch;
                if (!hit.rule.empty())
                    entry["rule"] = Utf16ToUtf8(hit.rule);
                entries.push_back(std::move(entry));
            }
            // A braced list of pairs that each begin with a string becomes a JSON object;
            // ordered_json keeps the keys in the order written here.
            articles.push_back({{"dict", a.nDict},
                                {"dictName", Utf16ToUtf8(d.GetDictionaryName(a.nDict))},
                                {"shortName", ShortName(shortNames, a.nDict)},
                                {"heading", a.heading},
                                {"entries", std::move(entries)}});
        }
        list.push_back({{"heading", w.heading}, {"articles", std::move(articles)}});
    }
    return list;
}
