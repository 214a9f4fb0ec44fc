// MatchOptions.h -- what a search does beyond the readers' own matching:
// the folding levels, deinflection, the pattern methods, suggestions; and
// how each hit of such a search matched. All off by default, and a search
// with all of them off is the readers' search alone.
#pragma once
#include <string>

enum : int
{
    kPatternNone = 0,
    kPatternGlob = 1,     // `*`, `?`, `[...]` over headwords
    kPatternRegex = 2,    // RE2 regular expressions over headwords
    kPatternFuzzy = 3,    // the "did you mean" suggestions, as hits
};

// How a hit matched.
enum : int
{
    kMatchExact = 0,         // the reader's own search found it
    kMatchFolded = 1,        // equal (or prefix) after folding
    kMatchDeinflected = 2,   // a base form of the query; HIT_MATCH::rule says which
    kMatchPattern = 3,       // a glob or regular expression
    kMatchSuggested = 4,     // a suggestion of a fuzzy search
};

struct MATCH_OPTIONS
{
    int nFold = 0;           // kFold* levels (match/MatchFold.h)
    int bDeinflect = 0;
    int nPattern = kPatternNone;
    int nSuggest = 0;        // suggestions wanted when a search finds nothing (0: none)

    bool IsActive() const { return nFold || bDeinflect || nPattern || nSuggest; }
};

struct HIT_MATCH
{
    int nKind = kMatchExact;
    std::string rule;        // the deinflection rules, outermost last
};
