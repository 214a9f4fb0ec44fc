// DictProtocolTest.cpp -- command words, quoting, text bodies and database
// names of the DICT server.
#include "cli/DictProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text rules of the DICT server are checked as plain functions, without a socket: splitting a
// command into words, quoting a word, framing a text body and naming databases. Most tests walk a
// table of named cases, and the name is printed on failure. Quoting and splitting are also run one
// after the other, since a quoted word must split back into itself.
TEST(DictProtocolTest, SplitsCommandWords)
{
    struct Case
    {
        const char* szName;
        std::string line;
        bool bOk;
        std::vector<std::string> words;
    };
    // Quotes can open and close inside a word without ending it: 'it''s' is two quoted parts that
    // join to its, not an escaped quote. An empty pair of quotes still yields a word, while an
    // empty line yields none and is no error.
    const Case kCases[] = {
        {"plain words", "DEFINE db word", true, {"DEFINE", "db", "word"}},
        {"tabs and runs of blanks", "  MATCH\t db  prefix\tab ", true, {"MATCH", "db", "prefix", "ab"}},
        {"double quotes keep blanks", "DEFINE * \"two words\"", true, {"DEFINE", "*", "two words"}},
        {"single quotes", "DEFINE ! 'it''s'", true, {"DEFINE", "!", "its"}},
        {"other quote inside quotes", "DEFINE db \"it's\"", true, {"DEFINE", "db", "it's"}},
        {"backslash escapes a quote", "DEFINE db \"say \\\"hi\\\"\"", true, {"DEFINE", "db", "say \"hi\""}},
        {"backslash outside quotes", "DEFINE db a\\ b", true, {"DEFINE", "db", "a b"}},
        {"quoted empty word", "DEFINE db \"\"", true, {"DEFINE", "db", ""}},
        {"quoted and plain parts join", "DEFINE db ab\"c d\"e", true, {"DEFINE", "db", "abc de"}},
        {"unterminated quote", "DEFINE db \"word", false, {}},
        {"backslash at the end", "DEFINE db word\\", false, {}},
        {"empty line", "", true, {}},
        {"UTF-8 passes through", "DEFINE db \xC3\xA9t\xC3\xA9", true, {"DEFINE", "db", "\xC3\xA9t\xC3\xA9"}},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> words;
        EXPECT_EQ(SplitDictCommand(c.line, words), c.bOk) << c.szName;
        // After a failed split the content of words is left open, so it is not compared.
        if (c.bOk) {
            EXPECT_EQ(words, c.words) << c.szName;
        }
    }
}

TEST(DictProtocolTest, QuotesWordsForStatusLines)
{
    EXPECT_EQ(DictQuote("word"), "\"word\"");
    EXPECT_EQ(DictQuote("say \"hi\" \\ there"), "\"say \\\"hi\\\" \\\\ there\"");
    // CR and LF each turn into a blank, hence two blanks here; a raw line end would break the
    // status line in two.
    EXPECT_EQ(DictQuote("two\r\nlines"), "\"two  lines\"");
    std::vector<std::string> words;
    ASSERT_TRUE(SplitDictCommand("X " + DictQuote("a \"b\" \\c"), words));
    // This must stop the test on a mismatch, because words[1] is read next. Index 0 holds the X.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], "a \"b\" \\c");
}

TEST(DictProtocolTest, TextBodiesAreDotStuffed)
{
    struct Case
    {
        const char* szName;
        std::string text;
        std::string body;
    };
    // Only a dot at the start of a line is doubled: "..y" becomes "...y", while "z." stays.
    // Otherwise a line holding a single dot would end the body early.
    const Case kCases[] = {
        {"empty text", "", ".\r\n"},
        {"one line", "abc", "abc\r\n.\r\n"},
        {"final line end not doubled", "abc\n", "abc\r\n.\r\n"},
        {"line ends normalised", "a\r\nb\rc\nd", "a\r\nb\r\nc\r\nd\r\n.\r\n"},
        {"leading dot doubled", ".x\n..y\nz.", "..x\r\n...y\r\nz.\r\n.\r\n"},
        {"a lone dot line", "a\n.\nb", "a\r\n..\r\nb\r\n.\r\n"},
        {"blank lines kept", "a\n\nb", "a\r\n\r\nb\r\n.\r\n"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DictTextBody(c.text), c.body) << c.szName;
}

TEST(DictProtocolTest, DatabaseNamesAreValidAndUnique)
{
    struct Case
    {
        const char* szName;
        std::vector<std::string> shortNames;
        std::vector<std::string> fallbacks;
        std::vector<std::string> names;
    };
    // Names are compared without regard to case. In the duplicates case the first book takes WORDS
    // from its fallback, the second would be words and becomes words-2, and the third, with words
    // as its short name, becomes words-3.
    const Case kCases[] = {
        {"short names used", {"wn", "gcide"}, {"A", "B"}, {"wn", "gcide"}},
        {"invalid short name falls back", {"my dict", ""}, {"ANIMALS", "COLORS"}, {"ANIMALS", "COLORS"}},
        {"fallback reduced", {""}, {"latin francais (v2)"}, {"latin_francais_v2"}},
        {"nothing left", {""}, {"\xE8\xBE\x9E\xE6\x9B\xB8"}, {"db"}},
        {"duplicates numbered", {"", "", "words"}, {"WORDS", "words", "X"}, {"WORDS", "words-2", "words-3"}},
        {"star and bang are not names", {"*", "!"}, {"a", "b"}, {"a", "b"}},
        {"leading dot or dash dropped", {".hidden"}, {"-x-"}, {"x-"}},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> names = MakeDictDatabaseNames(c.shortNames, c.fallbacks);
        EXPECT_EQ(names, c.names) << c.szName;
        // The server's own name check must accept each result, including the numbered names and
        // the last resort db.
        for (const std::string& n : names)
            EXPECT_TRUE(IsDictDatabaseName(n)) << c.szName << ": " << n;
    }
}

}  // namespace
