// ShowPage.cpp -- one page per word, as text, HTML or JSON.
#include "ShowPage.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include <unistd.h>

#include "EntryText.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

constexpr const char* kHeaderOn = "\x1b[1;36m";   // bold cyan
constexpr const char* kWordOn = "\x1b[1m";        // bold
constexpr const char* kOff = "\x1b[0m";

std::string ShortName(const std::vector<std::string>& names, int nDict)
{
    return nDict >= 0 && size_t(nDict) < names.size() ? names[size_t(nDict)] : std::to_string(nDict);
}

}  // namespace

std::vector<WORD_HEADWORD> GroupHits(const std::vector<HIT_RECORD>& hits)
{
    std::vector<WORD_HEADWORD> words;
    std::unordered_map<std::string, size_t> index;
    for (size_t i = 0; i < hits.size(); ++i) {
        const HIT_RECORD& h = hits[i];
        const std::string heading = CWordPage::Headword(HtmlToText(Utf16ToUtf8(h.title), false));
        auto [pos, bNew] = index.emplace(heading, words.size());
        if (bNew)
            words.push_back(WORD_HEADWORD{heading, {}, 0});
        WORD_HEADWORD& w = words[pos->second];
        ++w.nHits;
        auto it = std::lower_bound(w.articles.begin(), w.articles.end(), h.nDict,
                                   [](const WORD_ARTICLE& a, int n) { return a.nDict < n; });
        if (it == w.articles.end() || it->nDict != h.nDict)
            it = w.articles.insert(it, WORD_ARTICLE{h.nDict, {}});
        // Indexes often point at one entry from several keys: once is enough.
        const bool bSeen = std::any_of(it->hits.begin(), it->hits.end(), [&](const WORD_HIT& x) {
            return x.nPage == h.nPage && x.nOffs == h.nOffs;
        });
        if (!bSeen)
            it->hits.push_back(WORD_HIT{int(i), h.nPage, h.nOffs});
    }
    return words;
}

bool UseColor(const std::string& when)
{
    if (when == "always")
        return true;
    if (when == "never")
        return false;
    const char* szNoColor = std::getenv("NO_COLOR");
    return (szNoColor == nullptr || szNoColor[0] == '\0') && ::isatty(STDOUT_FILENO) == 1;
}

void PrintPage(std::FILE* out, Quillex::Dictionary& d, const std::vector<HIT_RECORD>& hits,
               const std::vector<WORD_HEADWORD>& words, const std::vector<std::string>& shortNames,
               const PAGE_STYLE& style)
{
    bool bFirst = true;
    for (const WORD_HEADWORD& w : words) {
        for (const WORD_ARTICLE& a : w.articles) {
            if (!bFirst)
                std::fputc('\n', out);
            bFirst = false;
            // "-- gcide: GNU Collaborative International Dictionary -- apple"
            const std::string name = Utf16ToUtf8(d.GetDictionaryName(a.nDict));
            std::fprintf(out, "%s-- %s: %s --%s %s%s%s\n", style.bColor ? kHeaderOn : "",
                         ShortName(shortNames, a.nDict).c_str(), name.c_str(), style.bColor ? kOff : "",
                         style.bColor ? kWordOn : "", w.heading.c_str(), style.bColor ? kOff : "");
            for (size_t k = 0; k < a.hits.size(); ++k) {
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
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WORD_HEADWORD& w : words) {
        nlohmann::ordered_json articles = nlohmann::ordered_json::array();
        for (const WORD_ARTICLE& a : w.articles) {
            nlohmann::ordered_json entries = nlohmann::ordered_json::array();
            for (const WORD_HIT& h : a.hits) {
                const std::string html = Utf16ToUtf8(hits[size_t(h.nHit)].html);
                entries.push_back({{"page", h.nPage}, {"offset", h.nOffs}, {"text", HtmlToText(html)}, {"html", html}});
            }
            articles.push_back({{"dict", a.nDict},
                                {"dictName", Utf16ToUtf8(d.GetDictionaryName(a.nDict))},
                                {"shortName", ShortName(shortNames, a.nDict)},
                                {"entries", std::move(entries)}});
        }
        list.push_back({{"heading", w.heading}, {"articles", std::move(articles)}});
    }
    return list;
}
