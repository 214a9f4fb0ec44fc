// CFormatDictdTest.cpp -- the entry page of a dictd database as the page
// builder writes the part's pieces: the body in a block that keeps its line
// layout, its text escaped, braced references as links that look the word
// up (the braces kept), a reference over a line end linked by its words.
#include "reader/CFormatDictd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "html/CEntryHtml.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace {

namespace fs = std::filesystem;

// A UTF-8 database of one entry "word" whose body is the whole data file.
fs::path WriteOneEntry(const fs::path& dir, const std::string& body)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::ofstream(dir / "t.dict", std::ios::binary) << body;
    EXPECT_LT(body.size(), 64u) << "one base-64 digit of length";
    std::ofstream(dir / "t.index", std::ios::binary) << "00-database-utf8\tA\tA\nword\tA\t" << kDigits[body.size() % 64]
                                                 << "\n";
    return dir / "t.index";
}

// The page (GetPage) of the entry "word".
uint32_t WordPage(CFormatDictd& part)
{
    CItemList list;
    EXPECT_EQ(part.WordSearch(u"word", kSearchExact, 10), 1);
    EXPECT_EQ(part.DeliverHits(&list), 1);
    return CFormatDictd::HostPage(list, 0);
}

TEST(CFormatDictdTest, BracedReferencesBecomeLinks)
{
    struct Case { const char* szName; const char* szBody; const char* szHtml; };
    const Case kCases[] = {
        {"plain text", "a & b <c>", "a &amp; b &lt;c&gt;"},
        {"a reference", "see {moor hen}.", "see {<a href=\"#moor%20hen\">moor hen</a>}."},
        {"over a line end", "{Ionornis\n   Martinica}",
         "{<a href=\"#Ionornis%20Martinica\">Ionornis<br>   Martinica</a>}"},
        {"unclosed brace", "x { y", "x { y"},
        {"empty braces", "{}", "{}"},
        {"nested braces stay text", "{a {b} c}", "{a {<a href=\"#b\">b</a>} c}"},
        {"line layout kept", "a\n  b\n", "a<br>  b<br>"},
        {"quotes and non-ASCII words", "\"{ö}\"", "&quot;{<a href=\"#%C3%B6\">ö</a>}&quot;"},
    };
    const std::string kOpen = "<div class=\"dictd\" style=\"white-space:pre-wrap\">";
    for (const Case& c : kCases) {
        qxtest::CTempDir dir;
        CFormatDictd part;
        ASSERT_EQ(part.Open(WriteOneEntry(dir.Path(), c.szBody)), 1) << c.szName;
        CEntryHtml page{4096};
        EXPECT_EQ(part.GetEntriesAt(WordPage(part), 0, page.Sink(), 4096), 1) << c.szName;
        EXPECT_EQ(Utf16ToUtf8(page.Text()), kOpen + c.szHtml + "</div>") << c.szName;
    }
}

// The entry at an address is shown even when it is longer than the page:
// cut there, never inside a character.
TEST(CFormatDictdTest, AnEntryAtAnAddressIsCutToThePage)
{
    qxtest::CTempDir dir;
    CFormatDictd part;
    ASSERT_EQ(part.Open(WriteOneEntry(dir.Path(), "a\xF0\x9F\x98\x80" "b")), 1);
    const uint32_t nPage = WordPage(part);
    const std::u16string kOpen = u"<div class=\"dictd\" style=\"white-space:pre-wrap\">";
    struct Case { const char* szName; size_t nCap; std::u16string text; };
    const Case kCases[] = {
        {"whole", 100, kOpen + u"a\U0001F600b</div>"},
        {"before the pair", kOpen.size() + 3, kOpen + u"a"},
        {"after the pair", kOpen.size() + 4, kOpen + u"a\U0001F600"},
    };
    for (const Case& c : kCases) {
        CEntryHtml page{c.nCap};
        part.GetEntriesAt(nPage, 0, page.Sink(), int(c.nCap));
        EXPECT_EQ(page.Text(), c.text) << c.szName;
    }
    CEntryHtml page{100};
    EXPECT_EQ(part.GetEntriesAt(3, 0, page.Sink(), 100), 0) << "no such entry";
    EXPECT_EQ(part.GetEntriesAt(0, 0, page.Sink(), 100), 0);
}

}  // namespace
