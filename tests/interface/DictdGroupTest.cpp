// DictdGroupTest.cpp -- dictd databases in a group, as a host reaches them
// through the public class: Debian's GCIDE and WordNet under
// /usr/share/dictd, read in place. Names and types, exact search with HTML that keeps the line
// layout and turns braced references into links, the text at an address
// and its plain form, the strategies as search methods, the full-text scan,
// and a group file written and read back. Skipped with a message when the
// databases are not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/CDictdReader.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

using Quillex::Dictionary;

const fs::path kGcide = "/usr/share/dictd/gcide.index";
const fs::path kWordNet = "/usr/share/dictd/wn.index";
constexpr int kDictd = 8;
constexpr int kMethodExact = 2, kMethodForward = 0, kMethodFullText = 5, kMethodSoundex = 19, kMethodLev = 20;

class DictdGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(kGcide) || !fs::exists(kWordNet))
            GTEST_SKIP() << "dict-gcide and dict-wn are not installed under /usr/share/dictd";
        d.InitializeDictionary();
        d.SetDataPath(data.Path().u16string());
        d.SelectGroup(u"g.grp", false);
        ASSERT_EQ(d.AddCatalog(kGcide.u16string()), 1);
        ASSERT_EQ(d.AddCatalog(kWordNet.u16string()), 1);
        d.SetHighlight(0);
    }
    void TearDown() override { d.FinalizeDictionary(); }

    // Hits of query in dictionary n: their headwords.
    std::vector<std::string> Search(int n, int nMethod, const std::string& query)
    {
        d.SelectDictionary(n);
        d.SetSearchAllDict(0);
        d.SelectSearchMethod(nMethod);
        std::vector<std::string> words;
        const int nHits = d.SearchWord(Utf8ToUtf16(query));
        for (int i = 0; i < nHits; ++i) {
            d.SelectItem(i);
            words.push_back(Utf16ToUtf8(d.GetTitle()));
        }
        return words;
    }

    qxtest::CTempDir data;
    Dictionary d;
};

TEST_F(DictdGroupTest, NamesTypesAndSearchMethods)
{
    EXPECT_EQ(d.GetEBType(0), kDictd);
    EXPECT_EQ(Utf16ToUtf8(d.GetDictionaryName(0)), "The Collaborative International Dictionary of English v.0.48");
    EXPECT_EQ(Utf16ToUtf8(d.GetDictionaryName(1)), "WordNet (r) 3.0 (2006)");
    EXPECT_EQ(Utf16ToUtf8(d.GetDirName(1)), "wn");
    for (int m : {kMethodExact, kMethodForward, kMethodFullText, kMethodSoundex, kMethodLev})
        EXPECT_TRUE(d.HaveSearchMethod(0, m)) << m;
    EXPECT_FALSE(d.HaveSearchMethod(0, 4)) << "no cross search";
    EXPECT_NE(Utf16ToUtf8(d.DumpInfo(0)).find("headwords: 203645"), std::string::npos);
    EXPECT_NE(Utf16ToUtf8(d.GetCopyright(1)).find("WordNet"), std::string::npos);
}

TEST_F(DictdGroupTest, EntriesAsHtmlWithLinksAndAsPlainText)
{
    ASSERT_EQ(Search(0, kMethodExact, "Dabchick"), (std::vector<std::string>{"dabchick", "Dabchick"}));
    d.SelectItem(1);
    const std::string html = Utf16ToUtf8(d.GetText());
    EXPECT_NE(html.find("Dabchick \\Dab&quot;chick`\\"), std::string::npos) << html;
    EXPECT_NE(html.find("{<a href=\"#Dap\">Dap</a>}"), std::string::npos) << html;
    EXPECT_NE(html.find("<br>   A small water bird"), std::string::npos) << "line layout kept: " << html;
    const unsigned nPage = d.GetPage();
    const int nOffs = d.GetOffs();
    ASSERT_GT(nPage, 0u);
    // The same entry at its address, and as the database stores it.
    EXPECT_EQ(Utf16ToUtf8(d.GetTextByAddr(0, nPage, nOffs)), html);
    CDictdReader db;
    ASSERT_EQ(db.Open(kGcide), 1);
    EXPECT_EQ(Utf16ToUtf8(d.GetRawTextByAddr(0, int(nPage), nOffs)), db.Body(nPage - 1));
    EXPECT_EQ(db.Headword(nPage - 1), "Dabchick");
}

TEST_F(DictdGroupTest, StrategiesAndFullText)
{
    const std::vector<std::string> sounds = Search(0, kMethodSoundex, "dabchick");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "dapchick"), sounds.end());
    EXPECT_EQ(Search(1, kMethodLev, "folk"), (std::vector<std::string>{"folks", "polk", "yolk", "fork", "fold"}));
    d.SetMaxHit(5);
    const std::vector<std::string> text = Search(1, kMethodFullText, "Podiceps ruficollis");
    ASSERT_FALSE(text.empty());
    EXPECT_NE(std::find(text.begin(), text.end(), "dabchick"), text.end());
}

TEST_F(DictdGroupTest, GroupFileReadsBack)
{
    d.SaveGroup(u"g.grp");
    Dictionary again;
    again.InitializeDictionary();
    again.SetDataPath(data.Path().u16string());
    ASSERT_EQ(again.SelectGroup(u"g.grp", false), 2);
    EXPECT_EQ(again.GetEBType(0), kDictd);
    EXPECT_EQ(Utf16ToUtf8(again.GetCatalog(1)), kWordNet.string());
    EXPECT_EQ(Utf16ToUtf8(again.GetDictionaryName(1)), "WordNet (r) 3.0 (2006)");
    again.FinalizeDictionary();
}

}  // namespace
