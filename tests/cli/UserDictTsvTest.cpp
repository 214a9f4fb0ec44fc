// UserDictTsvTest.cpp -- the TSV lines of user dictionary entries: escapes
// both ways, the checks on each field, and the keyword written empty when it
// is the headword.
#include <gtest/gtest.h>

#include <string>

#include "cli/UserDictTsv.h"

namespace {

TEST(UserDictTsvTest, LinesBothWays)
{
    struct Case
    {
        const char* szName;
        std::string line;
        TSV_ENTRY e;
    };
    const Case kCases[] = {
        {"plain", "a\tb\tc\td\te\tf\tg\t5", {"a", "b", "c", "d", "e", "f", "g", 5}},
        {"escapes", "t\\tab\tl\\nf\\rcr\t\\\\\t\t\t\t\t0", {"t\tab", "l\nf\rcr", "\\", "", "", "", "", 0}},
        {"negative level", "a\t\t\t\t\t\t\t-7", {"a", "", "", "", "", "", "", -7}},
    };
    for (const Case& c : kCases) {
        TSV_ENTRY e;
        EXPECT_EQ(ParseTsvLine(c.line, e), "") << c.szName;
        EXPECT_EQ(e.headword, c.e.headword) << c.szName;
        EXPECT_EQ(e.meaning, c.e.meaning) << c.szName;
        EXPECT_EQ(e.phonetic, c.e.phonetic) << c.szName;
        EXPECT_EQ(e.level, c.e.level) << c.szName;
        EXPECT_EQ(FormatTsvLine(e), c.line + "\n") << c.szName;
    }
}

TEST(UserDictTsvTest, RefusedLines)
{
    const char* kBad[] = {
        "",                                    // one field
        "a\t\t\t\t\t\t\t\t0",                  // nine fields
        "a\t\t\t\t\t\t\t+1",                   // sign
        "a\t\t\t\t\t\t\t-0",                   // negative zero
        "a\t\t\t\t\t\t\t1x",                   // not a number
        "a\t\t\t\t\t\t\t99999999999",          // out of range
        "a\\q\t\t\t\t\t\t\t0",                 // unknown escape
        "a\rb\t\t\t\t\t\t\t0",                  // bare CR (written \r)
    };
    for (const char* sz : kBad) {
        TSV_ENTRY e;
        e.headword = "kept";
        EXPECT_NE(ParseTsvLine(sz, e), "") << sz;
        EXPECT_EQ(e.headword, "kept") << "output left alone: " << sz;
    }
    TSV_ENTRY e;
    EXPECT_EQ(ParseTsvLine(std::string(255, 'h') + "\t\t\t\t\t\t\t0", e), "");
    // Accepted short forms: an empty level is 0; two fields are headword
    // and meaning.
    struct { const char* szLine; const char* szHeadword; const char* szMeaning; int nLevel; } kShort[] = {
        {"a\t\t\t\t\t\t\t", "a", "", 0},
        {"apple\ta fruit", "apple", "a fruit", 0},
        {"apple\ta\\nb", "apple", "a\nb", 0},
    };
    for (const auto& c : kShort) {
        TSV_ENTRY s;
        s.level = 7;
        EXPECT_EQ(ParseTsvLine(c.szLine, s), "") << c.szLine;
        EXPECT_EQ(s.headword, c.szHeadword) << c.szLine;
        EXPECT_EQ(s.meaning, c.szMeaning) << c.szLine;
        EXPECT_EQ(s.level, c.nLevel) << c.szLine;
    }
    EXPECT_NE(ParseTsvLine("apple\tfruit\tx", e), "") << "three fields";
    EXPECT_NE(ParseTsvLine(std::string(256, 'h') + "\t\t\t\t\t\t\t0", e), "");
}

TEST(UserDictTsvTest, KeywordOfTheHeadwordIsWrittenEmpty)
{
    TSV_ENTRY e{"word", "", "", "word", "", "", "", 0};
    EXPECT_EQ(FormatTsvLine(e), "word\t\t\t\t\t\t\t0\n");
    e.keyword = "other";
    EXPECT_EQ(FormatTsvLine(e), "word\t\t\tother\t\t\t\t0\n");
}

}  // namespace
