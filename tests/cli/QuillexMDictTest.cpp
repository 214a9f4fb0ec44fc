// QuillexMDictTest.cpp -- quillex search over real MDict files, run as a user
// runs it: the JSON hits of every .mdx (given with --dict, copied with its
// .mdd to a temporary folder) must be the hits the library reports for the
// same query, headwords included, and the text of a hit must come out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;

// "dict page offset heading" of each hit of the tool's JSON.
std::vector<std::string> ToolHits(const std::string& out)
{
    nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    if (j.is_discarded() || !j["hits"].is_array())
        return {"not JSON: " + out};
    std::vector<std::string> hits;
    // The heading is part of the string, so a hit at the right place under the wrong headword
    // still counts as a difference.
    for (const nlohmann::json& h : j["hits"])
        hits.push_back(std::to_string(h.value("dict", -1)) + " " + std::to_string(h.value("page", 0u)) + " " +
                       std::to_string(h.value("offset", -1)) + " " + h.value("heading", ""));
    return hits;
}

// Tool and library open the same copied file and run the same queries, so the expected hits are
// computed and not written down here. Only the exit status is fixed in the table.
TEST(QuillexMDict, JsonHitsAreTheLibrarysHits)
{
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdx");
    qxtest::CTempDir tmp;
    const fs::path books = tmp.Path() / "mdict";
    fs::create_directories(books);
    std::vector<fs::path> files;
    // Everything in the folder is copied, so that companion files lie beside their dictionary, but
    // only the .mdx files are opened.
    for (const auto& e : fs::directory_iterator(qxtest::FixturePath("mdict"))) {
        fs::copy_file(e.path(), books / e.path().filename());
        if (e.path().extension() == ".mdx")
            files.push_back(books / e.path().filename());
    }
    // szMethod and nMethod name one method twice, for the tool and for the library: "forward" is
    // 0, "exact" 2 and "fulltext" 5. Change them together, or the two sides run different
    // searches.
    struct Case { const char* szName; const char* szQuery; const char* szMethod; int nMethod; int nStatus; };
    const Case kCases[] = {
        {"forward", "colo", "forward", 0, 0},
        {"forward, many", "a", "forward", 0, 0},
        {"exact", "colour-link", "exact", 2, 0},
        {"full text", "Farbe", "fulltext", 5, 0},
        {"nothing found", "xyzzy", "forward", 0, 1},
    };
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        Quillex::Dictionary d;
        d.InitializeDictionary();
        // The library gets a data folder apart from the tool's, so neither works with files the
        // other has stored.
        d.SetDataPath((tmp.Path() / "libdata" / file.stem()).u16string());
        d.SelectGroup(u"g.grp", false);
        // One file must add exactly one dictionary, as --dict does for the tool, or the dictionary
        // numbers in the two lists would not agree.
        ASSERT_EQ(d.AddCatalog(file.u16string()), 1);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.szName);
            RunResult r = RunTool({"search", "--dict", file.string(), "--data", (tmp.Path() / "data" / file.stem()).string(),
                                   "--json", "--method", c.szMethod, c.szQuery},
                                  tmp.Path());
            EXPECT_EQ(r.nStatus, c.nStatus) << r.err;
            d.SelectSearchMethod(c.nMethod);
            const int n = d.SearchWord(Utf8ToUtf16(c.szQuery));
            std::vector<std::string> lib;
            for (int i = 0; i < n; ++i) {
                // The getters below read the selected hit, so each one has to be selected first.
                ASSERT_EQ(d.SelectItem(i), i);
                lib.push_back(std::to_string(d.GetDictionaryNumber()) + " " + std::to_string(d.GetPage()) + " " +
                              std::to_string(d.GetOffs()) + " " + Utf16ToUtf8(d.GetTitle()));
            }
            EXPECT_EQ(ToolHits(r.out), lib) << r.out;
            // Status 1 is tied to an empty result of the library, which keeps the table from
            // expecting a status the data does not give.
            EXPECT_EQ(lib.empty(), c.nStatus == 1);
        }
        d.FinalizeDictionary();
    }
}

TEST(QuillexMDict, TextOfAHit)
{
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdx");
    qxtest::CTempDir tmp;
    const fs::path mdx = tmp.CopyIn(qxtest::FixturePath("mdict/en-de-v20-zlib.mdx"));
    RunResult r = RunTool({"search", "--dict", mdx.string(), "--data", (tmp.Path() / "data").string(), "--json",
                           "--with-text", "--method", "exact", "colour-link"},
                          tmp.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    // The page of show: one word, one article, one entry.
    ASSERT_TRUE(j.is_object() && j["words"].is_array() && j["words"].size() == 1) << r.out;
    EXPECT_EQ(j["words"][0].value("heading", ""), "colour-link");
    ASSERT_EQ(j["words"][0]["articles"].size(), 1u) << r.out;
    const nlohmann::json& entries = j["words"][0]["articles"][0]["entries"];
    ASSERT_EQ(entries.size(), 1u) << r.out;
    // An MDict entry can consist of @@@LINK= and the name of another headword. Finding the words
    // of an article, and no such mark in the HTML, shows that the link was followed and not
    // printed.
    EXPECT_NE(entries[0].value("text", "").find("British spelling"), std::string::npos) << r.out;
    EXPECT_EQ(entries[0].value("html", "").find("@@@LINK"), std::string::npos) << r.out;
}

}  // namespace
