// CDictionaryTextTest.cpp -- entry text of the engine object: HTML of a book
// entry at an address, walking a book entry by entry forwards and back, raw
// tagged text, addresses that hold no text, and the Wikipedia option; over
// books built here and the real EPWING books (plain and EBZip copies must
// read alike).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interface/CDictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

std::u16string Str(const char16_t* p) { return p ? std::u16string(p) : std::u16string(); }

// Visible text of an HTML fragment: tags dropped, entities left as they are.
std::u16string Visible(const std::u16string& html)
{
    std::u16string out;
    bool bTag = false;
    for (char16_t c : html) {
        if (c == u'<')
            bTag = true;
        else if (c == u'>')
            bTag = false;
        else if (!bTag)
            out += c;
    }
    return out;
}

// Full-width form of an ASCII text, as the book builder writes it.
std::u16string Wide(const std::string& s)
{
    std::u16string out;
    for (char c : s)
        out += c == ' ' ? char16_t(0x3000) : char16_t(0xFF00 + (c - 0x20));
    return out;
}

struct Entry
{
    std::string head;
    std::string body;
};

std::vector<uint8_t> TextArea(const std::vector<Entry>& entries)
{
    qxtest::CTextBytes t;
    t.Esc(0x02);
    for (const Entry& e : entries) {
        t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(e.head).Esc(0x61).Esc(0x0A);
        t.Ascii(e.body).Esc(0x0A);
    }
    t.Esc(0x03);
    return t.Data();
}

const std::vector<Entry> kEntries = {
    {"CAT", "A small animal that purrs"},
    {"DOG", "An animal that barks"},
    {"OWL", "A bird awake at night"},
};

class CDictionaryTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& sb = book.AddSubbook("ANIMALS", "Animals");
        nTextPage = sb.Text().AddArea(0x00, TextArea(kEntries));
        nIndexPage = sb.Text().AddArea(0x91, std::vector<uint8_t>(2048, 0));
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        e.InitializeDictionary();
        e.SetDataPath(data.Path().u16string().c_str());
        e.SetDictionaryPath(books.Path().u16string().c_str());
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
    }
    void TearDown() override { e.FinalizeDictionary(); }

    qxtest::CTempDir data, books;
    CDictionary e;
    uint32_t nTextPage = 0;
    uint32_t nIndexPage = 0;
};

TEST_F(CDictionaryTextTest, WalksTheBookForwardAndBack)
{
    int len = -1;
    std::u16string first = Str(e.GetTextByAddr(0, nTextPage, 0, &len));
    EXPECT_EQ(len, int(first.size()));
    ASSERT_NE(Visible(first).find(Wide(kEntries[0].body)), std::u16string::npos) << Visible(first).size();
    EXPECT_EQ(Visible(first).find(Wide(kEntries[1].head)), std::u16string::npos)
        << "the text stops at the end of the entry";
    for (size_t i = 1; i < kEntries.size(); ++i) {
        std::u16string t = Visible(Str(e.GetNextText(&len)));
        EXPECT_NE(t.find(Wide(kEntries[i].head)), std::u16string::npos) << i;
        EXPECT_NE(t.find(Wide(kEntries[i].body)), std::u16string::npos) << i;
        EXPECT_EQ(e.GetPage(), nTextPage) << i;
        EXPECT_GT(e.GetOffs(), 0) << i;
    }
    // Past the last entry only the end of the text is left, then nothing.
    std::u16string end = Visible(Str(e.GetNextText(&len)));
    for (const Entry& x : kEntries)
        EXPECT_EQ(end.find(Wide(x.head)), std::u16string::npos) << x.head;
    const unsigned nEndOffs = unsigned(e.GetOffs());
    EXPECT_TRUE(Str(e.GetNextText(&len)).empty());
    EXPECT_EQ(len, 0);
    EXPECT_EQ(unsigned(e.GetOffs()), nEndOffs) << "the position stays at the end";
    for (size_t i = kEntries.size(); i-- > 0;) {
        std::u16string t = Visible(Str(e.GetPrevText(&len)));
        EXPECT_NE(t.find(Wide(kEntries[i].head)), std::u16string::npos) << i;
        EXPECT_NE(t.find(Wide(kEntries[i].body)), std::u16string::npos) << i;
    }
}

TEST_F(CDictionaryTextTest, TextAtTheCurrentAddress)
{
    int len = -1;
    std::u16string byAddr = Str(e.GetTextByAddr(0, nTextPage, 0, &len));
    std::u16string again = Str(e.GetText(&len));
    EXPECT_EQ(again, byAddr);
    EXPECT_EQ(len, int(again.size()));
    e.SetContinuousMode(1);
    std::u16string cont = Visible(Str(e.GetText(&len)));
    EXPECT_NE(cont.find(Wide(kEntries[2].body)), std::u16string::npos)
        << "continuous mode reads on past the end of the entry";
}

TEST_F(CDictionaryTextTest, RawTaggedText)
{
    int len = -1;
    std::u16string raw = Str(e.GetRawTextByAddr(0, int(nTextPage), 0, &len));
    EXPECT_GT(len, 0);
    EXPECT_NE(raw.find(u'<'), std::u16string::npos) << "tags are kept";
    EXPECT_NE(raw.find(Wide(kEntries[0].body)), std::u16string::npos);
}

TEST_F(CDictionaryTextTest, AddressesWithoutText)
{
    struct Case
    {
        const char* szName;
        int nDict;
        uint32_t nPage;
        int nOffs;
    };
    const Case kCases[] = {
        {"word index area", 0, 0, 0},
        {"page past the end of the file", 0, 4000, 0},
        {"dictionary out of range", 5, 0, 0},
        {"negative dictionary", -1, 0, 0},
    };
    for (Case c : kCases) {
        if (c.nPage == 0 && c.nDict == 0)
            c.nPage = nIndexPage;
        int len = -1;
        EXPECT_TRUE(Str(e.GetTextByAddr(c.nDict, c.nPage, c.nOffs, &len)).empty()) << c.szName;
        EXPECT_EQ(len, 0) << c.szName;
        EXPECT_EQ(e.GetCurrentDictionaryNumber(), 0) << c.szName;
    }
}

// The first page of the text area (id 0x00) of a book's text file, from its
// index table: page 1, entries of 16 bytes after a 16-byte header, the first
// page as 4 bytes big-endian at entry offset 2.
uint32_t TextAreaPage(const fs::path& honmon)
{
    std::vector<uint8_t> b = qxtest::ReadFileBytes(honmon);
    if (b.size() < 2048)
        return 0;
    int n = (b[0] << 8) | b[1];
    for (int i = 0; i < n && 16 + 16 * i + 16 <= 2048; ++i) {
        const uint8_t* p = &b[16 + 16 * i];
        if (p[0] == 0x00)
            return (uint32_t(p[2]) << 24) | (uint32_t(p[3]) << 16) | (uint32_t(p[4]) << 8) | p[5];
    }
    return 0;
}

TEST(CDictionaryRealText, PlainAndEbzipBooksReadAlike)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    QX_REQUIRE_FIXTURE("epwing/ebzip/test/DATA/HONMON.ebz");
    qxtest::CTempDir data, books;
    books.CopyIn(qxtest::FixturePath("epwing/basic"));
    books.CopyIn(qxtest::FixturePath("epwing/ebzip"));
    CDictionary e;
    e.InitializeDictionary();
    e.SetDataPath(data.Path().u16string().c_str());
    e.SetDictionaryPath(books.Path().u16string().c_str());
    ASSERT_EQ(e.SelectGroup(u"real.grp", true), 4);

    // Every entry of each subbook, walked from the start of its text area.
    std::vector<std::vector<std::u16string>> walks(4);
    std::vector<std::u16string> dirs(4);
    for (int i = 0; i < 4; ++i) {
        char16_t dir[CDictionary::kNameCap + 1] = {};
        dirs[i] = e.GetDirName(i, dir);
        uint32_t nPage = TextAreaPage(qxtest::FixturePath("epwing/basic/" +
                                                          fs::path(dirs[i]).string() + "/DATA/HONMON"));
        ASSERT_GT(nPage, 0u) << i;
        int len = 0;
        std::u16string t = Str(e.GetTextByAddr(i, nPage, 0, &len));
        for (int n = 0; !t.empty() && n < 1000; ++n) {
            walks[i].push_back(t);
            t = Str(e.GetNextText(&len));
        }
        EXPECT_GT(walks[i].size(), 1u) << i;
        EXPECT_LT(walks[i].size(), 1000u) << "the walk ends at the end of the text area";
        EXPECT_FALSE(Visible(walks[i][0]).empty()) << i;
        // Back from the end: the entries come again in reverse order.
        for (size_t k = walks[i].size() - 1; k-- > 0;)
            EXPECT_EQ(Visible(Str(e.GetPrevText(&len))), Visible(walks[i][k])) << i << " " << k;
        // Before the first entry there is nothing (the start of the text may
        // be reached once more from the first entry's phrase start).
        int nExtra = 0;
        for (std::u16string t = Str(e.GetPrevText(&len)); !t.empty() && nExtra < 3;
             t = Str(e.GetPrevText(&len)), ++nExtra)
            EXPECT_EQ(Visible(t), Visible(walks[i][0])) << i;
        EXPECT_LT(nExtra, 2) << i;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (dirs[i] == dirs[j]) {
                // Links carry the dictionary number, the rest must agree.
                ASSERT_EQ(walks[i].size(), walks[j].size()) << i << " " << j;
                for (size_t k = 0; k < walks[i].size(); ++k)
                    EXPECT_EQ(Visible(walks[i][k]), Visible(walks[j][k])) << i << " " << j << " " << k;
            }
    e.FinalizeDictionary();
}

}  // namespace

namespace {

// Random bytes as the text of a book: every text method gives some text or
// none, and a walk entry by entry ends.
TEST(CDictionaryGarbageText, WalkEnds)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        qxtest::CTempDir data, books;
        std::vector<uint8_t> bytes(3 * 2048);
        uint32_t x = seed * 2654435761u;
        for (uint8_t& b : bytes) {
            x = x * 1664525u + 1013904223u;
            b = uint8_t(x >> 24);
            if ((x & 0x700) == 0)
                b = 0x1F;   // plenty of escape codes
        }
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        uint32_t nText = book.AddSubbook("G", "Garbage").Text().AddArea(0x00, bytes);
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        CDictionary e;
        e.InitializeDictionary();
        e.SetDataPath(data.Path().u16string().c_str());
        e.SetDictionaryPath(books.Path().u16string().c_str());
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
        int len = 0;
        e.GetTextByAddr(0, nText, 0, &len);
        e.GetRawTextByAddr(0, int(nText), 7, &len);
        int nSteps = 0;
        for (std::u16string t = Str(e.GetTextByAddr(0, nText, 0, &len)); !t.empty() && nSteps < 5000;
             t = Str(e.GetNextText(&len)))
            ++nSteps;
        EXPECT_LT(nSteps, 5000) << seed;
        for (int i = 0; i < 50; ++i)
            e.GetPrevText(&len);
        e.FinalizeDictionary();
    }
}

}  // namespace

namespace {

// The Wikipedia option of the engine: a bracket of a book named WIKIP opens
// a table only with it on.
TEST(CDictionaryPageOptions, WikipediaOptionDrawsTheBookTables)
{
    qxtest::CTempDir data, books;
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("WIKIP", "Wiki book");
    // 【A|B】: JIS 0x215A and 0x215B are the brackets.
    const uint32_t nPage = sb.Text().AddArea(
        0x00, qxtest::CTextBytes().Esc(0x02).Jis(0x215A).Ascii("A|B").Jis(0x215B).Esc(0x03).Data());
    ASSERT_TRUE(book.Write(books.Path() / "w"));
    CDictionary e;
    e.InitializeDictionary();
    e.SetDataPath(data.Path().u16string().c_str());
    e.SetDictionaryPath(books.Path().u16string().c_str());
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
    for (int bWikipedia : {0, 1, 0}) {
        SCOPED_TRACE(bWikipedia);
        e.SetWikipedia(bWikipedia);
        int len = 0;
        const char16_t* p = e.GetTextByAddr(0, nPage, 0, &len);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::u16string(p).find(u"<table>") != std::u16string::npos, bWikipedia == 1)
            << std::string(p, p + len);
    }
    e.FinalizeDictionary();
}

}  // namespace
