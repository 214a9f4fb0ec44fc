// ShowPage.h -- the page of `quillex show WORD` and `search --with-text`
// (and of the interactive mode):
// every article the search found, one per headword and dictionary (the
// grouping of CWordPage: headwords in the order their first hit comes,
// dictionaries in group order, the entries of one dictionary with one
// headword merged in hit order), each under a header naming the dictionary.
// As text (colour on a terminal) or as HTML, and as JSON of the same shape:
//   {"query": Q, "words": [{"heading": H, "articles": [{"dict": N,
//    "dictName": NAME, "shortName": S, "entries": [{"page", "offset",
//    "text", "html"[, "match"][, "rule"]}...]}...]}...]}
// ("match": how the hit matched, "rule": the rule of a deinflected hit).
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

// The headwords of hits, grouped as CWordPage groups a hit list; each
// WORD_HIT's nHit is the hit's index in hits.
std::vector<WORD_HEADWORD> GroupHits(const std::vector<HIT_RECORD>& hits);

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
