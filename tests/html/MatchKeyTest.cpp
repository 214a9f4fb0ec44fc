// MatchKeyTest.cpp -- query-word matching at the start of HTML text.
#include <gtest/gtest.h>

#include <string>

#include "html/MatchKey.h"

namespace {

// One row: word is looked for at the start of text, and nCovered is compared only when MatchKey
// reports a match.
struct MatchCase
{
    const char* szName;
    std::u16string text;
    std::u16string word;
    int nExpect;       // 0 match, -1 none
    int nCovered;      // text units covered on a match
};

const MatchCase kMatchCases[] = {
    {"exact", u"apple pie", u"apple", 0, 5},
    {"prefix of the text only", u"pineapple", u"apple", -1, 0},
    {"ascii case folded", u"APPLE", u"apple", 0, 5},
    {"grave accent", u"\u00E0", u"A", 0, 1},
    {"tilde", u"ma\u00F1ana", u"MANANA", 0, 6},
    {"stroke", u"\u0141\u00F3d\u017A", u"lodz", 0, 4},
    {"accent in the word", u"cafe", u"caf\u00E9", 0, 4},
    {"different letter", u"cafe", u"cafi", -1, 0},
    {"text too short", u"caf", u"cafe", -1, 0},
    {"numeric reference", u"&#233;t\u00E9", u"ete", 0, 8},
    {"named reference stands for ampersand", u"&amp;co", u"&co", 0, 7},
    {"ampersand without semicolon", u"& co", u"& co", 0, 4},
    {"reference ending too far is a plain ampersand", u"&abcdefgh;", u"&abcdefgh;", 0, 10},
    {"middle dot in the text after the first letter", u"\u30A2\u30FB\u30A4", u"\u30A2\u30A4", 0, 3},
    {"ignorable before the first letter is not skipped", u"-abc", u"abc", -1, 0},
    {"ignorables of the word skipped", u"abc", u"'a-b\u3000c", 0, 3},
    {"ideographic space in text", u"a\u3000b", u"ab", 0, 3},
    {"empty word", u"abc", u"", 0, 0},
    {"word of ignorables only", u"abc", u"--", 0, 0},
    {"beyond the folding range compares as is", u"\u0410", u"\u0430", -1, 0},
    {"stops at the terminator", std::u16string(u"ab\0cd", 5), u"abcd", -1, 0},
};

TEST(MatchKey, Cases)
{
    for (const MatchCase& c : kMatchCases) {
        // No row expects -7, so a match that leaves the count unset fails.
        int nCovered = -7;
        // The text goes in without a length, so the row with an embedded zero must stop after
        // "ab", although its string holds 5 units.
        int r = MatchKey(c.text.c_str(), c.word.data(), int(c.word.size()), &nCovered);
        EXPECT_EQ(r, c.nExpect) << c.szName;
        if (r == 0) {
            EXPECT_EQ(nCovered, c.nCovered) << c.szName;
        }
    }
}

TEST(MatchKey, BoundedTextIsNotReadPastItsLength)
{
    const char16_t text[] = {u'a', u'b', u'c'};   // no terminator
    int nCovered = 0;
    EXPECT_EQ(MatchKeyN(text, 3, u"abc", 3, &nCovered), 0);
    EXPECT_EQ(nCovered, 3);
    // The third letter is in the array but outside the given length, so it must not complete the
    // match.
    EXPECT_EQ(MatchKeyN(text, 2, u"abc", 3, &nCovered), -1);
    // Without its semicolon inside the length the ampersand is compared as a plain character, and
    // so are the three units after it.
    const char16_t ref[] = {u'&', u'#', u'6', u'5'};   // reference cut by the length
    EXPECT_EQ(MatchKeyN(ref, 4, u"&#65", 4, &nCovered), 0);
    EXPECT_EQ(nCovered, 4);
}

TEST(MatchKey, NullArguments)
{
    int n = 0;
    EXPECT_EQ(MatchKey(nullptr, u"a", 1, &n), -1);
    EXPECT_EQ(MatchKey(u"a", nullptr, 1, &n), -1);
    // The count pointer may be null; the match is still reported.
    EXPECT_EQ(MatchKey(u"a", u"a", 1, nullptr), 0);
}

}  // namespace
