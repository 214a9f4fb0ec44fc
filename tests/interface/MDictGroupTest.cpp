// MDictGroupTest.cpp -- MDict dictionaries in a group, as a host reaches
// them through the public class: every real .mdx (copied with its .mdd to a
// temporary folder) beside a real EPWING book; exact search of every
// headword with the same text in every version, compression, encoding and
// scrambling; the @@@LINK redirect; resources written to files/NNN and
// referred to by file:// URL; titles, pages and texts at addresses; the
// description, the information dump and the search methods; searches of
// all dictionaries mixing the book and the MDict files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/CMDict.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

using Quillex::Dictionary;

constexpr size_t kFixtureEntries = 103;
constexpr int kBookSubbooks = 2;             // epwing/basic: test, chimei
constexpr const char* kReference = "en-de-v20-zlib.mdx";   // the one with a .mdd

std::string Narrow(const std::u16string& s) { return Utf16ToUtf8(s); }

// The part of an entry text after its headword ("<p></p>..."), which is
// what the text at an address shows.
std::u16string Body(const std::u16string& text)
{
    const size_t n = text.find(u"<p></p>");
    return n == std::u16string::npos ? text : text.substr(n);
}

// A group of the real EPWING book (dictionaries 0 and 1) and every real
// .mdx (from 2 on, in name order), all copied into a temporary folder.
class MDictGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(qxtest::FixturePath("mdict/en-de-v20-zlib.mdx")) ||
            !fs::exists(qxtest::FixturePath("epwing/basic/CATALOGS")))
            GTEST_SKIP() << "fixtures not available: " << qxtest::FixturePath("mdict");
        fs::create_directories(books.Path() / "mdict");
        for (const auto& e : fs::directory_iterator(qxtest::FixturePath("mdict")))
            fs::copy_file(e.path(), books.Path() / "mdict" / e.path().filename());
        books.CopyIn(qxtest::FixturePath("epwing/basic"));
        for (const auto& e : fs::directory_iterator(books.Path() / "mdict"))
            if (e.path().extension() == ".mdx")
                files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        ASSERT_GE(files.size(), 5u);

        d.InitializeDictionary();
        d.SetDataPath(data.Path().u16string());
        d.SelectGroup(u"g.grp", false);
        ASSERT_EQ(d.AddCatalog((books.Path() / "basic" / "CATALOGS").u16string()), 1);
        for (const std::string& f : files)
            ASSERT_EQ(d.AddCatalog((books.Path() / "mdict" / f).u16string()), 1) << f;
        ASSERT_EQ(d.GetDictionaryCount(), kBookSubbooks + int(files.size()));
        d.SetMaxHit(10000);
        d.SetHighlight(0);
    }
    void TearDown() override { d.FinalizeDictionary(); }

    int DictOf(const std::string& file) const
    {
        auto it = std::find(files.begin(), files.end(), file);
        return it == files.end() ? -1 : kBookSubbooks + int(it - files.begin());
    }
    fs::path ResourceFolder(int dictno) const
    {
        char sz[8];
        std::snprintf(sz, sizeof sz, "%03d", dictno);
        return data.Path() / "files" / sz;
    }
    // The entry text with this dictionary's resource URLs cut back to the
    // file names, so texts of different dictionaries compare.
    std::u16string Portable(std::u16string text, int dictno) const
    {
        const std::u16string url = u"file://" + (ResourceFolder(dictno) / "").u16string();
        for (size_t n; (n = text.find(url)) != std::u16string::npos;)
            text.erase(n, url.size());
        return text;
    }
    // Hit number of the first hit of dictno titled word after an exact
    // search of word in that dictionary alone; -1 when there is none.
    int FindExact(int dictno, const std::u16string& word)
    {
        d.SetSearchAllDict(0);
        d.SelectDictionary(dictno);
        d.SelectSearchMethod(2);
        const int n = d.SearchWord(word);
        for (int i = 0; i < n; ++i) {
            d.SelectItem(i);
            if (d.GetDictionaryNumber() == dictno && d.GetTitle() == word)
                return i;
        }
        return -1;
    }
    // Every headword of dictno: forward searches for each printable first
    // character (the match skips blanks, '-' and '.').
    std::set<std::u16string> Headwords(int dictno)
    {
        std::set<std::u16string> words;
        d.SetSearchAllDict(0);
        d.SelectDictionary(dictno);
        d.SelectSearchMethod(0);
        for (char16_t c = 0x21; c < 0x7F; ++c) {
            if (c == u'-' || c == u'.')
                continue;
            const int n = d.SearchWord(std::u16string(1, c));
            for (int i = 0; i < n; ++i) {
                d.SelectItem(i);
                words.insert(d.GetTitle());
            }
        }
        return words;
    }

    qxtest::CTempDir data;
    qxtest::CTempDir books;
    std::vector<std::string> files;
    Dictionary d;
};

TEST_F(MDictGroupTest, GroupListsEveryFileAsMDict)
{
    for (const std::string& f : files) {
        const int i = DictOf(f);
        EXPECT_EQ(d.GetEBType(i), 7) << f;
        EXPECT_EQ(Narrow(d.GetDictionaryName(i)), fs::path(f).stem().string()) << f;
    }
}

TEST_F(MDictGroupTest, GroupFileKeepsTheMDictEntries)
{
    d.SaveGroup(u"g.grp");
    Dictionary second;
    second.InitializeDictionary();
    second.SetDataPath(data.Path().u16string());
    ASSERT_EQ(second.SelectGroup(u"g.grp", false), d.GetDictionaryCount());
    for (const std::string& f : files) {
        const int i = DictOf(f);
        EXPECT_EQ(second.GetEBType(i), 7) << f;
        EXPECT_EQ(second.GetDictionaryName(i), d.GetDictionaryName(i)) << f;
        second.SelectDictionary(i);
        second.SelectSearchMethod(2);
        ASSERT_EQ(second.SearchWord(u"colour"), 1) << f;
        second.SelectItem(0);
        EXPECT_EQ(second.GetTitle(), u"colour") << f;
    }
    second.FinalizeDictionary();
}

TEST_F(MDictGroupTest, EveryHeadwordFoundWithTheSameTextInEveryFile)
{
    const int nRef = DictOf(kReference);
    const std::set<std::u16string> words = Headwords(nRef);
    ASSERT_EQ(words.size(), kFixtureEntries);
    std::map<std::u16string, std::u16string> reference;
    for (const std::u16string& w : words) {
        const int k = FindExact(nRef, w);
        ASSERT_GE(k, 0) << Narrow(w);
        d.SelectItem(k);
        reference[w] = Portable(d.GetText(), nRef);
        EXPECT_NE(reference[w].find(u"<span class=\"head\">"), std::u16string::npos) << Narrow(w);
    }
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const int i = DictOf(f);
        EXPECT_EQ(Headwords(i), words);
        for (const std::u16string& w : words) {
            const int k = FindExact(i, w);
            ASSERT_GE(k, 0) << Narrow(w);
            d.SelectItem(k);
            EXPECT_EQ(Portable(d.GetText(), i), reference[w]) << Narrow(w);
        }
    }
}

TEST_F(MDictGroupTest, LinkShowsTheLinkedEntry)
{
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const int i = DictOf(f);
        ASSERT_GE(FindExact(i, u"colour"), 0);
        d.SelectItem(FindExact(i, u"colour"));
        const std::u16string colour = d.GetText();
        const int k = FindExact(i, u"colour-link");
        ASSERT_GE(k, 0);
        d.SelectItem(k);
        const std::u16string link = d.GetText();
        EXPECT_EQ(link.find(u"@@@LINK"), std::u16string::npos);
        EXPECT_NE(link.find(u"<span class=\"head\">colour-link</span>"), std::u16string::npos);
        EXPECT_EQ(Body(link), Body(colour));
    }
}

TEST_F(MDictGroupTest, PictureWrittenToTheDictionaryFolderAndReferred)
{
    const int i = DictOf(kReference);
    ASSERT_GT(i, 0) << "the folder number must not be 0 by chance";
    CMDict mdd;
    ASSERT_TRUE(mdd.Open(books.Path() / "mdict" / "en-de-v20-zlib.mdd"));
    MDictResource res;
    ASSERT_TRUE(mdd.GetResource("\\stardict.png", &res));
    const std::vector<uint8_t> expected(res.pData, res.pData + res.nSize);

    const int k = FindExact(i, u"color");
    ASSERT_GE(k, 0);
    d.SelectItem(k);
    const fs::path picture = ResourceFolder(i) / "stardict.png";
    EXPECT_FALSE(fs::exists(picture));
    const std::u16string text = d.GetText();
    ASSERT_TRUE(fs::exists(picture));
    EXPECT_EQ(qxtest::ReadFileBytes(picture), expected);
    const std::u16string src = u"src=\"file://" + picture.u16string() + u"\"";
    EXPECT_NE(text.find(src), std::u16string::npos) << Narrow(text);

    // The same entry in a file without a .mdd writes nothing.
    const int j = DictOf("en-de-v12-zlib.mdx");
    d.SelectItem(FindExact(j, u"color"));
    EXPECT_NE(d.GetText().find(u"stardict.png"), std::u16string::npos);
    EXPECT_FALSE(fs::exists(ResourceFolder(j) / "stardict.png"));
}

TEST_F(MDictGroupTest, TitlePageAndTextByAddressRoundTrip)
{
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const int i = DictOf(f);
        for (const char16_t* w : {u"color", u"colour", u"th"}) {
            const int k = FindExact(i, w);
            ASSERT_GE(k, 0) << Narrow(w);
            ASSERT_EQ(d.SelectItem(k), k);
            EXPECT_EQ(d.GetTitle(), w);
            const std::u16string text = d.GetText();
            const unsigned page = d.GetPage();
            EXPECT_GT(page, 0u) << Narrow(w);
            EXPECT_EQ(d.GetOffs(), 0);
            const std::u16string byAddr = d.GetTextByAddr(i, page, 0);
            EXPECT_EQ(byAddr, Body(text)) << Narrow(w);
            // Entries of an MDict dictionary have no neighbours to page to.
            EXPECT_TRUE(d.GetNextText().empty());
            EXPECT_TRUE(d.GetPrevText().empty());
        }
    }
}

TEST_F(MDictGroupTest, DescriptionInformationAndMethods)
{
    const int i = DictOf(kReference);
    const std::u16string copyright = d.GetCopyright(i);
    EXPECT_NE(copyright.find(u"<b>Data</b>"), std::u16string::npos);
    const std::u16string info = d.DumpInfo(i);
    EXPECT_EQ(info.rfind(u"[MDict]\r\n", 0), 0u);
    EXPECT_NE(info.find(u"Total number of records = 103\r\n"), std::u16string::npos);
    struct Case { const char* szName; int nMethod; bool bExpect; };
    const Case kCases[] = {
        {"forward", 0, true}, {"backward", 1, false}, {"exact", 2, true}, {"keyword", 3, false},
        {"cross", 4, false},  {"full text", 5, false}, {"menu", 8, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(d.HaveSearchMethod(i, c.nMethod), c.bExpect) << c.szName;
    EXPECT_TRUE(d.GetMenu(i).empty());
}

TEST_F(MDictGroupTest, FullTextSearchFindsRecordTexts)
{
    const int i = DictOf(kReference);
    d.SetSearchAllDict(0);
    d.SelectDictionary(i);
    d.SelectSearchMethod(5);
    // Record texts as stored: a redirect holds only "@@@LINK=colour".
    struct Case { const char* szName; std::u16string query; std::set<std::u16string> titles; };
    const Case kCases[] = {
        {"German word", u"Farbe", {u"color"}},
        {"phrase", u"British spelling", {u"colour"}},
        {"redirect", u"@@@LINK=colour", {u"colour-link"}},
        {"absent", u"no such text", {}},
    };
    for (const Case& c : kCases) {
        const int n = d.SearchWord(c.query);
        std::set<std::u16string> titles;
        for (int k = 0; k < n; ++k) {
            d.SelectItem(k);
            titles.insert(d.GetTitle());
            EXPECT_FALSE(d.GetText().empty()) << c.szName;
        }
        EXPECT_EQ(titles, c.titles) << c.szName;
    }
}

TEST_F(MDictGroupTest, SearchOfAllDictionariesMixesBookAndMDict)
{
    d.SetSearchAllDict(1);
    d.SelectSearchMethod(0);
    const int n = d.SearchWord(u"Th");
    ASSERT_GT(n, 0);
    std::map<int, std::set<std::u16string>> byDict;
    int nLast = -1;
    for (int k = 0; k < n; ++k) {
        ASSERT_EQ(d.SelectItem(k), k);
        const int i = d.GetDictionaryNumber();
        EXPECT_GE(i, nLast) << "hits come grouped in group order";
        nLast = i;
        // Book headings come as HTML; MDict headwords as stored.
        std::u16string title = d.GetTitle();
        for (const char16_t* tag : {u"<div class=\"test\">", u"</div>"})
            if (size_t p = title.find(tag); p != std::u16string::npos)
                title.erase(p, std::char_traits<char16_t>::length(tag));
        byDict[i].insert(title);
        EXPECT_FALSE(d.GetText().empty()) << k;
    }
    EXPECT_EQ(byDict[0], (std::set<std::u16string>{u"This", u"That"}));
    for (const std::string& f : files)
        EXPECT_TRUE(byDict[DictOf(f)].count(u"th")) << f;
}

}  // namespace
