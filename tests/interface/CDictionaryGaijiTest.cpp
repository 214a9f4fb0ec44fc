// The gaiji map in the engine: created with the data folder, books' own map
// files merged when a group is selected and cached in GaijiMap.db, pages
// that show mapped characters, and the cache deleted on request.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gaiji/GaijiMapDB.h"
#include "interface/CDictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

std::u16string U16(const fs::path& p) { return p.u16string(); }

// Gives each test an engine with its own empty data and book folders. Tests fill the book folder
// first and then call SelectGroup, which does the merging and caching.
class CDictionaryGaijiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e.InitializeDictionary();
        e.SetDataPath(U16(data.Path()).c_str());
        e.SetDictionaryPath(U16(books.Path()).c_str());
    }
    void TearDown() override { e.FinalizeDictionary(); }

    // Reads the cache back from disk, so the tests see what was really saved and not the engine's
    // own maps.
    std::vector<std::unique_ptr<GAIJI_MAP>> CachedMaps() const
    {
        std::vector<uint8_t> bytes = qxtest::ReadFileBytes(data.Path() / "GaijiMap.db");
        std::vector<std::unique_ptr<GAIJI_MAP>> maps;
        ReadGaijiDB(bytes.data(), bytes.size(), maps, {});
        return maps;
    }

    // The folders are declared before the engine, so they are destroyed after it.
    qxtest::CTempDir data;
    qxtest::CTempDir books;
    CDictionary e;
};

}  // namespace

TEST_F(CDictionaryGaijiTest, RealBookMapMergedAndCached)
{
    QX_REQUIRE_FIXTURE("epwing/basic/chimei.map");
    books.CopyIn(qxtest::FixturePath("epwing/basic"));
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
    std::vector<std::unique_ptr<GAIJI_MAP>> maps = CachedMaps();
    // The group has two dictionaries, but one map is cached.
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_STREQ(maps[0]->dir, "chimei");
    EXPECT_EQ(maps[0]->nHan, 33);
    e.ClearGaijiCache();
    EXPECT_FALSE(fs::exists(data.Path() / "GaijiMap.db"));
}

TEST_F(CDictionaryGaijiTest, PagesShowMappedCharacters)
{
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("GAI", "Gaiji book");
    const uint32_t nPage = sb.Text().AddArea(
        0x00, qxtest::CTextBytes().Esc(0x02).Ascii("A").Esc(0x04).Jis(0xA121).Esc(0x05).Esc(0x03).Data());
    ASSERT_TRUE(book.Write(books.Path() / "b"));
    ASSERT_TRUE(qxtest::WriteFileBytes(books.Path() / "b" / "gai.map", {'h', 'A', '1', '2', '1', '\t', 'u', '3', '0',
                                                                         '4', '2', '\n'}));
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
    int len = 0;
    const char16_t* p = e.GetTextByAddr(0, nPage, 0, &len);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(std::u16string(p).find(u"&#12354;"), std::u16string::npos) << std::string(p, p + len);
    // Without the Unicode option the map is not asked; with it again, it is.
    for (int bUnicode : {0, 1}) {
        SCOPED_TRACE(bUnicode);
        e.SetUseUnicode(bUnicode);
        p = e.GetTextByAddr(0, nPage, 0, &len);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::u16string(p).find(u"&#12354;") != std::u16string::npos, bUnicode == 1);
    }
}
