// CSearchWordListTest.cpp -- query words: operators, quotes, wildcards,
// method markers and the 8-bit forms, in book and single-word mode.
#include "search/CSearchWordList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/SharedTypes.h"
#include "text/JCode.h"

namespace {

// The expected form of one QUERY_WORD. The operator is the one that joins the word to those before
// it; the first word has none and is listed with '|'.
struct Word
{
    char op;
    int method;
    std::u16string text;
    // Because empty means computed, a row cannot ask for an empty text8 when its text is not
    // empty.
    std::string text8;   // empty: the Shift_JIS of text
};

// The flags stand here in the order single, unaccented, the reverse of the constructor's order.
struct Case
{
    const char* szName;
    std::u16string query;
    int bSingle;
    int bUnaccented;
    std::vector<Word> words;
};

// CSearchTest uses the same 9 as a method out of range, so it cannot be mistaken for one that a
// marker has set.
constexpr int D = 9;   // default method handed to the list, so markers show

// Two bytes to a character are the most Shift_JIS needs, and one more is for the terminator; the
// string is then cut to the length returned. For a letter without a Shift_JIS code the expectation
// is whatever _wcstombs makes of it.
std::string Sjis(const std::u16string& s)
{
    std::string out(s.size() * 2 + 1, '\0');
    out.resize(size_t(_wcstombs(out.data(), s.c_str(), int(s.size()))));
    return out;
}

// Blanks decide some rows: "a &" gives one word, but "a & " gives a second, empty one. An inner
// star makes two words joined by '&', so "x | ab*cd ^ y" becomes x, forward ab, backward cd and
// NOT y, with the operator before the split word going to its first half. In book mode the text
// keeps its accents and only text8 is folded; single-word mode folds the text itself, and only
// when asked.
const Case kCases[] = {
    {"one word", u"apple", 0, 0, {{'|', D, u"apple", ""}}},
    {"quotes keep the operator inside", u"apple & \"tom & jerry\"", 0, 0,
     {{'|', D, u"apple", ""}, {'&', D, u"tom & jerry", ""}}},
    {"quoted operator alone", u"\"a &\"", 0, 0, {{'|', D, u"a &", ""}}},
    {"unclosed quote takes the rest", u"x ^ \"a | b", 0, 0, {{'|', D, u"x", ""}, {'^', D, u"a | b", ""}}},
    {"or and not", u"a | b ^ c", 0, 0, {{'|', D, u"a", ""}, {'|', D, u"b", ""}, {'^', D, u"c", ""}}},
    {"blanks trimmed, ideographic too", u"\u3000 a  &\tb ", 0, 0, {{'|', D, u"a", ""}, {'&', D, u"b", ""}}},
    {"trailing operator adds no word", u"a &", 0, 0, {{'|', D, u"a", ""}}},
    {"trailing operator and blank give an empty word", u"a & ", 0, 0, {{'|', D, u"a", ""}, {'&', D, u"", ""}}},
    {"leading operator: empty first word", u"& b", 0, 0, {{'|', D, u"", ""}, {'&', D, u"b", ""}}},
    {"backward marker", u"*ology", 0, 0, {{'|', kSearchBackward, u"ology", ""}}},
    {"keyword by two stars", u"*ology*", 0, 0, {{'|', kSearchKeyword, u"ology", ""}}},
    {"exact marker", u"test/", 0, 0, {{'|', kSearchExact, u"test", ""}}},
    {"cross marker", u"+abc", 0, 0, {{'|', kSearchCross, u"abc", ""}}},
    {"keyword marker", u"@abc", 0, 0, {{'|', kSearchKeyword, u"abc", ""}}},
    {"forward marker", u"abc*", 0, 0, {{'|', kSearchForward, u"abc", ""}}},
    {"keyword marker with final slash", u"@abc/", 0, 0, {{'|', kSearchKeyword, u"abc", ""}}},
    {"a lone star is empty", u"*", 0, 0, {{'|', kSearchKeyword, u"", ""}}},
    {"inner wildcard splits", u"ab*cd", 0, 0,
     {{'|', kSearchForward, u"ab", ""}, {'&', kSearchBackward, u"cd", ""}}},
    {"only the first inner wildcard splits", u"a*b*c", 0, 0,
     {{'|', kSearchForward, u"a", ""}, {'&', kSearchBackward, u"b*c", ""}}},
    {"inner wildcard of a later word", u"x | ab*cd ^ y", 0, 0,
     {{'|', D, u"x", ""}, {'|', kSearchForward, u"ab", ""}, {'&', kSearchBackward, u"cd", ""}, {'^', D, u"y", ""}}},
    {"accents folded in text8 only", u"Müller", 0, 0, {{'|', D, u"Müller", "Muller"}}},
    {"ligatures and sharp s spelled out", u"Œuvre ß ǅ", 0, 0, {{'|', D, u"Œuvre ß ǅ", "OEuvre ss Dz"}}},
    {"letters without an entry keep their code or vanish", u"aþb", 0, 0, {{'|', D, u"aþb", "ab"}}},
    {"kana as Shift_JIS", u"かな*", 0, 0, {{'|', kSearchForward, u"かな", "\x82\xa9\x82\xc8"}}},
    {"single word keeps operators", u"a & b", 1, 0, {{'|', D, u"a & b", ""}}},
    {"single word keeps markers", u"*ab/", 1, 0, {{'|', D, u"*ab/", ""}}},
    {"single word unaccented folds the text", u"Müller", 1, 1, {{'|', D, u"Muller", ""}}},
    {"single word without unaccented keeps it", u"Müller", 1, 0, {{'|', D, u"Müller", ""}}},
    {"single word folding may lengthen", u"Straße", 1, 1, {{'|', D, u"Strasse", ""}}},
    {"empty single word", u"", 1, 0, {{'|', D, u"", ""}}},
    {"empty book query", u"", 0, 0, {}},
};

TEST(CSearchWordListTest, SplitsQueries)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // Unaccented comes before single in this call. Both are plain ints, so swapping them would
        // compile and only show up as wrong words.
        CSearchWordList list(c.query.c_str(), 1, c.bUnaccented, c.bSingle, D);
        // Fatal, because the loop takes its index from the list and would otherwise read past the
        // expected words.
        ASSERT_EQ(list.GetCount(), int(c.words.size()));
        for (int i = 0; i < list.GetCount(); ++i) {
            SCOPED_TRACE(i);
            const QUERY_WORD* w = list.GetWord(i);
            const Word& e = c.words[size_t(i)];
            EXPECT_EQ(w->op, e.op);
            EXPECT_EQ(w->method, e.method);
            EXPECT_EQ(w->text, e.text);
            EXPECT_EQ(w->text8, e.text8.empty() ? Sjis(e.text) : e.text8);
        }
        EXPECT_EQ(list.GetWord(list.GetCount()), nullptr);
        EXPECT_EQ(list.GetWord(-1), nullptr);
    }
}

// Builds "wa & wb" and so on up to wt, twenty words. Index 15 is 'a' + 15, which is wp, so the
// first sixteen are kept in order and the rest dropped.
TEST(CSearchWordListTest, SixteenWordsAtMost)
{
    std::u16string q;
    for (int i = 0; i < 20; ++i)
        q += (i ? u" & w" : u"w") + std::u16string(1, char16_t(u'a' + i));
    CSearchWordList list(q.c_str(), 1, 0, 0, 0);
    ASSERT_EQ(list.GetCount(), CSearchWordList::kMaxWords);
    EXPECT_EQ(list.GetWord(15)->text, u"wp");
    EXPECT_EQ(list.GetWord(15)->op, '&');
}

// The query already holds sixteen words, and splitting a*b would need a seventeenth. The word then
// stays whole, with its star in the text and the default method instead of forward.
TEST(CSearchWordListTest, FullListTakesNoWildcardSplit)
{
    std::u16string q = u"a*b";
    for (int i = 0; i < 15; ++i)
        q += u"|x";
    CSearchWordList list(q.c_str(), 1, 0, 0, kSearchExact);
    ASSERT_EQ(list.GetCount(), 16);
    EXPECT_EQ(list.GetWord(0)->text, u"a*b");
    EXPECT_EQ(list.GetWord(0)->method, kSearchExact);
}

// The cut comes before the folding: 300 letters become 255, and since ß turns into ss the result
// has 510 characters, twice the limit on the query. A null query gives an empty list, as an empty
// one does in book mode.
TEST(CSearchWordListTest, QueryCutAt255Characters)
{
    std::u16string q(300, u'ß');
    CSearchWordList book(q.c_str(), 1, 0, 0, 0);
    EXPECT_EQ(book.GetQuery().size(), 255u);
    EXPECT_EQ(book.GetWord(0)->text8, std::string(510, 's'));
    CSearchWordList single(q.c_str(), 1, 1, 1, 0);
    EXPECT_EQ(single.GetWord(0)->text, std::u16string(510, u's'));
    CSearchWordList none(nullptr, 1, 0, 0, 0);
    EXPECT_EQ(none.GetCount(), 0);
}

struct FoldCase { const char* szName; char16_t c; const char* szForm; };

TEST(CSearchWordListTest, FoldingTable)
{
    // The form keeps the case of each letter, so U+01C4 gives DZ while the mixed U+01C8 gives Lj.
    // The capital sharp s folds to a single S, although the small one gives ss in the rows above.
    const FoldCase kFold[] = {
        {"A grave", u'À', "A"}, {"c cedilla", u'ç', "c"}, {"L stroke", u'Ł', "L"},
        {"f hook", u'ƒ', "f"}, {"capital sharp s", u'ẞ', "S"}, {"AE", u'Æ', "AE"},
        {"ae", u'æ', "ae"}, {"IJ", u'Ĳ', "IJ"}, {"DZ caron", u'Ǆ', "DZ"}, {"Lj", u'ǈ', "Lj"},
        {"nj", u'ǌ', "nj"}, {"AE macron", u'Ǣ', "AE"}, {"AE acute", u'Ǽ', "AE"},
        {"superscript one", u'¹', "1"}, {"superscript three", u'³', "3"}, {"kra", u'ĸ', "k"},
        {"n apostrophe", u'ŉ', "n"}, {"long s", u'ſ', "s"}, {"hv", u'ƕ', "hv"}, {"OI", u'Ƣ', "OI"},
        {"YR", u'Ʀ', "YR"}, {"OU", u'Ȣ', "OU"}, {"db", u'ȸ', "db"}, {"qp", u'ȹ', "qp"},
        {"long s dot", u'ẛ', "s"}, {"LL", u'Ỻ', "LL"}, {"middle Welsh v", u'ỽ', "v"},
        {"y circumflex hook", u'ỹ', "y"}, {"z with stroke", u'ƶ', "z"},
    };
    for (const FoldCase& c : kFold) {
        SCOPED_TRACE(c.szName);
        ASSERT_NE(CSearchWordList::FoldLetter(c.c), nullptr);
        EXPECT_STREQ(CSearchWordList::FoldLetter(c.c), c.szForm);
    }
    // Null means that the table has no form for the character, which holds for plain letters,
    // digits and kana as well as for letters such as þ that have no simple base.
    const char16_t kKept[] = u"ªµºÞðþŊŋ×÷¼«ƆƏƐƷǝǮȜɅẟaZ0あ";
    for (const char16_t* p = kKept; *p; ++p)
        EXPECT_EQ(CSearchWordList::FoldLetter(*p), nullptr) << "U+" << std::hex << int(*p);
    // Counts over the 16-bit range to catch entries added or lost outside the samples above, so a
    // change to the table has to change the number too. The counter is an int because a char16_t
    // would wrap to 0 and never end the loop.
    int n = 0;
    for (int c = 0; c < 0x10000; ++c)
        n += CSearchWordList::FoldLetter(char16_t(c)) != nullptr;
    EXPECT_EQ(n, 610);
}

}  // namespace
