// CHeadwordCacheTest.cpp -- the folded index of an open dictionary: built
// once, rebuilt when the dictionary's files change, and for a large
// dictionary written beside it and read back by the next engine.
#include "search/CHeadwordCache.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/CHeadwordIndex.h"
#include "match/MatchFold.h"
#include "reader/CEBReader.h"
#include "reader/COtherFormats.h"
#include "search/CBookPlaces.h"
#include "tests/reader/IndexTestBook.h"
#include "support/Fixtures.h"
#include "support/ReadOnlyFolder.h"
#include "support/StarDictBuilder.h"

namespace {

std::filesystem::path Write(const std::filesystem::path& folder, const std::vector<std::string>& words)
{
    std::vector<qxtest::STARDICT_BUILD_ENTRY> e;
    for (const std::string& w : words)
        e.push_back({w, "text of " + w});
    return qxtest::WriteStarDict(folder, "d", e);
}

// The suggestion index goes where the folded index goes (a small
// dictionary's into the cache folder, nothing beside it) and the next
// engine maps that file instead of building it again: the file is not
// replaced, and the words it gives are the dictionary's.
TEST(CHeadwordCache, SuggestionIndexKeptAndReadBack)
{
    qxtest::CTempDir tmp;
    auto ifo = Write(tmp.Path() / "d", {"receive", "relieve", "apple"});
    const auto cacheFolder = tmp.Path() / "cache";
    auto suggestFile = [&]() {
        std::filesystem::path found;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(cacheFolder, ec))
            if (e.path().string().ends_with(".qxsugg"))
                found = e.path();
        return found;
    };
    auto suggest = [&]() {
        COtherFormats formats;
        formats.SetCacheFolder(cacheFolder);
        EXPECT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
        CHeadwordCache cache;
        auto index = cache.Get(formats, kFoldDefault);
        EXPECT_NE(index, nullptr);
        EXPECT_NE(index->Suggestions(), nullptr);
        auto list = index->Suggestions()->Suggest(u"recieve");
        return list.empty() ? std::u16string() : list.front().word;
    };
    EXPECT_EQ(suggest(), u"receive");
    const auto file = suggestFile();
    ASSERT_FALSE(file.empty()) << "written into the cache folder";
    EXPECT_FALSE(std::filesystem::exists(CHeadwordCache::SuggestPath(ifo, kFoldDefault)));
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_EQ(suggest(), u"receive");
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "read back, not built and written again";
}

TEST(CHeadwordCache, BuiltOnceAndRebuiltWhenTheFileChanges)
{
    qxtest::CTempDir tmp;
    auto ifo = Write(tmp.Path(), {"Übung", "apple"});
    COtherFormats formats;
    ASSERT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
    CHeadwordCache cache;
    auto a = cache.Get(formats, kFoldDefault);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Find(u"übung", 0, 0).size(), 1u);
    // StarDict's own search folds ASCII case; no headword folds to ASCII
    // from other text.
    EXPECT_EQ(a->ReaderFoldsAsciiCase(), 1);
    EXPECT_EQ(a->HasAsciiKeysOfOtherText(), 0);
    EXPECT_EQ(cache.Get(formats, kFoldDefault), a);
    EXPECT_EQ(cache.BuildCount(), 1);
    EXPECT_NE(cache.Get(formats, kFoldCase), a) << "other levels, another index";
    EXPECT_EQ(cache.BuildCount(), 2);

    // The index file changes (more words): a new index.
    formats.Close();
    auto ifo2 = Write(tmp.Path(), {"Übung", "apple", "Ärger and more"});
    ASSERT_EQ(ifo2, ifo);
    ASSERT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
    auto b = cache.Get(formats, kFoldDefault);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->Find(u"ärger and more", 0, 0).size(), 1u);
    formats.Close();
    Write(tmp.Path(), {"Übung", "ＡＰＰＬＥ"});
    ASSERT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
    auto c = cache.Get(formats, kFoldDefault);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->HasAsciiKeysOfOtherText(), 1);
    // Nothing open: no index.
    COtherFormats none;
    EXPECT_EQ(cache.Get(none, kFoldDefault), nullptr);
}

TEST(CHeadwordCache, LargeDictionariesKeepTheirIndexOnDisk)
{
    qxtest::CTempDir tmp;
    std::vector<std::string> words;
    for (size_t i = 0; i < CHeadwordCache::kDiskMinimum; ++i)
        words.push_back("Wört" + std::to_string(i * 7919 % 1000003));
    auto ifo = Write(tmp.Path(), words);
    {
        COtherFormats formats;
        ASSERT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
        CHeadwordCache cache;
        ASSERT_NE(cache.Get(formats, kFoldDefault), nullptr);
        EXPECT_EQ(cache.BuildCount(), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(CHeadwordCache::DiskPath(ifo, kFoldDefault)));
    COtherFormats formats;
    ASSERT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
    CHeadwordCache cache;
    auto p = cache.Get(formats, kFoldDefault);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(cache.LoadCount(), 1);
    EXPECT_EQ(cache.BuildCount(), 0);
    EXPECT_EQ(p->Find(u"WÖRT0", 0, 0).size(), 1u);
    ASSERT_NE(p->Suggestions(), nullptr);
    EXPECT_FALSE(p->Suggestions()->Suggest(u"Wört7918").empty());
}

// A dictionary on a folder that takes no files keeps its index in the
// engine's cache folder, and the next engine reads it from there.
TEST(CHeadwordCache, ReadOnlyFolderUsesTheCacheFolder)
{
    qxtest::CTempDir tmp;
    std::vector<std::string> words;
    for (size_t i = 0; i < CHeadwordCache::kDiskMinimum; ++i)
        words.push_back("Wört" + std::to_string(i));
    auto ifo = Write(tmp.Path() / "ro", words);
    const auto cache = tmp.Path() / "cache";
    {
        // The offset file of the reader goes first, while the folder takes files.
        COtherFormats formats;
        ASSERT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
    }
    qxtest::CReadOnlyFolder ro(tmp.Path() / "ro");
    if (!ro.Holds())
        GTEST_SKIP() << "this file system cannot refuse new files";
    for (int round = 0; round < 2; ++round) {
        COtherFormats formats;
        formats.SetCacheFolder(cache);
        ASSERT_EQ(formats.Open(kDictTypeStarDict, ifo), 1);
        CHeadwordCache c;
        ASSERT_NE(c.Get(formats, kFoldDefault), nullptr);
        EXPECT_EQ(c.BuildCount(), round == 0 ? 1 : 0) << round;
        EXPECT_EQ(c.LoadCount(), round == 0 ? 0 : 1) << round;
    }
    EXPECT_FALSE(std::filesystem::exists(CHeadwordCache::DiskPath(ifo, kFoldDefault)));
    bool bCached = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(cache))
        bCached = bCached || e.path().string().ends_with(".qxfold");
    EXPECT_TRUE(bCached);
}

}  // namespace

namespace {

// A book's headwords come from its word index: listed once with the
// entries under each, the list kept in the cache folder (a small book)
// under the text file's name and read back by the next engine; a stop
// during the walk keeps nothing; a changed book gets a new list.
TEST(CHeadwordCache, BookHeadwordsFromTheWordIndex)
{
    indextest::CIndexBook book;
    qxtest::CIndexBuilder ix(0x91);
    ix.EntriesPerLeaf(20).EntriesPerNode(8);
    indextest::AddWords(ix, 300);
    qxtest::AddIndexArea(book.File(), ix, 0, indextest::kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    const auto cacheFolder = book.Dir().Path() / "cache";
    r.Index().SetCacheFolder(cacheFolder);
    {
        CHeadwordCache cache;
        r.Index().Stop();
        EXPECT_EQ(cache.GetBook(r, kFoldDefault), nullptr) << "stopped: nothing listed";
        EXPECT_EQ(cache.BuildCount(), 0);
        r.Index().ClearHits();
        std::shared_ptr<const CBookPlaces> places;
        auto a = cache.GetBook(r, kFoldDefault, &places);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Count(), 300u);
        EXPECT_EQ(a->Find(u"W0123", 0, 0).size(), 1u);
        // Where each headword leads, from the same walk.
        ASSERT_NE(places, nullptr);
        EXPECT_EQ(places->Count(), 300u);
        auto at = places->Find(u"w0123");
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].text, indextest::Ptr(indextest::TextOf(123)));
        EXPECT_EQ(at[0].head, indextest::Ptr(indextest::HeadOf(123)));
        EXPECT_TRUE(places->Find(u"W0123").empty()) << "places are found by the headword as listed";
        std::shared_ptr<const CBookPlaces> again;
        EXPECT_EQ(cache.GetBook(r, kFoldDefault, &again), a);
        EXPECT_EQ(again, places);
        EXPECT_EQ(cache.BuildCount(), 1);
    }
    bool bCached = false;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(cacheFolder, ec))
        bCached = bCached || e.path().string().ends_with("HONMON.i1.f" + std::to_string(kFoldDefault) + ".qxfold");
    EXPECT_TRUE(bCached);
    bool bPlacesKept = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(cacheFolder, ec))
        bPlacesKept = bPlacesKept || e.path().string().ends_with("HONMON.i1.qxplace");
    EXPECT_TRUE(bPlacesKept);
    {
        // Read from the files: no walk; the places come from theirs.
        CHeadwordCache cache;
        std::shared_ptr<const CBookPlaces> places;
        ASSERT_NE(cache.GetBook(r, kFoldDefault, &places), nullptr);
        EXPECT_EQ(cache.LoadCount(), 1);
        EXPECT_EQ(cache.BuildCount(), 0);
        ASSERT_NE(places, nullptr);
        EXPECT_EQ(places->Count(), 300u);
        auto at = places->Find(u"w0299");
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].text, indextest::Ptr(indextest::TextOf(299)));
        EXPECT_EQ(at[0].head, indextest::Ptr(indextest::HeadOf(299)));
    }
    {
        // Without the places file the index still serves; the search then
        // looks each headword up.
        std::vector<std::filesystem::path> placesFiles;
        for (const auto& e : std::filesystem::recursive_directory_iterator(cacheFolder, ec))
            if (e.path().string().ends_with(".qxplace"))
                placesFiles.push_back(e.path());
        for (const auto& f : placesFiles)
            std::filesystem::remove(f, ec);
        CHeadwordCache cache;
        std::shared_ptr<const CBookPlaces> places;
        ASSERT_NE(cache.GetBook(r, kFoldDefault, &places), nullptr);
        EXPECT_EQ(cache.LoadCount(), 1);
        EXPECT_EQ(places, nullptr);
    }
    // The book changes: a new list.
    indextest::CIndexBook other;
    qxtest::CIndexBuilder ix2(0x91);
    indextest::AddWords(ix2, 20);
    qxtest::AddIndexArea(other.File(), ix2, 0, indextest::kWordStyle);
    ASSERT_TRUE(other.Open());
    const auto path = r.GetPath();
    r.Close();
    std::filesystem::copy_file(other.Reader().GetPath(), path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    ASSERT_EQ(r.OpenBook(path, 1, 0), 1);
    r.Index().SetCacheFolder(cacheFolder);
    CHeadwordCache cache;
    auto b = cache.GetBook(r, kFoldDefault);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Count(), 20u);
    EXPECT_EQ(cache.BuildCount(), 1);
    // Not a book: no list.
    CEBReader none;
    EXPECT_EQ(cache.GetBook(none, kFoldDefault), nullptr);
}

// A large book keeps its list and places beside its text file where that
// folder takes files, else in the cache folder; the next engine reads them
// from whichever holds them.
TEST(CHeadwordCache, LargeBooksKeepTheirListBesideOrInTheCacheFolder)
{
    for (bool bReadOnly : {false, true}) {
        SCOPED_TRACE(bReadOnly ? "read-only folder" : "folder takes files");
        indextest::CIndexBook book;
        qxtest::CIndexBuilder ix(0x91);
        indextest::AddWords(ix, int(CHeadwordCache::kDiskMinimum));
        qxtest::AddIndexArea(book.File(), ix, 0, indextest::kWordStyle);
        ASSERT_TRUE(book.Open());
        CEBReader& r = book.Reader();
        const auto cacheFolder = book.Dir().Path() / "cache";
        r.Index().SetCacheFolder(cacheFolder);
        const auto dataFolder = r.GetPath().parent_path();
        std::unique_ptr<qxtest::CReadOnlyFolder> ro;
        if (bReadOnly) {
            ro = std::make_unique<qxtest::CReadOnlyFolder>(dataFolder);
            if (!ro->Holds())
                GTEST_SKIP() << "this file system cannot refuse new files";
        }
        {
            CHeadwordCache cache;
            ASSERT_NE(cache.GetBook(r, kFoldDefault), nullptr);
            EXPECT_EQ(cache.BuildCount(), 1);
        }
        auto named = [](const std::filesystem::path& folder, const char* szEnd) {
            std::error_code ec;
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
                if (e.path().string().ends_with(szEnd))
                    return true;
            return false;
        };
        const std::string fold = ".i1.f" + std::to_string(kFoldDefault) + ".qxfold";
        EXPECT_EQ(named(dataFolder, fold.c_str()), !bReadOnly);
        EXPECT_EQ(named(dataFolder, ".i1.qxplace"), !bReadOnly);
        EXPECT_EQ(named(cacheFolder, fold.c_str()), bReadOnly);
        EXPECT_EQ(named(cacheFolder, ".i1.qxplace"), bReadOnly);
        CHeadwordCache cache;
        std::shared_ptr<const CBookPlaces> places;
        ASSERT_NE(cache.GetBook(r, kFoldDefault, &places), nullptr);
        EXPECT_EQ(cache.LoadCount(), 1);
        ASSERT_NE(places, nullptr);
        EXPECT_EQ(places->Find(u"w0007").size(), 1u);
    }
}

// A group of many dictionaries, every one searched in turn (a search of all
// dictionaries), builds each index once: the cache holds a large group's.
TEST(CHeadwordCache, ASearchOfEveryDictionaryOfALargeGroupBuildsEachIndexOnce)
{
    qxtest::CTempDir tmp;
    constexpr int kDicts = 40;
    std::vector<std::unique_ptr<COtherFormats>> dicts;
    for (int i = 0; i < kDicts; ++i) {
        auto ifo = Write(tmp.Path() / std::to_string(i), {"apple" + std::to_string(i), "pear"});
        dicts.push_back(std::make_unique<COtherFormats>());
        ASSERT_EQ(dicts.back()->Open(kDictTypeStarDict, ifo), 1);
    }
    CHeadwordCache cache;
    for (int round = 0; round < 3; ++round)
        for (auto& d : dicts)
            ASSERT_NE(cache.Get(*d, kFoldDefault), nullptr);
    EXPECT_EQ(cache.BuildCount(), kDicts);
}

}  // namespace
