// DictdMatchTest.cpp -- the tests of the DICT match strategies: Soundex
// codes, the words one edit away, word splitting and regular expressions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/DictdMatch.h"

namespace {

// A code is one letter and three digits, so a lone "a" is padded to A000. Blanks and hyphens drop
// out before coding, which is why "Dip sector" and "deep-six" share D122 with "dabchick". Text
// without a letter gives an empty code.
TEST(DictdMatch, Soundex)
{
    struct Case { const char* szText; const char* szCode; };
    const Case kCases[] = {
        {"Robert", "R163"},   {"Rupert", "R163"},     {"Tymczak", "T522"}, {"Pfister", "P236"},
        {"Ashcraft", "A261"}, {"dabchick", "D122"},   {"Dip sector", "D122"}, {"deep-six", "D122"},
        {"a", "A000"},        {"", ""},               {"123", ""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DictdSoundex(c.szText), c.szCode) << c.szText;
}

TEST(DictdMatch, VariantsOneEditAway)
{
    const std::vector<std::string> ab = {"a", "b"};
    // The whole list is compared, so order and duplicates count. For "ab" it runs deletions (b,
    // a), swap (ba), insertions place by place (aab, bab, then aab, abb, then aba, abb),
    // substitutions (bb, aa).
    struct Case { const char* szName; const char* szWord; bool bSame; std::vector<std::string> want; };
    const std::vector<Case> kCases = {
        {"deletions, swap, insertions, substitutions", "ab", false,
         {"b", "a", "ba", "aab", "bab", "aab", "abb", "aba", "abb", "bb", "aa"}},
        {"equal neighbours are not swapped", "aa", false, {"a", "a", "aaa", "baa", "aaa", "aba", "aaa", "aab", "ba", "ab"}},
        {"substitution by itself when asked", "a", true, {"", "aa", "ba", "aa", "ab", "a", "b"}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DictdLevVariants(DictdChars(c.szWord, true), ab, c.bSame), c.want) << c.szName;
    // A UTF-8 character is one place.
    const std::vector<std::string> v = DictdLevVariants(DictdChars("\xC3\xA9t\xC3\xA9", true), {"e"}, false);
    // Dropping the first character must take both of its bytes; an edit by single bytes would
    // leave a stray 0xA9 in front of the t.
    EXPECT_NE(std::find(v.begin(), v.end(), "t\xC3\xA9"), v.end());
    EXPECT_NE(std::find(v.begin(), v.end(), "et\xC3\xA9"), v.end());
}

TEST(DictdMatch, Words)
{
    // szFirst may be empty: "'hood" opens with an apostrophe, which ends the first word before it
    // has a character. Digits count as word characters, and so do bytes above 0x7F, so "caf" is
    // not a word of "café".
    struct Case { const char* szKey; const char* szWord; int bHas; const char* szFirst; const char* szLast; };
    const Case kCases[] = {
        {"folk music", "music", 1, "folk", "music"},
        {"12-tone music", "tone", 1, "12", "music"},
        {"'hood", "hood", 1, "", "hood"},
        {"folklore", "folk", 0, "folklore", "folklore"},
        {"dandy-hen", "hen", 1, "dandy", "hen"},
        {"caf\xC3\xA9 noir", "caf", 0, "caf\xC3\xA9", "noir"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(DictdHasWord(c.szKey, c.szWord), c.bHas) << c.szKey;
        EXPECT_EQ(DictdFirstWord(c.szKey), c.szFirst) << c.szKey;
        EXPECT_EQ(DictdLastWord(c.szKey), c.szLast) << c.szKey;
    }
}

TEST(DictdMatch, RegularExpressions)
{
    // bMatch is checked for refused patterns too: Matches must then answer false. The first case
    // also shows that letter case is ignored.
    struct Case { const char* szPattern; bool bExtended; const char* szText; bool bValid; bool bMatch; };
    const Case kCases[] = {
        {"^dab.hick$", true, "Dabchick", true, true},
        {"^[0-9]+$", true, "1394", true, true},
        {"^[0-9]+$", false, "1394", true, false},   // + is plain in basic expressions
        {"^[0-9]\\+$", false, "1394", true, true},
        {"(a", true, "a", false, false},
        {"\\(a\\)\\1", false, "aa", false, false},  // back-references are refused
    };
    for (const Case& c : kCases) {
        CDictdRegex re(c.szPattern, c.bExtended, false);
        EXPECT_EQ(re.IsValid(), c.bValid) << c.szPattern;
        EXPECT_EQ(re.Matches(c.szText), c.bMatch) << c.szPattern;
    }
    // The pattern is valid apart from its length, one character over the limit.
    EXPECT_FALSE(CDictdRegex(std::string(CDictdRegex::kMaxPattern + 1, 'a'), true, false).IsValid());
}

}  // namespace
