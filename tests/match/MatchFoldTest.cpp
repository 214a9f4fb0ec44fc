// MatchFoldTest.cpp -- folded forms at each level: case pairs across
// scripts, width and kana pairs, accents, the levels kept apart, and input
// that is cut or mended rather than read past.
#include "match/MatchFold.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct FoldCase
{
    const char* szName;
    std::u16string a;
    std::u16string b;
    int nLevels;
    bool bEqual;
};

class FoldPairs : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldPairs, FoldTogetherOrApart)
{
    const FoldCase& c = GetParam();
    EXPECT_EQ(FoldText(c.a, c.nLevels) == FoldText(c.b, c.nLevels), c.bEqual) << c.szName;
}

const FoldCase kPairs[] = {
    {"latin", u"Übung", u"übung", kFoldCase, true},
    {"latin_upper", u"ÉCOLE", u"école", kFoldCase, true},
    {"sharp_s", u"STRASSE", u"straße", kFoldCase, true},
    {"greek", u"ΣΟΦΙΑ", u"σοφια", kFoldCase, true},
    {"greek_final_sigma", u"λόγος", u"ΛΌΓΟΣ", kFoldCase, true},
    {"cyrillic", u"Белл", u"белл", kFoldCase, true},
    {"armenian", u"Աբ", u"աբ", kFoldCase, true},
    {"case_off", u"Übung", u"übung", kFoldWidth | kFoldKana, false},
    {"fullwidth_latin", u"ＺＩＮＥ", u"zine", kFoldCase | kFoldWidth, true},
    {"fullwidth_without_width", u"ＺＩＮＥ", u"zine", kFoldCase, false},
    {"fullwidth_digits", u"１２３", u"123", kFoldWidth, true},
    {"halfwidth_katakana", u"ｶﾀｶﾅ", u"カタカナ", kFoldWidth, true},
    {"halfwidth_voiced", u"ｶﾞｷﾞ", u"ガギ", kFoldWidth, true},
    {"kana", u"カタカナ", u"かたかな", kFoldKana, true},
    {"kana_voiced", u"ガッコウ", u"がっこう", kFoldKana, true},
    {"kana_off", u"カタカナ", u"かたかな", kFoldCase | kFoldWidth, false},
    {"halfwidth_to_hiragana", u"ｶﾞｯｺｳ", u"がっこう", kFoldWidth | kFoldKana, true},
    {"accents", u"école", u"ecole", kFoldAccents, true},
    {"accents_case", u"Übung", u"ubung", kFoldCase | kFoldAccents, true},
    {"accents_vietnamese", u"Tiếng Việt", u"tieng viet", kFoldCase | kFoldAccents, true},
    {"accents_off", u"école", u"ecole", kFoldDefault, false},
    {"accents_keep_dakuten", u"が", u"か", kFoldAll, false},
    {"canonical_equivalents", u"e\u0301cole", u"école", kFoldDefault, true},
    {"canonical_equivalents_no_width", u"e\u0301cole", u"école", kFoldCase, false},
    {"different_words", u"apple", u"apply", kFoldAll, false},
};

INSTANTIATE_TEST_SUITE_P(Levels, FoldPairs, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(MatchFold, AsciiLowercasesOnlyWithCase)
{
    EXPECT_EQ(FoldText(u"Apple Pie", kFoldCase), u"apple pie");
    EXPECT_EQ(FoldText(u"Apple Pie", kFoldWidth | kFoldKana | kFoldAccents), u"Apple Pie");
    EXPECT_EQ(FoldText(u"Apple", kFoldNone), u"Apple");
    EXPECT_EQ(FoldUtf8("ÜBUNG", kFoldCase), "übung");
    EXPECT_EQ(FoldUtf8("Apple", kFoldCase), "apple");
}

TEST(MatchFold, BadInputIsMendedOrCut)
{
    std::u16string lone = u"a";
    lone += char16_t(0xD800);
    lone += u"b";
    EXPECT_EQ(FoldText(lone, kFoldCase), u"a\uFFFDb");
    std::u16string longText(10000, u'Ä');
    std::u16string f = FoldText(longText, kFoldCase);
    EXPECT_EQ(f.size(), kMaxFoldInput);
    EXPECT_EQ(f[0], u'ä');
    // A surrogate pair at the cut is dropped whole.
    std::u16string pairs;
    for (int i = 0; i < 3000; ++i)
        pairs += u"\U0001D400";
    f = FoldText(pairs, kFoldNone);
    EXPECT_EQ(f.size() % 2, 0u);
    EXPECT_FALSE(FoldUtf8("\xC3\x28\xFF", kFoldCase).empty());
}

TEST(MatchFold, LevelNames)
{
    struct { const char* szList; int nLevels; } cases[] = {
        {"case,width,kana,accents", kFoldAll}, {"case", kFoldCase}, {"", 0}, {"none", 0},
        {"kana,,case", kFoldKana | kFoldCase}, {"case,umlaut", -1}, {"CASE", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFoldLevels(c.szList), c.nLevels) << c.szList;
    EXPECT_EQ(FoldLevelNames(kFoldDefault), "case,width,kana");
    EXPECT_EQ(FoldLevelNames(0), "");
}

}  // namespace

// Whether every spelling of a text that differs in the case of ASCII
// letters alone folds as the text does, checked against the fold of such a
// spelling; a combining mark after a letter may compose with one case and
// not the other when the levels normalise.
TEST(MatchFold, AsciiCaseVariantsFoldAlike)
{
    struct { const char16_t* text; const char16_t* variant; int nLevels; int bAlike; } cases[] = {
        {u"apple", u"APPLE", kFoldCase, 1},
        {u"Übung", u"ÜBUNG", kFoldDefault, 1},
        {u"\u017Ftar", u"\u017FTAR", kFoldDefault, 1},     // long s
        {u"e\u0301cole", u"E\u0301COLE", kFoldCase, 1},     // no normalising: letter by letter
        {u"w\u030A", u"W\u030A", kFoldDefault, 0},          // ẘ has no capital
        {u"e\u0301cole", u"E\u0301COLE", kFoldDefault, 0},
        {u"apple", u"APPLE", kFoldWidth, 0},                // case not folded
        {u"", u"", kFoldDefault, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldsAsciiCaseVariantsAlike(c.text, c.nLevels), c.bAlike) << (&c - cases);
        if (c.bAlike)
            EXPECT_EQ(FoldText(c.text, c.nLevels), FoldText(c.variant, c.nLevels)) << (&c - cases);
    }
    // Where it says 0 for normalising levels, the spellings may fold apart.
    EXPECT_NE(FoldText(u"w\u030A", kFoldDefault), FoldText(u"W\u030A", kFoldWidth));
}
