// DictionaryFullTextTest.cpp -- the full-text index family of the public
// class (fts_prepare .. fts_search) and the book information dump, over
// copies of the real EPWING books (plain and EBZip) and a generated book
// large enough to abort mid-build from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "quillex/Dictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "tests/ftsbuild/FtsGenBook.h"

namespace fs = std::filesystem;

namespace {

// The hits of a search as "dict page:offset".
std::vector<std::string> Hits(Quillex::Dictionary& d, const std::u16string& query)
{
    std::vector<std::string> hits;
    const int n = d.SearchWord(query);
    for (int i = 0; i < n; ++i) {
        if (d.SelectItem(i) != i)
            break;
        hits.push_back(std::to_string(d.GetDictionaryNumber()) + " " + std::to_string(d.GetPage()) + ":" +
                       std::to_string(d.GetOffs()));
    }
    return hits;
}

bool HasIndexFiles(const fs::path& folder)
{
    return fs::exists(folder / "fts.db") || fs::exists(folder / "fts.dat") || fs::exists(folder / "fts.db.build") ||
           fs::exists(folder / "fts.dat.build");
}

// Each real book is indexed through the open engine, and the next
// full-text search of the same group uses the index: same hits as the text
// scan before, the full-text method now offered, and fts_search counts the
// matches.
TEST(DictionaryFullText, RealBooksIndexedWhileTheEngineRuns)
{
    struct Case
    {
        const char* szName;
        const char* szFixture;
    };
    const Case kCases[] = {{"plain", "epwing/basic"}, {"EBZip", "epwing/ebzip"}};
    const std::u16string kQueries[] = {u"TOKYO", u"t",         u"東京",    u"saitama",
                                       u"omega", u"xyzzy",     u"T & TOKYO", u"T ^ TOKYO",
                                       u"A & T", u"xyzzy & T"};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        if (!fs::exists(qxtest::FixturePath(std::string(c.szFixture) + "/CATALOGS")))
            GTEST_SKIP() << "fixture " << c.szFixture << " is missing";
        qxtest::CTempDir tmp;
        const fs::path books = tmp.CopyIn(qxtest::FixturePath(c.szFixture));
        Quillex::Dictionary d;
        d.InitializeDictionary();
        d.SetDataPath((tmp.Path() / "data").u16string());
        d.SetDictionaryPath(books.u16string());
        ASSERT_EQ(d.SelectGroup(u"g.grp", true), 2);
        d.SetSearchAllDict(1);
        d.SelectSearchMethod(5);
        std::vector<std::vector<std::string>> scanned;
        for (const std::u16string& q : kQueries)
            scanned.push_back(Hits(d, q));
        EXPECT_EQ(scanned[0], std::vector<std::string>{"1 2:48"});
        EXPECT_EQ(scanned[6], std::vector<std::string>{"1 2:48"}) << "AND";
        EXPECT_EQ(scanned[7], (std::vector<std::string>{"0 2:6", "0 2:40", "1 2:6", "1 2:84"})) << "NOT";
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(d.HaveSearchMethod(i, 10)) << i;
            d.fts_prepare();
            EXPECT_EQ(d.fts_getPercent(), 0);
            EXPECT_EQ(d.fts_makeIndex(d.GetDictionaryPath(i), u"", 0), 0) << i;
            EXPECT_EQ(d.fts_getPercent(), 100);
            d.fts_finish();
            EXPECT_EQ(d.fts_getPercent(), -1);
            EXPECT_TRUE(d.HaveSearchMethod(i, 10)) << i;
        }
        for (size_t k = 0; k < std::size(kQueries); ++k)
            EXPECT_EQ(Hits(d, kQueries[k]), scanned[k]) << k;
        // fts_open/fts_search on the index of the second subbook.
        const fs::path db = fs::path(d.GetDictionaryPath(1)).parent_path() / "fts.db";
        EXPECT_EQ(d.fts_open(db.u16string()), 0);
        EXPECT_EQ(d.fts_search(u"Tokyo", 100), 1);
        EXPECT_EQ(d.fts_search(u"T", 100), 3);   // OmegaT, Tokyo, saitama
        EXPECT_EQ(d.fts_search(u"", 100), 0);
        d.fts_close();
        EXPECT_EQ(d.fts_search(u"Tokyo", 100), 0) << "closed";
        // Removed: the next search scans the text again.
        d.fts_removeIndex(db.parent_path().u16string());
        EXPECT_FALSE(HasIndexFiles(db.parent_path()));
        EXPECT_FALSE(d.HaveSearchMethod(1, 10));
        EXPECT_EQ(Hits(d, u"TOKYO"), scanned[0]);
        d.FinalizeDictionary();
    }
}

TEST(DictionaryFullText, WithoutAnIndexObject)
{
    qxtest::CTempDir tmp;
    Quillex::Dictionary d;
    struct Case
    {
        const char* szName;
        int nGot;
        int nExpect;
    };
    const Case kCases[] = {
        {"fts_getPercent", d.fts_getPercent(), -1},
        {"fts_makeIndex", d.fts_makeIndex((tmp.Path() / "HONMON").u16string(), u"", 0), -1},
        {"fts_search", d.fts_search(u"ab", 10), 0},
        {"fts_open of a missing index", d.fts_open((tmp.Path() / "fts.db").u16string()), 0},
        {"fts_search of a missing index", d.fts_search(u"ab", 10), 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.nGot, c.nExpect) << c.szName;
    d.fts_close();
    d.fts_abort();
    d.fts_finish();
    EXPECT_FALSE(fs::exists(tmp.Path() / "fts.db")) << "fts_open creates nothing";
    d.fts_prepare();
    EXPECT_EQ(d.fts_makeIndex((tmp.Path() / "HONMON").u16string(), u"", 0), -1) << "no such book";
    EXPECT_FALSE(HasIndexFiles(tmp.Path()));
    d.fts_finish();
}

// fts_abort from another thread while the build runs: fts_makeIndex returns
// -1 soon and leaves no index files behind.
TEST(DictionaryFullText, AbortFromAnotherThread)
{
    qxtest::CTempDir tmp;
    const ftstest::GEN_BOOK gen = ftstest::GenerateBook(150000, 0, 3);
    qxtest::CTextFileBuilder file;
    file.AddArea(0x00, gen.text);
    const fs::path text = tmp.Path() / "DATA" / "HONMON";
    ASSERT_TRUE(qxtest::WriteFileBytes(text, file.Build()));
    Quillex::Dictionary d;
    d.fts_prepare();
    std::atomic<int> nResult{1};
    std::atomic<bool> bStarted{false};
    std::thread builder([&] {
        bStarted.store(true);
        nResult.store(d.fts_makeIndex(text.u16string(), u"", 0));
    });
    while (!bStarted.load())
        std::this_thread::yield();
    // Wait for the scan to be under way (or over) before aborting.
    const auto t0 = std::chrono::steady_clock::now();
    while (d.fts_getPercent() < 1 && nResult.load() == 1 &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool bBeforeEnd = nResult.load() == 1;
    d.fts_abort();
    const auto tAbort = std::chrono::steady_clock::now();
    builder.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tAbort).count();
    d.fts_finish();
    if (!bBeforeEnd)
        GTEST_SKIP() << "the build ended before the abort";
    EXPECT_EQ(nResult.load(), -1);
    EXPECT_LT(seconds, 5.0);
    EXPECT_FALSE(HasIndexFiles(text.parent_path()));
}

// The information dump of a book through the public class: CR LF lines,
// the kind, the header fields and one line per area.
TEST(DictionaryFullText, BookInformationDump)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    const fs::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    Quillex::Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "data").u16string());
    d.SetDictionaryPath(books.u16string());
    ASSERT_EQ(d.SelectGroup(u"g.grp", true), 2);
    ASSERT_TRUE(d.HaveSearchMethod(0, 0));   // opens the book
    const std::u16string dump = d.DumpInfo(0);
    const std::u16string kLines[] = {
        u"[EPWING V1]\r\n",
        u"Number of items\t= 3\r\n",
        u"Book type\t= 20H : 英和辞典\r\n",
        u"How to treat the indexing information\t= 00H : 各書籍構成要素に記録されているインデックス作成情報有効性による\r\n",
        u"\r\n[ID] item name                      start  size  kasctygdh\r\n",
        u"[00] 本文                               2     1  \r\n",
        u"[91] 前方一致表記形INDEX                4     2  .as......\r\n",
    };
    for (const std::u16string& line : kLines)
        EXPECT_NE(dump.find(line), std::u16string::npos) << std::string(line.begin(), line.end());
    EXPECT_EQ(dump.find(u"[EPWING"), 0u);
    EXPECT_EQ(d.DumpInfo(7), u"") << "no such dictionary";
    d.FinalizeDictionary();
}

}  // namespace
