// DslFirstUseTest.cpp -- a DSL source opened as a dictionary: indexed at its
// first open (beside it, or in the cache folder when its folder takes no
// files), the index reused while the source is unchanged, made again when
// the source changes, and its cards read from the source wherever the
// index lies. Reads the real DSL files of the fixtures from a temporary copy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <fstream>
#include <string>

#include "common/CItemList.h"
#include "html/CEntryHtml.h"
#include "reader/CCatalog.h"
#include "storage/CFileLock.h"
#include "reader/CFormatUserDict.h"
#include "reader/DslIndexBuild.h"
#include "reader/FormatTable.h"
#include "support/Fixtures.h"
#include "support/ReadOnlyFolder.h"
#include "text/PathText.h"

#include <zlib.h>

namespace fs = std::filesystem;

namespace {

constexpr int kExact = 2;
constexpr const char* kSource = "dsl/set1/utf8_lf_el.dsl";

// The text of the first hit of an exact search for word; empty when none.
std::u16string TextOf(CFormatUserDict& dict, const char16_t* word)
{
    // A result below 1 covers both no hits and a failed search. Either way the text is empty, so a
    // caller's find() gives npos and its check fails instead of reading a hit that is not there.
    if (dict.WordSearch(word, kExact, 0) < 1)
        return {};
    // The hits have to be delivered into a list first, because GetHitEntries takes its hit by
    // position in that list; 0 is the first one.
    CItemList list;
    dict.DeliverHits(&list);
    CEntryHtml page{size_t(4096)};
    dict.GetHitEntries(list, 0, page.Sink(), 4096, 1, 0);
    return page.Text();
}

fs::file_time_type TimeOf(const fs::path& p)
{
    // The error_code overload does not throw: a missing file reads as file_time_type::min(), which
    // can still be compared.
    std::error_code ec;
    return fs::last_write_time(p, ec);
}

}  // namespace

TEST(DslFirstUse, IndexedBesideAtTheFirstOpenAndAgainWhenTheSourceChanges)
{
    QX_REQUIRE_FIXTURE(kSource);
    qxtest::CTempDir dir;
    const fs::path dsl = dir.CopyIn(qxtest::FixturePath(kSource));
    const fs::path index = dir.Path() / "utf8_lf_el.dsl.ebd";
    const fs::path cache = dir.Path() / "cache";
    // pfnBefore changes the source before the open, and null leaves it as it is. bNewIndex tells
    // whether the index's write time must differ from the one the step before it saw.
    struct Step { const char* szName; void (*pfnBefore)(const fs::path&); bool bNewIndex; };
    const Step kSteps[] = {
        {"first open makes the index", nullptr, true},
        {"second open reuses it", nullptr, false},
        {"a card added: made again", [](const fs::path& p) {
             // Appending keeps the old cards, so the search for Japan must still succeed after
             // this step. The leading newline ends whatever line the file stopped on, and the tab
             // marks the card's body.
             std::ofstream(p, std::ios::app) << "\nZebra\n\t[m1]stripes[/m]\n";
         }, true},
    };
    // The clock's epoch stands for "no index yet", so the index of the first step counts as new.
    fs::file_time_type last{};
    for (const Step& s : kSteps) {
        if (s.pfnBefore)
            s.pfnBefore(dsl);
        CFormatUserDict dict;
        dict.SetCacheFolder(cache);
        ASSERT_EQ(1, dict.Open(dsl)) << s.szName;
        ASSERT_TRUE(fs::exists(index)) << s.szName;
        EXPECT_EQ(s.bNewIndex, TimeOf(index) != last) << s.szName;
        last = TimeOf(index);
        EXPECT_NE(std::u16string::npos, TextOf(dict, u"Japan").find(u"日本")) << s.szName;
    }
    CFormatUserDict dict;
    ASSERT_EQ(1, dict.Open(dsl));
    EXPECT_NE(std::u16string::npos, TextOf(dict, u"Zebra").find(u"stripes"));
    EXPECT_FALSE(fs::exists(cache)) << "nothing goes to the cache when the folder takes files";
}

TEST(DslFirstUse, AnIndexMadeAgainKeepsItsMask)
{
    QX_REQUIRE_FIXTURE(kSource);
    qxtest::CTempDir dir;
    const fs::path dsl = dir.CopyIn(qxtest::FixturePath(kSource));
    const fs::path index = DslIndexBesidePath(dsl);
    // Built here with mask 5 because Open is given no mask: the 5 seen after the second build can
    // only have come from the old index.
    ASSERT_EQ(0, BuildDslIndex(dsl, index, 5));
    std::ofstream(dsl, std::ios::app) << "\nZebra\n\t[m1]stripes[/m]\n";
    int nMask = 0;
    // An outdated index still gives up its mask, which is what lets a new build carry it over.
    EXPECT_EQ(0, DslIndexIsCurrent(index, dsl, &nMask));
    EXPECT_EQ(5, nMask);
    CFormatUserDict dict;
    ASSERT_EQ(1, dict.Open(dsl));
    EXPECT_EQ(1, DslIndexIsCurrent(index, dsl, &nMask));
    EXPECT_EQ(5, nMask);
    EXPECT_NE(std::u16string::npos, TextOf(dict, u"Zebra").find(u"stripes"));
}

TEST(DslFirstUse, AReadOnlyFolderGetsItsIndexInTheCacheFolder)
{
    QX_REQUIRE_FIXTURE(kSource);
    qxtest::CTempDir dir;
    // The cache has a temporary folder of its own, outside the one that is made to refuse files.
    qxtest::CTempDir cacheDir;
    const fs::path folder = dir.Path() / "cdrom";
    fs::create_directory(folder);
    const fs::path dsl = folder / "utf8_lf_el.dsl";
    fs::copy_file(qxtest::FixturePath(kSource), dsl);
    const fs::path dz = folder / "utf8_lf_el2.dsl.dz";
    {
        // The same text as a gzip stream (a dictzip reader reads those too).
        const std::vector<uint8_t> raw = qxtest::ReadFileBytes(dsl);
        // The gzip file is written outside the source folder and copied in, so that folder holds
        // just the two sources counted at the end.
        const std::string gz = (dir.Path() / "t.gz").string();
        gzFile f = gzopen(gz.c_str(), "wb");
        gzwrite(f, raw.data(), unsigned(raw.size()));
        // Closing writes out the rest of the compressed stream, so the copy has to come after it.
        gzclose(f);
        fs::copy_file(gz, dz);
    }
    const fs::path cache = cacheDir.Path() / "quillex";
    // Both sources must be in place before the folder stops taking files.
    qxtest::CReadOnlyFolder ro(folder);
    if (!ro.Holds())
        GTEST_SKIP() << "this file system cannot make a folder refuse files";
    for (const fs::path& source : {dsl, dz}) {
        CFormatUserDict dict;
        dict.SetCacheFolder(cache);
        ASSERT_EQ(1, dict.Open(source)) << source;
        EXPECT_NE(std::u16string::npos, TextOf(dict, u"Japan").find(u"日本")) << source;
        const fs::path index = DslIndexPathOf(source, cache);
        EXPECT_EQ(cache, index.parent_path()) << source;
        EXPECT_EQ(1, DslIndexIsCurrent(index, source)) << source;
    }
    EXPECT_EQ(2, std::distance(fs::directory_iterator(folder), fs::directory_iterator()))
        << "nothing written beside the sources";
}

TEST(DslFirstUse, AnOpenWaitsForABuildRunningElsewhere)
{
    QX_REQUIRE_FIXTURE(kSource);
    qxtest::CTempDir dir;
    const fs::path dsl = dir.CopyIn(qxtest::FixturePath(kSource));
    const fs::path index = DslIndexBesidePath(dsl);
    // Held by pointer so that the lock can be let go in the middle of the test.
    auto pOther = std::make_unique<CFileLock>();
    // += adds to the file name without a separator: x.ebd becomes x.ebd.lock.
    ASSERT_EQ(1, pOther->Lock(fs::path(index) += ".lock", false));
    EXPECT_EQ(-2, BuildDslIndex(dsl, index, 1)) << "a second build of its own gives way at once";
    // -1 while the open has not returned, 1 when it succeeded and the word was found, 0 when the
    // word gave no text.
    std::atomic<int> nOpened{-1};
    std::thread opener([&] {
        CFormatUserDict dict;
        nOpened = dict.Open(dsl);
        if (nOpened == 1 && TextOf(dict, u"Japan").empty())
            nOpened = 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still joinable,
    // which ends the program.
    EXPECT_EQ(-1, nOpened.load()) << "the open waits while the other build holds the index";
    // Released before the join; the other way round, this thread would wait for an opener that
    // waits for its lock.
    pOther.reset();
    opener.join();
    EXPECT_EQ(1, nOpened.load());
}

TEST(DslFirstUse, TheCatalogRecordReadsOnlyTheHeader)
{
    QX_REQUIRE_FIXTURE(kSource);
    qxtest::CTempDir dir;
    const fs::path dsl = dir.CopyIn(qxtest::FixturePath(kSource));
    const FORMAT_ROW* pRow = FindFormatOfFile(dsl);
    ASSERT_NE(nullptr, pRow);
    EXPECT_EQ(kDictTypeUser, pRow->nType);
    EXPECT_EQ(std::u16string(u""), pRow->pfnNameSuffix(dsl));
    SUBBOOK_INFO info;
    ASSERT_EQ(1, pRow->pfnReadCatalogRecord(dsl, info));
    EXPECT_EQ(u"UTF-8 dictionary", info.szName);
    EXPECT_FALSE(fs::exists(dir.Path() / "utf8_lf_el.dsl.ebd")) << "a listing makes no index";
    EXPECT_EQ(0, pRow->pfnReadCatalogRecord(dir.Path() / "absent.dsl", info));
}
