// ViewerStoreTest.cpp -- the viewer's history and favourites files: kept
// across a restart (a new store on the same folder), newest first, one
// search once; a damaged file of any kind is set aside with its bytes and
// named once, never overwritten silently; no temporary file is left; the
// TSV export keeps one favourite a line whatever its fields hold.
#include "viewer/CViewerStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Fixtures.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Builds a search with the dictionary name that fits it: empty for a search over all dictionaries,
// otherwise "Dict " and the number, so Search("Zug", 0, false, 3) carries "Dict 3".
VIEWER_SEARCH Search(const std::string& q, int nMethod = 0, bool bAll = true, int nDict = 0)
{
    return VIEWER_SEARCH{q, nMethod, bAll, nDict, bAll ? "" : "Dict " + std::to_string(nDict)};
}

// Reduces a listing to one string per item so that its order can be compared. A favourite has both
// a word and a query, and the word is taken; a history item has the query only.
std::vector<std::string> Queries(const json& listing)
{
    std::vector<std::string> out;
    for (const json& item : listing["items"])
        out.push_back(item.contains("word") ? item["word"].get<std::string>() : item["query"].get<std::string>());
    return out;
}

TEST(ViewerStoreTest, HistoryIsKeptAcrossARestartNewestFirstEachSearchOnce)
{
    qxtest::CTempDir dir;
    {
        // The inner block ends this store before the next one opens the folder, so what the second
        // one lists must have come from the file.
        CViewerStore store(dir.Path());
        EXPECT_TRUE(store.History()["items"].empty());
        ASSERT_TRUE(store.AddHistory(Search("Zug")));
        ASSERT_TRUE(store.AddHistory(Search("Zug", 2)));            // another method: another search
        ASSERT_TRUE(store.AddHistory(Search("Zug", 0, false, 3)));  // another dictionary
        ASSERT_TRUE(store.AddHistory(Search("Bahn")));
        ASSERT_TRUE(store.AddHistory(Search("Zug")));               // again: moves to the top
    }
    CViewerStore again(dir.Path());
    const json h = again.History();
    // Five additions leave four items. The last one equals the first in method and dictionaries,
    // so it replaces it at the top; "Zug" in dictionary 3 and "Zug" with method 2 remain, being
    // other searches.
    EXPECT_EQ(Queries(h), (std::vector<std::string>{"Zug", "Bahn", "Zug", "Zug"}));
    EXPECT_EQ(h["items"][2]["dictName"], "Dict 3");
    EXPECT_EQ(h["items"][2]["all"], false);
    EXPECT_EQ(h["items"][3]["method"], 2);
    EXPECT_FALSE(h.contains("setAside"));
    // Five more than the limit are added on top of the four already there, and the list must stop
    // at exactly kMaxHistory.
    for (size_t i = 0; i < CViewerStore::kMaxHistory + 5; ++i)
        ASSERT_TRUE(again.AddHistory(Search("w" + std::to_string(i))));
    EXPECT_EQ(again.History()["items"].size(), CViewerStore::kMaxHistory);
    ASSERT_TRUE(again.ClearHistory());
    // A fresh store reads the folder again, so this shows that the file was cleared and not just
    // the list in memory.
    EXPECT_TRUE(CViewerStore(dir.Path()).History()["items"].empty());
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(ViewerStoreTest, FavouritesAreStarredListedRemovedAndExported)
{
    qxtest::CTempDir dir;
    {
        CViewerStore store(dir.Path());
        ASSERT_TRUE(store.AddFavourite("Zug", Search("Zu", 0, false, 1)));
        ASSERT_TRUE(store.AddFavourite("tab\there", Search("line\nend", 2)));
        ASSERT_TRUE(store.AddFavourite("Bahn", Search("Bahn")));
        ASSERT_TRUE(store.RemoveFavourite("Bahn"));
        // Removing a word that is not starred counts as success.
        ASSERT_TRUE(store.RemoveFavourite("never starred"));
    }
    CViewerStore store(dir.Path());
    EXPECT_EQ(Queries(store.Favourites()), (std::vector<std::string>{"tab\there", "Zug"}));
    EXPECT_TRUE(store.IsFavourite("Zug"));
    EXPECT_FALSE(store.IsFavourite("Bahn"));
    const std::string tsv = store.FavouritesTsv();
    // The tab inside the word and the line break inside the query each become a space, as either
    // would split the row. The expected text ends before the time column, which cannot be known
    // beforehand.
    const std::string first = "word\tquery\tmethod\tdictionary\ttime\ntab here\tline end\texact\tall\t";
    EXPECT_EQ(tsv.substr(0, first.size()), first) << tsv;
    EXPECT_NE(tsv.find("\nZug\tZu\tforward\tDict 1\t"), std::string::npos) << tsv;
    // One line end for the header and one for each of the two favourites; a line break let through
    // from a field would make it four.
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 3) << tsv;
}

TEST(ViewerStoreTest, ADamagedFileIsSetAsideWithItsBytesAndNamedOnce)
{
    // The first three texts do not parse at all. The others are valid in outline but have the
    // wrong shape or value, and one bad item is enough to set the whole file aside. In the last,
    // \xc3 opens a two-byte character and \x28 cannot continue it.
    const struct
    {
        const char* szName;
        const char* szFile;
        std::string text;
    } kCases[] = {
        {"garbage", "favourites.json", "this is no JSON \x01\xff"},
        {"cut short", "history.json", "{\"version\": 1, \"items\": [{\"query\": \"a\""},
        {"empty", "favourites.json", ""},
        {"an array at the top", "history.json", "[]"},
        {"items not an array", "favourites.json", "{\"items\": {}}"},
        {"a method out of range", "history.json",
         "{\"items\": [{\"query\": \"a\", \"method\": 9, \"all\": true, \"dict\": 0, \"dictName\": \"\", \"time\": 1}]}"},
        {"a favourite without its word", "favourites.json",
         "{\"items\": [{\"query\": \"a\", \"method\": 0, \"all\": true, \"dict\": 0, \"dictName\": \"\", \"time\": 1}]}"},
        {"a string where a number goes", "history.json",
         "{\"items\": [{\"query\": \"a\", \"method\": \"0\", \"all\": true, \"dict\": 0, \"dictName\": \"\", \"time\": 1}]}"},
        {"text not UTF-8", "history.json",
         "{\"items\": [{\"query\": \"\xc3\x28\", \"method\": 0, \"all\": true, \"dict\": 0, \"dictName\": \"\", \"time\": 1}]}"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        qxtest::CTempDir dir;
        const bool bFavourites = std::string(c.szFile) == "favourites.json";
        // The file is in place before the store is made, so the store finds the damage as it would
        // at a start.
        ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / c.szFile, std::vector<uint8_t>(c.text.begin(), c.text.end())));
        CViewerStore store(dir.Path());
        const json listing = bFavourites ? store.Favourites() : store.History();
        EXPECT_TRUE(listing["items"].empty());
        EXPECT_EQ(listing.value("setAside", ""), std::string(c.szFile) + ".damaged");
        // Compared as bytes, because some of these texts are not valid UTF-8 and must be kept
        // exactly as they were.
        EXPECT_EQ(qxtest::ReadFileBytes(dir.Path() / (std::string(c.szFile) + ".damaged")),
                  std::vector<uint8_t>(c.text.begin(), c.text.end()));
        EXPECT_FALSE((bFavourites ? store.Favourites() : store.History()).contains("setAside")) << "named once";
        // The list goes on from empty; a second damaged file finds the first
        // one's name taken.
        ASSERT_TRUE(bFavourites ? store.AddFavourite("w", Search("q")) : store.AddHistory(Search("q")));
        // The addition above wrote a good file under the usual name; it is now overwritten with
        // the damaged text and met by a new store. The first copy must survive, so this one is
        // named ".damaged.2".
        ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / c.szFile, std::vector<uint8_t>(c.text.begin(), c.text.end())));
        CViewerStore next(dir.Path());
        EXPECT_EQ((bFavourites ? next.Favourites() : next.History()).value("setAside", ""),
                  std::string(c.szFile) + ".damaged.2");
    }
}

}  // namespace
