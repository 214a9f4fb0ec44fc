// ShowPage.h -- the page of `quillex show WORD` and `search --with-text`
// (and of the interactive mode):
// every article the search found, grouped as CWordPage groups the hits:
// one word for the headwords equal under the search's folding, the words
// in the order their first hit comes, a word's articles by dictionary in
// group order, one article per spelling of the word in a dictionary with
// its entries merged in hit order. Each article comes under a header
// naming the dictionary and the article's spelling.
// As text (colour on a terminal) or as HTML, and as JSON of the same shape:
//   {"query": Q, "words": [{"heading": H, "articles": [{"dict": N,
//    "dictName": NAME, "shortName": S, "heading": SPELLING, "entries":
//    [{"page", "offset", "text", "html"[, "match"][, "rule"]}...]}...]}...]}
// (H: the headword of the word's first hit; "match": how the hit matched,
// "rule": the rule of a deinflected hit).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CWordPage.h"
#include "SearchHits.h"

namespace Quillex {
class Dictionary;
}

// The words of hits, grouped as CWordPage groups a hit list at the
// FoldLevel bits nFoldLevels (those the search ran with); each WORD_HIT's
// nHit is the hit's index in hits.
std::vector<WORD_HEADWORD> GroupHits(const std::vector<HIT_RECORD>& hits, int nFoldLevels);

// The name of a hit's match kind ("exact", "folded", "deinflected",
// "pattern", "suggested"), or nullptr.
const char* MatchName(int nMatch);

struct PAGE_STYLE
{
    bool bHtml = false;    // entries as HTML
    bool bColor = false;   // headers in colour (ANSI)
};

// Whether to colour: --color given as "always", "never" or "auto" (a
// terminal on standard output and no NO_COLOR in the environment).
bool UseColor(const std::string& when);

// Writes the page to out.
void PrintPage(std::FILE* out, Quillex::Dictionary& d, const std::vector<HIT_RECORD>& hits,
               const std::vector<WORD_HEADWORD>& words, const std::vector<std::string>& shortNames,
               const PAGE_STYLE& style);

// The page's "words" array.
nlohmann::ordered_json PageJson(Quillex::Dictionary& d, const std::vector<HIT_RECORD>& hits,
                                const std::vector<WORD_HEADWORD>& words, const std::vector<std::string>& shortNames);
