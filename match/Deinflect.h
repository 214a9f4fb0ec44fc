// Deinflect.h -- candidate dictionary forms of an inflected query.
// Japanese: a rule table of verb endings (ichidan, godan of every row, する,
// 来る) and i-adjective endings, applied in chains (食べさせられなかった ->
// 食べさせられない -> 食べさせられる -> 食べさせる -> 食べる). English: the
// irregular forms and suffix rules (plurals, -ed, -ing, comparatives), and
// the Porter stem, which a search matches against the stems of headwords.
// The candidates are only candidates: the search keeps those that are
// headwords. Re-entrant; no state.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct DEINFLECTION
{
    std::u16string word;    // the candidate dictionary form
    std::string rule;       // how it was reached, outermost rule last ("polite past")
    int bStem = 0;          // 1: a Porter stem, matched against the stems of headwords
};

// Longest query deinflected, in UTF-16 units; longer queries give nothing.
constexpr size_t kMaxDeinflectInput = 64;
// The most candidates returned.
constexpr size_t kMaxDeinflections = 256;

// Dictionary forms of a Japanese word, without the word itself; the chains
// of fewer rules first.
std::vector<DEINFLECTION> DeinflectJapanese(std::u16string_view word);
// Base forms of an English word (ASCII letters only; other text gives
// nothing), without the word itself: the irregular form first, then the
// suffix rules, the Porter stem last.
std::vector<DEINFLECTION> DeinflectEnglish(std::u16string_view word);
// Both, Japanese first.
std::vector<DEINFLECTION> Deinflect(std::u16string_view word);
