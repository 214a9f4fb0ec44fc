// CHunspellAffixTest.cpp -- the stem forms an affix file allows, read
// without its dictionary: rule groups, conversions, ignored characters, the
// files it must refuse to follow; against the installed Hunspell
// dictionaries, every stem Hunspell gives is among the forms; and a typo
// that leaves no headword does not load a dictionary.
#include "match/CHunspellAffix.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/CHunspellStems.h"
#include "match/MatchFold.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

const char* const kAffix =
    "# a small affix file\n"
    "SET UTF-8\n"
    "ICONV 1\n"
    "ICONV \xE2\x80\x99 '\n"
    "PFX U Y 1\n"
    "PFX U   0     un       .\n"
    "SFX S Y 2\n"
    "SFX S   y     ies      [^aeiou]y\n"
    "SFX S   0     s        [^y]\n"
    "SFX G Y 1\n"
    "SFX G   e     ing/S    e\n"      // a suffix that takes one more
    "SFX p Y 1\n"
    "SFX p   aus   \xC3\xA4user  [hH]aus\n"
    "SFX N N 1\n"
    "SFX N   0     0/U      .\n";      // an empty suffix with flags

std::set<std::u16string> Forms(const CHunspellAffix& a, const std::u16string& word, int bCase = 0)
{
    std::vector<std::u16string> v;
    EXPECT_EQ(a.Candidates(word, bCase, v), 1) << Utf16ToUtf8(word);
    return std::set<std::u16string>(v.begin(), v.end());
}

TEST(CHunspellAffix, FormsTheRulesLeave)
{
    CHunspellAffix a;
    ASSERT_EQ(a.Parse(kAffix), 1);
    EXPECT_EQ(a.PrefixCount(), 1u);
    EXPECT_EQ(a.SuffixCount(), 5u);
    struct { const char16_t* word; const char16_t* form; int bIn; } cases[] = {
        {u"cities", u"city", 1},            // strip and add
        {u"cats", u"cat", 1},
        {u"unhappy", u"happy", 1},          // prefix
        {u"unmakings", u"make", 1},         // prefix and two suffixes
        {u"Häuser", u"Haus", 1},            // a vowel changed by the rule
        {u"HÄUSER", u"haus", 1},            // in capitals: read lower-cased
        {u"rock’s", u"rock's", 1},          // input conversion
        {u"cats", u"cats", 1},              // the word itself
        {u"cats", u"ca", 0},
        {u"s", u"", 0},                     // no empty stem
    };
    for (const auto& c : cases)
        EXPECT_EQ(Forms(a, c.word).count(c.form), size_t(c.bIn)) << Utf16ToUtf8(c.word) << " " << Utf16ToUtf8(c.form);
    // Case variants for a caller whose headwords keep case.
    EXPECT_EQ(Forms(a, u"Cats", 0).count(u"Cat"), 1u);
    EXPECT_EQ(Forms(a, u"cats", 1).count(u"Cat"), 1u);
    EXPECT_EQ(Forms(a, u"cats", 0).count(u"Cat"), 0u);
}

TEST(CHunspellAffix, FilesItDoesNotFollow)
{
    struct { const char* szName; std::string text; int bUnderstood; } cases[] = {
        {"no SET: ISO 8859-1", "SFX S Y 1\nSFX S 0 s .\n", 1},
        {"ISO 8859-1", "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s .\n", 1},
        {"another character set", "SET KOI8-R\nSFX S Y 1\nSFX S 0 s .\n", 0},
        {"two prefixes", "COMPLEXPREFIXES\nPFX U Y 1\nPFX U 0 un .\n", 0},
        {"morphology aliases", "AM 1\nAM po:noun\n", 0},
        {"a rule's morphology", "SFX S Y 1\nSFX S 0 s . is:plural\n", 0},
        {"a stem field", "SFX S Y 1\nSFX S 0 s . st:x\n", 0},
        {"a condition alone is no morphology", "SFX S Y 1\nSFX S 0 s [^:]\n", 1},
        {"CRLF lines", "SET UTF-8\r\nSFX S Y 1\r\nSFX S 0 s .\r\n", 1},
        {"too long", std::string(CHunspellAffix::kMaxFileBytes + 1, '#'), 0},
        {"empty", "", 1},
    };
    for (const auto& c : cases) {
        CHunspellAffix a;
        EXPECT_EQ(a.Parse(c.text), c.bUnderstood) << c.szName;
        std::vector<std::u16string> v;
        EXPECT_EQ(a.Candidates(u"cats", 0, v), c.bUnderstood) << c.szName;
        if (c.bUnderstood && c.text.find("SFX S 0 s") != std::string::npos)
            EXPECT_NE(std::find(v.begin(), v.end(), u"cat"), v.end()) << c.szName;
    }
    // A header whose count runs past the group's lines: the next group's head
    // is still read as a head.
    CHunspellAffix a;
    ASSERT_EQ(a.Parse("SFX S Y 5\nSFX S 0 s .\nSFX T Y 1\nSFX T 0 t .\n"), 1);
    EXPECT_EQ(Forms(a, u"cats").count(u"cat"), 1u);
    EXPECT_EQ(Forms(a, u"catt").count(u"cat"), 1u);
    EXPECT_EQ(a.SuffixCount(), 2u);
}

// The installed dictionaries: for each word, every stem Hunspell gives is
// one of the forms read from the affix file alone (folded as a search
// folds them), so leaving a dictionary unloaded never loses a stem.
TEST(CHunspellAffix, EveryHunspellStemIsAForm)
{
    struct { const char* szLang; std::vector<const char16_t*> words; } cases[] = {
        {"en_US", {u"apples", u"cities", u"walked", u"running", u"unhappiness", u"Houses", u"HOUSES", u"rock’s",
                   u"children", u"quickly", u"reorganizations", u"misunderstood", u"recieve", u"Parises"}},
        {"de_DE", {u"Häuser", u"Kindern", u"Haustüren", u"gegangen", u"schönsten", u"Arbeitsplätze", u"HÄUSER",
                   u"ungewöhnlichen", u"Übungen", u"verkaufte"}},
    };
    int nRun = 0;
    for (const auto& c : cases) {
        CHunspellStems stems(c.szLang);
        CHunspellAffix a;
        if (!stems.IsAvailable() || !a.ParseFile("/usr/share/hunspell/" + std::string(c.szLang) + ".aff"))
            continue;
        ++nRun;
        for (const char16_t* w : c.words) {
            std::vector<std::u16string> forms;
            ASSERT_EQ(a.Candidates(w, 0, forms), 1) << Utf16ToUtf8(w);
            std::set<std::u16string> folded;
            for (const auto& f : forms)
                folded.insert(FoldText(f, kFoldDefault));
            for (const std::u16string& s : stems.Stems(w))
                EXPECT_EQ(folded.count(FoldText(s, kFoldDefault)), 1u)
                    << c.szLang << ": " << Utf16ToUtf8(w) << " -> " << Utf16ToUtf8(s);
        }
    }
    if (nRun == 0)
        GTEST_SKIP() << "no Hunspell dictionary of en_US or de_DE is installed";
}

// A word whose forms are no headword leaves the dictionary unloaded; one
// whose stem is a headword (or a dictionary the affix file cannot tell
// about) needs it.
TEST(CHunspellAffix, TyposLeaveTheDictionaryUnloaded)
{
    qxtest::CTempDir tmp;
    {
        std::ofstream(tmp.Path() / "xx_XX.aff") << kAffix;
        std::ofstream(tmp.Path() / "xx_XX.dic") << "2\ncity/S\nhappy/U\n";
        std::ofstream(tmp.Path() / "yy_YY.aff") << kAffix;
        std::ofstream(tmp.Path() / "yy_YY.dic") << "1\ncity/S\tpo:noun\n";
        std::ofstream(tmp.Path() / "zz_ZZ.aff") << "COMPLEXPREFIXES\n";
        std::ofstream(tmp.Path() / "zz_ZZ.dic") << "1\ncity\n";
    }
    const std::set<std::u16string> headwords{u"city", u"happy"};
    auto isHeadword = [&](const std::u16string& s) { return headwords.count(s) ? 1 : 0; };
    struct { const char* szLang; const char16_t* word; int bMay; } cases[] = {
        {"xx_XX", u"citeis", 0},        // a typo
        {"xx_XX", u"cities", 1},
        {"xx_XX", u"unhappy", 1},
        {"xx_XX", u"city", 0},          // the word itself is no stem
        {"yy_YY", u"citeis", 1},        // morphology in the dictionary
        {"zz_ZZ", u"citeis", 1},        // an affix file it does not follow
        {"missing", u"cities", 0},
    };
    for (const auto& c : cases) {
        CHunspellStems stems(c.szLang, tmp.Path());
        EXPECT_EQ(stems.MayHaveStemIn(c.word, 1, isHeadword), c.bMay) << c.szLang << " " << Utf16ToUtf8(c.word);
        EXPECT_EQ(stems.IsLoaded(), 0) << c.szLang;
    }
}

}  // namespace
