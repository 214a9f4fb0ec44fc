// CSuggestIndexTest.cpp -- "did you mean": typos of each edit kind, the
// ranking by distance and commonness, the short-word limit, folding.
#include "match/CSuggestIndex.h"

#include <string>

#include <gtest/gtest.h>

#include "match/CHunspellStems.h"
#include "match/MatchFold.h"

namespace {

// All words are added before the one call of Finish, and queries come after it. The word receive
// goes in twice, so that its count is 2; relieve and recipe are close neighbours that compete with
// it.
CSuggestIndex MakeIndex()
{
    CSuggestIndex index(kFoldDefault);
    for (const char16_t* w : {u"receive", u"relieve", u"receive", u"recipe", u"apple", u"apply",
                              u"Übung", u"cat", u"cart", u"international", u"internationalization"})
        index.Add(w);
    index.Finish();
    return index;
}

// Gives an empty string when there is no suggestion, so that a comparison fails instead of reading
// past an empty list.
std::u16string First(const CSuggestIndex& index, const std::u16string& q)
{
    auto s = index.Suggest(q);
    return s.empty() ? u"" : s[0].word;
}

TEST(CSuggestIndex, EveryEditKind)
{
    CSuggestIndex index = MakeIndex();
    // Distances are counted between folded forms: ÜBUNK is one edit from Übung, its K for the g,
    // as case costs nothing. The long words need two: internatoinalizatoin has two swapped pairs,
    // and xnternationa has a wrong first letter and lacks the last.
    struct { const char16_t* typo; const char16_t* word; int d; } cases[] = {
        {u"recieve", u"receive", 1},         // transposition
        {u"receve", u"receive", 1},          // deletion
        {u"receeive", u"receive", 1},        // insertion
        {u"recaive", u"receive", 1},         // substitution
        {u"apole", u"apple", 1},
        {u"ubung", u"Übung", 1},             // a folded letter still counts one edit
        {u"ÜBUNK", u"Übung", 1},
        {u"internatoinalizatoin", u"internationalization", 2},
        {u"xnternationa", u"international", 2},
    };
    for (const auto& c : cases) {
        auto s = index.Suggest(c.typo);
        ASSERT_FALSE(s.empty()) << std::string(c.typo, c.typo + std::char_traits<char16_t>::length(c.typo)).size();
        // The suggestion is spelled as it was added, so ubung brings back Übung with its capital.
        EXPECT_EQ(s[0].word, c.word);
        EXPECT_EQ(s[0].nDistance, c.d);
    }
}

TEST(CSuggestIndex, RankedByDistanceThenCount)
{
    CSuggestIndex index = MakeIndex();
    // One inserted e turns relive into relieve, while receive needs two edits, a c for the l and
    // another e, so it must come second.
    auto s = index.Suggest(u"relive");
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0].word, u"relieve");
    EXPECT_EQ(s[1].word, u"receive");
    // Same distance: the word added twice comes first.
    s = index.Suggest(u"rexeive");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0].word, u"receive");
    // The count is the number of times the word was added.
    EXPECT_EQ(s[0].nCount, 2u);
    // The second argument caps the number of suggestions.
    EXPECT_LE(index.Suggest(u"re", 1).size(), 1u);
}

// From the four letters of cxyt both cat and cart are two edits away, so neither may be offered,
// though longer typos are allowed two. The loop also accepts an empty list.
TEST(CSuggestIndex, ShortWordsAllowOneEdit)
{
    CSuggestIndex index = MakeIndex();
    EXPECT_EQ(First(index, u"cst"), u"cat");
    for (const SUGGESTION& s : index.Suggest(u"cxyt"))
        EXPECT_LE(s.nDistance, 1);
    EXPECT_TRUE(index.Suggest(u"zzzzzzz").empty());
    EXPECT_TRUE(index.Suggest(std::u16string(10000, u'a')).empty());
    EXPECT_TRUE(index.Suggest(u"").empty());
}

// Swapping two neighbours is one edit, but swapped letters cannot be edited again: ca to abc costs
// 3, where a swap followed by an insertion between the two letters would have made it 2.
TEST(CSuggestIndex, DistanceTable)
{
    struct { const char16_t* a; const char16_t* b; int d; } cases[] = {
        {u"", u"", 0}, {u"a", u"", 1}, {u"ab", u"ba", 1}, {u"abc", u"acb", 1},
        {u"kitten", u"sitting", 3}, {u"ca", u"abc", 3}, {u"abcdef", u"abcdef", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSuggestIndex::Distance(c.a, c.b, 5), c.d);
    // With a limit of 2 the result still has to be above the limit, so a caller can tell that the
    // pair is too far apart.
    EXPECT_EQ(CSuggestIndex::Distance(u"kitten", u"sitting", 2), 3);
}

// Needs the system's dictionaries: without the English one the test is skipped, and the German
// part runs only where that one is installed.
TEST(CHunspellStems, InstalledDictionariesGiveStems)
{
    CHunspellStems en("en_US");
    if (!en.IsAvailable())
        GTEST_SKIP() << "hunspell-en-us is not installed";
    auto stems = en.Stems(u"apples");
    EXPECT_NE(std::find(stems.begin(), stems.end(), u"apple"), stems.end());
    CHunspellStems de("de_DE");
    if (de.IsAvailable()) {
        stems = de.Stems(u"Häuser");
        EXPECT_NE(std::find(stems.begin(), stems.end(), u"Haus"), stems.end());
    }
    // An unknown language is no error: it is unavailable and gives no stems.
    CHunspellStems none("xx_XX");
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_TRUE(none.Stems(u"apples").empty());
    CHunspellStems path("../etc/passwd");
    EXPECT_FALSE(path.IsAvailable());
}

// Which dictionaries a word could be looked up in at all, decided without
// loading any: words of letters only, in the language's script.
TEST(CHunspellStems, MayBeWordOfScriptAndLetters)
{
    // An apostrophe, a hyphen or a combining accent may stand among letters, but '- is refused
    // because it holds no letter at all. One digit or space is enough to rule a word out.
    struct { const char* szLang; const char16_t* word; int b; } cases[] = {
        {"en_US", u"apples", 1},
        {"de_DE", u"Häuser", 1},
        {"en_US", u"don't", 1},
        {"en_US", u"e-mail", 1},
        {"en_US", u"cafe\u0301", 1},      // a combining accent
        {"en_US", u"123", 0},
        {"en_US", u"a1", 0},
        {"en_US", u"two words", 0},
        {"en_US", u"", 0},
        {"en_US", u"'-", 0},
        {"en_US", u"белл", 0},
        {"ru_RU", u"белл", 1},
        {"ru_RU", u"apple", 0},
        {"el_GR", u"λόγος", 1},
        {"sr_RS", u"белл", 1},             // written in both scripts
        {"sr_RS", u"apple", 1},
        {"en_US", u"食べる", 0},
        {"xx", u"apple", 1},               // an unknown language: Latin
    };
    // The message names the row by its position, which works because c is a reference into the
    // array and not a copy.
    for (const auto& c : cases)
        EXPECT_EQ(CHunspellStems::MayBeWordOf(c.szLang, c.word), c.b) << c.szLang << " case " << (&c - cases);
}

}  // namespace
