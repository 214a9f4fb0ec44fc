// UserDictTextTest.cpp -- the text helpers of the user dictionary store:
// cuts that keep surrogate pairs whole, reversal by character, LIKE
// escaping and keyword splitting.
#include <gtest/gtest.h>

#include "userdict/UserDictText.h"

namespace {

TEST(UserDictTextTest, CutsNeverSplitASurrogatePair)
{
    const std::u16string s = u"ab\U00020BB7c";   // a, b, a pair, c
    EXPECT_EQ(HeadUnits(s, 2), u"ab");
    EXPECT_EQ(HeadUnits(s, 3), u"ab");            // would end in half the pair
    EXPECT_EQ(HeadUnits(s, 4), u"ab\U00020BB7");
    char16_t buf[4];
    CopyOut(buf, 4, s);                            // room for 3 units
    EXPECT_EQ(std::u16string(buf), u"ab");
    CopyOut(buf, 1, s);
    EXPECT_EQ(buf[0], 0);
}

TEST(UserDictTextTest, ReversesByCharacter)
{
    EXPECT_EQ(ReverseChars(u"apple"), u"elppa");
    EXPECT_EQ(ReverseChars(u"a\U00020BB7b"), u"b\U00020BB7a");
    EXPECT_EQ(ReverseChars(u""), u"");
}

TEST(UserDictTextTest, LikeEscapeLeavesNoWildcards)
{
    EXPECT_EQ(LikeEscape(u"100%"), u"100\\%");
    EXPECT_EQ(LikeEscape(u"a_b"), u"a\\_b");
    EXPECT_EQ(LikeEscape(u"c:\\x"), u"c:\\\\x");
    EXPECT_EQ(LikeEscape(u"O'Brien"), u"O'Brien");
}

TEST(UserDictTextTest, SplitsKeywordsAtSeparators)
{
    const std::vector<std::u16string_view> parts = SplitKeywords(u"the quick-brown fox");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[1], u"quick");
    EXPECT_EQ(parts[2], u"brown");
    EXPECT_TRUE(SplitKeywords(u" /|-,.?;:!()<>{}[]+*").empty());
    EXPECT_EQ(SplitKeywords(u"(a)[b]").size(), 2u);
    EXPECT_TRUE(IsStopWord(u"THE"));
    EXPECT_TRUE(IsStopWord(u"A"));
    EXPECT_FALSE(IsStopWord(u"then"));
}

}  // namespace
