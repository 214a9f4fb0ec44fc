// CHighlighterTest.cpp -- the words a query is split into for highlighting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/CHighlighter.h"

namespace {

// Pairs a query with the words SetQuery must cut from it. The same words are what Mark then wraps
// in a span, in place, in the page buffer it is given.
struct QueryCase
{
    const char* szName;
    std::u16string query;
    std::vector<std::u16string> words;
};

const QueryCase kQueries[] = {
    {"one word", u"apple", {u"apple"}},
    {"blanks trimmed", u"  apple  ", {u"apple"}},
    {"and, or, not", u"a & b | c ^ d", {u"a", u"b", u"c", u"d"}},
    {"quoted operator is text", u"apple & \"tom & jerry\"", {u"apple", u"tom & jerry"}},
    {"unclosed quote runs to the end", u"\"a & b", {u"a & b"}},
    {"backward marker", u"*ology", {u"ology"}},
    {"keyword markers", u"*ology*", {u"ology"}},
    {"exact marker", u"test/", {u"test"}},
    {"cross marker", u"+abc", {u"abc"}},
    {"at marker", u"@abc", {u"abc"}},
    {"inner wildcard", u"ab*cd", {u"ab", u"cd"}},
    {"only the first inner wildcard splits", u"ab*cd*ef", {u"ab", u"cd*ef"}},
    {"empty words between operators", u"a&&b", {u"a", u"", u"b"}},
    {"at most sixteen words", u"a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q&r&s&t",
     {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l", u"m", u"n", u"o", u"p"}},
    {"long word cut", std::u16string(300, u'x'), {std::u16string(255, u'x')}},
};

TEST(CHighlighter, QueryWords)
{
    // One highlighter takes all the queries in turn, so a word left over from an earlier query
    // would show up as a wrong count or text.
    CHighlighter h;
    for (const QueryCase& c : kQueries) {
        // Stops the test on a wrong count, since the loop below relies on it for its indexes.
        ASSERT_EQ(h.SetQuery(c.query.c_str()), c.words.size()) << c.szName;
        for (size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(h.GetWord(i), c.words[i]) << c.szName << " word " << i;
    }
    // A null query clears the words, and GetWord past the end gives an empty text.
    EXPECT_EQ(h.SetQuery(nullptr), 0u);
    EXPECT_EQ(h.GetWord(0), u"");
}

// Many matches in a long page: every one marked while room lasts, the page
// otherwise unchanged.
TEST(CHighlighter, ManyMatches)
{
    CHighlighter h;
    h.SetQuery(u"a");
    const size_t nWords = 2000;
    std::u16string page;
    for (size_t i = 0; i < nWords; ++i)
        page += u"a ";
    // Room for 4000 units of page, 25 more for each of the 2000 matches, and one spare unit:
    // 54001.
    std::vector<char16_t> buf(page.size() + nWords * CHighlighter::kSpanUnits + 1);
    std::copy(page.begin(), page.end(), buf.begin());
    size_t n = h.Mark(buf.data(), page.size(), buf.size());
    EXPECT_EQ(n, page.size() + nWords * CHighlighter::kSpanUnits);
    std::u16string marked(buf.data(), n);
    // A marked word with its blank is 27 units long, so the last one has to start 27 units before
    // the end.
    EXPECT_EQ(marked.rfind(u"<span class=\"key\">a</span> "), n - 27);
    // One unit less: the last match stays unmarked.
    std::copy(page.begin(), page.end(), buf.begin());
    // The page is copied in again because Mark changed the buffer. With 54000 units the last span
    // would use up the spare unit, so 1999 matches are marked and 53975 units returned.
    n = h.Mark(buf.data(), page.size(), buf.size() - 1);
    EXPECT_EQ(n, page.size() + (nWords - 1) * CHighlighter::kSpanUnits);
}

}  // namespace
