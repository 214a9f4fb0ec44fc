// CMatchPatternTest.cpp -- globs and regular expressions over folded
// headwords: what they match, the literal prefix a search narrows to, and
// invalid patterns refused with a reason.
#include "match/CMatchPattern.h"

#include <string>

#include <gtest/gtest.h>

#include "match/MatchFold.h"

namespace {

// The headword is given as a dictionary would spell it, unfolded, so a row such as appl* on
// Application also tests that pattern and headword are folded alike.
struct PatternCase
{
    int nKind;
    std::u16string pattern;
    std::u16string headword;
    bool bMatch;
};

// A glob has to cover the whole headword: a?ple takes Apple, but not apple pie, which has text
// left over, nor aple, where ? finds no character to stand for. A regular expression may match
// anywhere, so pp finds apple unless ^ or $ ties it down.
TEST(CMatchPattern, MatchesTable)
{
    const int G = CMatchPattern::kGlob, R = CMatchPattern::kRegex;
    const PatternCase cases[] = {
        {G, u"appl*", u"apple", true},        {G, u"appl*", u"Application", true},
        {G, u"appl*", u"pineapple", false},   {G, u"a?ple", u"Apple", true},
        {G, u"a?ple", u"apple pie", false},   {G, u"a?ple", u"aple", false},
        {G, u"*ology", u"Biology", true},     {G, u"[bc]at", u"cat", true},
        {G, u"[bc]at", u"rat", false},        {G, u"[!bc]at", u"rat", true},
        {G, u"[^bc]at", u"bat", false},       {G, u"[a-c]at", u"Bat", true},
        {G, u"[a-c]at", u"dat", false},       {G, u"a\\*b", u"a*b", true},
        {G, u"a\\*b", u"axb", false},         {G, u"Ü*", u"übung", true},
        {G, u"ＺＩ*", u"zine", true},         {G, u"か*", u"カタカナ", true},
        {G, u"a.c", u"abc", false},           {G, u"a+", u"aa", false},
        {G, u"[]]x", u"]x", true},            {G, u"*", u"anything", true},
        {R, u"^appl", u"Apple", true},        {R, u"ple$", u"apple", true},
        {R, u"pp", u"apple", true},           {R, u"^b.*y$", u"biology", true},
        {R, u"^b.*y$", u"biologist", false},  {R, u"(a|e)pple", u"epple", true},
        {R, u"^übung$", u"ÜBUNG", true},      {R, u"[[:digit:]]", u"abc", false},
    };
    for (const auto& c : cases) {
        CMatchPattern p;
        // Stops at a pattern that does not compile: Matches gives 0 after a failed Compile, so the
        // rows that expect no match would pass for the wrong reason.
        ASSERT_EQ(p.Compile(c.nKind, c.pattern, kFoldDefault), 1) << p.Error();
        EXPECT_EQ(p.Matches(c.headword) == 1, c.bMatch)
            << std::string(c.pattern.begin(), c.pattern.end()) << " on headword " << p.Expression();
    }
}

// The prefix is the folded pattern in UTF-8 up to its first wildcard: Appl* gives appl, ab[cd]e
// gives ab, and a leading * gives nothing. A regular expression such as pp gives an empty prefix,
// since its match may begin anywhere in the headword.
TEST(CMatchPattern, LiteralPrefix)
{
    struct { int nKind; std::u16string pattern; std::string prefix; } cases[] = {
        {CMatchPattern::kGlob, u"Appl*", "appl"},   {CMatchPattern::kGlob, u"a?ple", "a"},
        {CMatchPattern::kGlob, u"*ology", ""},      {CMatchPattern::kGlob, u"ab[cd]e", "ab"},
        {CMatchPattern::kGlob, u"Über*", "über"},   {CMatchPattern::kGlob, u"plain", "plain"},
        {CMatchPattern::kRegex, u"pp", ""},
    };
    for (const auto& c : cases) {
        CMatchPattern p;
        ASSERT_EQ(p.Compile(c.nKind, c.pattern, kFoldDefault), 1);
        EXPECT_EQ(p.LiteralPrefix(), c.prefix) << p.Expression();
    }
}

// Prefix-only means some literal text and then one final star. In a\** the first star is escaped
// and so literal, which leaves a single wildcard at the end; ab** has two and does not count.
TEST(CMatchPattern, PrefixOnlyGlobs)
{
    struct { std::u16string pattern; int bPrefixOnly; } cases[] = {
        {u"appl*", 1}, {u"Über*", 1}, {u"appl", 0}, {u"a*b", 0}, {u"*", 0}, {u"ab**", 0}, {u"a?*", 0},
        {u"a\\**", 1},
    };
    for (const auto& c : cases) {
        CMatchPattern p;
        ASSERT_EQ(p.Compile(CMatchPattern::kGlob, c.pattern, kFoldDefault), 1);
        EXPECT_EQ(p.IsPrefixOnly(), c.bPrefixOnly) << p.Expression();
    }
    // Even an anchored expression that reads like appl* reports 0.
    CMatchPattern r;
    ASSERT_EQ(r.Compile(CMatchPattern::kRegex, u"^appl.*", kFoldDefault), 1);
    EXPECT_EQ(r.IsPrefixOnly(), 0);
}

TEST(CMatchPattern, InvalidPatternsAreRefused)
{
    std::u16string lone = u"a";
    lone += char16_t(0xDC00);
    // Each szError is only a part of the message to look for. The back-reference is refused along
    // with the malformed expressions, and the run of 5000 stars fails for its length alone.
    struct { int nKind; std::u16string pattern; const char* szError; } cases[] = {
        {CMatchPattern::kGlob, u"ab[cd", "unbalanced ["},
        {CMatchPattern::kGlob, u"[", "unbalanced ["},
        {CMatchPattern::kRegex, u"a(b", "invalid pattern"},
        {CMatchPattern::kRegex, u"*a", "invalid pattern"},
        {CMatchPattern::kRegex, u"(a)\\1", "invalid pattern"},
        {CMatchPattern::kGlob, std::u16string(5000, u'*'), "too long"},
        {CMatchPattern::kGlob, lone, "not valid"},
        {CMatchPattern::kGlob, u"", "empty"},
        {7, u"a", "unknown"},
    };
    for (const auto& c : cases) {
        CMatchPattern p;
        EXPECT_EQ(p.Compile(c.nKind, c.pattern, kFoldDefault), 0);
        EXPECT_NE(p.Error().find(c.szError), std::string::npos) << p.Error();
        // After a refused Compile the object can still be asked, and matches nothing.
        EXPECT_EQ(p.Matches(u"a"), 0);
    }
}

// A backtracking matcher would try every way of dividing the run of a's among the nested repeats,
// a number that grows exponentially. No time is measured here: such a matcher would simply not
// finish.
TEST(CMatchPattern, HostileRegexRunsInLinearTime)
{
    CMatchPattern p;
    ASSERT_EQ(p.Compile(CMatchPattern::kRegex, u"^(a+)+$", kFoldCase), 1);
    // The closing b makes $ fail after all 3000 a's have matched, so the answer is known only once
    // every division is ruled out.
    std::u16string s(3000, u'a');
    s += u'b';
    EXPECT_EQ(p.Matches(s), 0);
}

}  // namespace
