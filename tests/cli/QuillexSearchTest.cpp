// QuillexSearchTest.cpp -- quillex search and show run as a user runs them,
// over a copy of the real EPWING books: the JSON hits must be the hits the
// library reports for the same query, and the exit status must say whether
// anything was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;

// The JSON the tool printed; a discarded value when it does not parse.
nlohmann::json ParseJson(const std::string& out)
{
    return nlohmann::json::parse(out, nullptr, false);
}

// "dict page offset" of each hit, as the tool printed them or as the
// library reports them; the keys of each hit in their order.
std::vector<std::string> ToolHits(const std::string& out)
{
    std::vector<std::string> hits;
    nlohmann::json j = ParseJson(out);
    if (j.is_discarded() || !j["hits"].is_array())
        return {"not JSON: " + out};
    for (const nlohmann::json& h : j["hits"])
        hits.push_back(std::to_string(h.value("dict", -1)) + " " + std::to_string(h.value("page", 0u)) +
                       " " + std::to_string(h.value("offset", -1)));
    return hits;
}

// The keys of a JSON object, in the order the tool wrote them.
std::string KeysOf(const nlohmann::ordered_json& j)
{
    std::string keys;
    if (!j.is_object())
        return "not an object";
    for (const auto& item : j.items())
        keys += (keys.empty() ? "" : " ") + item.key();
    return keys;
}

// The keys of the first hit of search --json.
std::string FirstHitKeys(const std::string& out)
{
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(out, nullptr, false);
    if (j.is_discarded() || !j["hits"].is_array() || j["hits"].empty())
        return "";
    return KeysOf(j["hits"][0]);
}

std::u16string U16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

struct Case
{
    const char* szName;
    const char* szQuery;    // ASCII
    const char* szMethod;
    int nMethod;
    int nStatus;
};

TEST(QuillexSearch, JsonHitsAreTheLibrarysHits)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    fs::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    const Case kCases[] = {
        {"forward, one subbook", "Th", "forward", 0, 0},
        {"forward, both subbooks", "t", "forward", 0, 0},
        {"exact", "saitama", "exact", 2, 0},
        {"AND", "T & Tokyo/", "forward", 0, 0},
        {"text scan", "TOKYO", "fulltext", 5, 0},
        {"nothing found", "xyzzy", "forward", 0, 1},
    };
    Quillex::Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "libdata").u16string());
    d.SetDictionaryPath(books.u16string());
    ASSERT_EQ(d.SelectGroup(u"g.grp", true), 2);
    d.SetSearchAllDict(1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        RunResult r = RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(),
                           "--all", "--json", "--method", c.szMethod, c.szQuery},
                          tmp.Path());
        EXPECT_EQ(r.nStatus, c.nStatus) << r.err;
        nlohmann::json j = ParseJson(r.out);
        EXPECT_EQ(j.is_object() ? j.value("query", "") : "", c.szQuery) << r.out;
        d.SelectSearchMethod(c.nMethod);
        int n = d.SearchWord(U16(c.szQuery));
        std::vector<std::string> lib;
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(d.SelectItem(i), i);
            lib.push_back(std::to_string(d.GetDictionaryNumber()) + " " + std::to_string(d.GetPage()) +
                          " " + std::to_string(d.GetOffs()));
        }
        EXPECT_EQ(ToolHits(r.out), lib) << r.out;
        EXPECT_EQ(lib.empty(), c.nStatus == 1);
    }
    d.FinalizeDictionary();
}

// --max N: at most N hits from each dictionary, never fewer while there are
// that many. "T" finds This and That in TEST and Tokyo in CHIMEI.
TEST(QuillexSearch, MaxIsTheNumberOfHitsOfEachDictionary)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    fs::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    const struct
    {
        const char* szMax;
        size_t nHits;
    } kCases[] = {{"1", 2}, {"2", 3}, {"5", 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("--max ") + c.szMax);
        RunResult r = RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(),
                               "--all", "--json", "--max", c.szMax, "T"},
                              tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << r.err;
        EXPECT_EQ(ToolHits(r.out).size(), c.nHits) << r.out;
    }
}

TEST(QuillexSearch, TextOfHitsAndShow)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    fs::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    const std::string data = (tmp.Path() / "data").string();
    RunResult r = RunTool({"search", "--dicts", books.string(), "--data", data, "--json", "--method", "exact", "That"},
                          tmp.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    // The keys of a hit in order; how it matched comes last.
    EXPECT_EQ(FirstHitKeys(r.out), "dict dictName heading page offset match");
    const nlohmann::json hits = ParseJson(r.out);
    ASSERT_TRUE(hits.is_object() && hits["hits"].is_array() && !hits["hits"].empty()) << r.out;

    // --with-text: the page of show, an article per dictionary holding the
    // hit's entry with its text and HTML.
    r = RunTool({"search", "--dicts", books.string(), "--data", data, "--json", "--with-text", "--method", "exact",
                 "That"},
                tmp.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object() && j["words"].is_array() && !j["words"].empty()) << r.out;
    EXPECT_EQ(KeysOf(j), "query words");
    const nlohmann::ordered_json& word = j["words"][0];
    EXPECT_EQ(word.value("heading", ""), "That") << r.out;
    ASSERT_TRUE(word["articles"].is_array() && word["articles"].size() == 1u) << r.out;
    const nlohmann::ordered_json& article = word["articles"][0];
    // The article's "heading": the dictionary's spelling of the word.
    EXPECT_EQ(KeysOf(article), "dict dictName shortName heading entries");
    EXPECT_EQ(article.value("heading", ""), "That") << r.out;
    EXPECT_EQ(article.value("dict", -1), hits["hits"][0].value("dict", -2)) << r.out;
    ASSERT_TRUE(article["entries"].is_array() && article["entries"].size() == 1u) << r.out;
    const nlohmann::ordered_json& entry = article["entries"][0];
    // The keys in order; how the hit matched comes last.
    EXPECT_EQ(KeysOf(entry), "page offset text html match");
    EXPECT_EQ(entry.value("page", 0u), hits["hits"][0].value("page", 1u)) << r.out;
    EXPECT_EQ(entry.value("offset", 0), hits["hits"][0].value("offset", 1)) << r.out;
    EXPECT_EQ(entry.value("text", ""), "## That\n\n\xE3\x81\x82\xE3\x82\x8C") << r.out;
    EXPECT_EQ(entry.value("html", "").substr(0, 1), "<") << r.out;
    EXPECT_EQ(entry.value("match", ""), "exact") << r.out;

    r = RunTool({"show", "--dicts", books.string(), "--data", data, "--method", "forward", "--hit", "1", "t"},
                tmp.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    EXPECT_EQ(r.out, "## That\n\n\xE3\x81\x82\xE3\x82\x8C\n");
    r = RunTool({"show", "--dicts", books.string(), "--data", data, "--html", "--addr", "1:2:44"}, tmp.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    EXPECT_NE(r.out.find("<span class=\"head\">Tokyo</span>"), std::string::npos) << r.out;
    // A book has no page 0 and no offset past its 2048-byte pages.
    for (const char* szAddr : {"1:0:44", "1:2:2048", "1:2:-1"}) {
        r = RunTool({"show", "--dicts", books.string(), "--data", data, "--addr", szAddr}, tmp.Path());
        EXPECT_EQ(r.nStatus, 1) << szAddr;
        EXPECT_NE(r.err.find("a book's address"), std::string::npos) << szAddr << ": " << r.err;
    }
    r = RunTool({"show", "--dicts", books.string(), "--data", data, "--method", "forward", "--hit", "5", "t"},
                tmp.Path());
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.err.find("no hit 5"), std::string::npos) << r.err;
}

// --json writes JSON that parses whatever the query holds: quotes,
// backslashes, control characters, characters outside the BMP, and bytes
// that are not UTF-8 (written as U+FFFD). Over the sample books, which
// every build makes.
TEST(QuillexSearch, JsonParsesForAnyQuery)
{
    qxtest::CTempDir tmp;
    const std::string data = (tmp.Path() / "data").string();
    const struct
    {
        const char* szName;
        std::string query;
        std::string expect;   // the query as the JSON gives it back
        int nStatus;
    } kCases[] = {
        {"quotes", "say \"cat\"", "say \"cat\"", 1},
        {"backslashes", "a\\b\\", "a\\b\\", 1},
        {"control characters", "a\x01\x1f\tb\nc\x7f", "a\x01\x1f\tb\nc\x7f", 1},
        {"outside the BMP", "\xF0\x9F\x98\x80\xF0\xA0\x80\x8B", "\xF0\x9F\x98\x80\xF0\xA0\x80\x8B", 1},
        {"not UTF-8", "qzx\xFF", "qzx\xEF\xBF\xBD", 1},
        // Words of the sample texts: the hits (full-width headings, text and
        // HTML) are written too.
        {"found", "animal", "animal", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        RunResult r = RunTool({"search", "--dicts", QX_SAMPLES_DIR, "--data", data, "--all", "--json",
                               "--with-text", "--method", "fulltext", c.query},
                              tmp.Path());
        EXPECT_EQ(r.nStatus, c.nStatus) << r.err;
        nlohmann::json j = ParseJson(r.out);
        ASSERT_TRUE(j.is_object()) << r.out;
        EXPECT_EQ(j.value("query", ""), c.expect);
        ASSERT_TRUE(j["words"].is_array()) << r.out;
        EXPECT_EQ(j["words"].empty(), c.nStatus == 1) << r.out;
        for (const nlohmann::json& word : j["words"]) {
            EXPECT_FALSE(word.value("heading", "").empty()) << r.out;
            ASSERT_TRUE(word["articles"].is_array() && !word["articles"].empty()) << r.out;
            for (const nlohmann::json& article : word["articles"]) {
                ASSERT_TRUE(article["entries"].is_array() && !article["entries"].empty()) << r.out;
                for (const nlohmann::json& entry : article["entries"])
                    EXPECT_FALSE(entry.value("html", "").empty()) << r.out;
            }
        }
    }
}

TEST(QuillexSearch, BadArgumentsAndMissingFolders)
{
    qxtest::CTempDir tmp;
    const std::string data = (tmp.Path() / "data").string();
    const struct
    {
        const char* szName;
        std::vector<std::string> args;
        int nStatus;
        const char* szErr;
    } kCases[] = {
        {"no query", {"search", "--data", data}, 2, "needs a QUERY"},
        // Bytes that are not UTF-8 are dropped: nothing left is no query
        // (an empty one would match every headword).
        {"a query of bytes that are not UTF-8", {"search", "--data", data, "\xC3"}, 2, "not UTF-8 text"},
        {"the same for show", {"show", "--data", data, "\xFF\xFE"}, 2, "not UTF-8 text"},
        {"the same for the page", {"search", "--with-text", "--data", data, "\xC3"}, 2, "not UTF-8 text"},
        {"unknown method", {"search", "--method", "sideways", "x"}, 2, "--method must be"},
        {"zero hits limit", {"search", "--max", "0", "x"}, 2, "--max must be"},
        {"an unknown option of show", {"show", "--jsn", "x"}, 2, "unknown option"},
        {"json is for the page of a word", {"show", "--json", "--hit", "0", "x"}, 2, "show --json shows the page"},
        {"address with a query", {"show", "--addr", "0:1", "x"}, 2, "takes no QUERY"},
        // Page 0 is an address of other formats; numbers past 32 bits are none.
        {"bad address", {"show", "--addr", "0:x"}, 2, "--addr needs"},
        {"page past 32 bits", {"show", "--addr", "0:4294967296"}, 2, "--addr needs"},
        {"offset past 32 bits", {"show", "--addr", "0:1:2147483648"}, 2, "--addr needs"},
        {"missing dictionary folder", {"search", "--data", data, "--dicts", (tmp.Path() / "none").string(), "x"},
         1, "no such folder"},
        {"missing group file", {"search", "--data", data, "--group", (tmp.Path() / "g.grp").string(), "x"},
         1, "no such group file"},
        {"empty folder", {"search", "--data", data, "--dicts", tmp.Path().string(), "x"}, 1,
         "no dictionaries found"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        RunResult r = RunTool(c.args, tmp.Path());
        EXPECT_EQ(r.nStatus, c.nStatus);
        EXPECT_NE(r.err.find(c.szErr), std::string::npos) << r.err;
    }
}

TEST(QuillexSearch, UnreadableDictionaryIsNamed)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    fs::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    const std::string data = (tmp.Path() / "data").string();
    const std::string group = (tmp.Path() / "g.grp").string();
    RunResult r = RunTool({"list", "--dicts", books.string(), "--data", data, "--group", group}, tmp.Path());
    ASSERT_EQ(r.nStatus, 0) << r.err;
    // The text file of the second subbook is cut to nothing after the group was made.
    fs::resize_file(books / "chimei" / "DATA" / "HONMON", 0);
    r = RunTool({"search", "--data", data, "--group", group, "--all", "This"}, tmp.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("This"), std::string::npos) << r.out;
}

// Searching every dictionary does not depend on the first one: whichever
// subbook cannot be read, the other one is still searched.
TEST(QuillexSearch, AllDictionariesSearchedPastAnUnreadableOne)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    const struct
    {
        const char* szCut;
        const char* szFound;
    } kCases[] = {{"test", "Tokyo"}, {"chimei", "That"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.szCut) + " cut");
        qxtest::CTempDir tmp;
        fs::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
        const std::string data = (tmp.Path() / "data").string();
        const std::string group = (tmp.Path() / "g.grp").string();
        RunResult r = RunTool({"list", "--dicts", books.string(), "--data", data, "--group", group}, tmp.Path());
        ASSERT_EQ(r.nStatus, 0) << r.err;
        fs::resize_file(books / c.szCut / "DATA" / "HONMON", 0);
        r = RunTool({"search", "--data", data, "--group", group, "--all", "T"}, tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << r.err;
        EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find(c.szFound), std::string::npos) << r.out;
    }
}

}  // namespace
