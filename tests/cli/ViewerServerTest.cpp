// ViewerServerTest.cpp -- the web viewer's HTTP server over books built
// here: every API route with good and bad parameters, the viewer's own
// files and their security headers, the files/ folder and attempts to read
// past it, and the guards against requests from other sites.
#include "viewer/CViewerServer.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "quillex/Dictionary.h"
#include "search/SearchTestBook.h"
#include "support/Fixtures.h"
#include "text/PathText.h"
#include "support/StarDictBuilder.h"
#include "viewer/CViewerApi.h"
#include "viewer/CViewerStore.h"

namespace {

using nlohmann::json;
using qxtest::SEARCH_SUBBOOK;

// Two small books with an overlap: APPLE is in both, the other words in one. A search for words
// that begin with A therefore has four hits (APPLE, APRICOT, APPLE, ASH) but three headwords. The
// number beside each full-width key is the index of its entry in the list above it.
std::vector<SEARCH_SUBBOOK> Subbooks()
{
    SEARCH_SUBBOOK a;
    a.dir = "FRUITS";
    a.entries = {"APPLE", "APRICOT", "BANANA"};
    a.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＡＰＲＩＣＯＴ", {1}}, {u"ＢＡＮＡＮＡ", {2}}};
    SEARCH_SUBBOOK b;
    b.dir = "TREES";
    b.entries = {"APPLE", "ASH"};
    b.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＡＳＨ", {1}}};
    return {a, b};
}

// Every test talks over loopback to a real server that runs on its own thread. A request goes from
// the client to the server, then to the API or the store, and the API works on the one engine,
// dict. Some tests also use dict or the data folder directly, to add dictionaries or plant files
// between requests.
class ViewerServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        ASSERT_EQ(qxtest::WriteSearchBook(dir.Path() / "books" / "BOOK", Subbooks()).size(), 2u);
        // This book lies outside the folder the engine is opened on, so it is not in the list
        // until a test adds it by path.
        ASSERT_EQ(qxtest::WriteSearchBook(dir.Path() / "more" / "BOOK2", {Subbooks()[1]}).size(), 1u);
        data = dir.Path() / "data";
        fs::create_directories(data / "files" / "001");
        std::ofstream(data / "files" / "001" / "pic.png", std::ios::binary) << "\x89PNG fake";
        // The file lies above the files folder, and a link inside that folder points to it. Tests
        // try to reach it both by path and through the link.
        std::ofstream(dir.Path() / "secret.txt") << "secret";
        fs::create_symlink(dir.Path() / "secret.txt", data / "files" / "link.txt");
        dict.InitializeDictionary();
        dict.SetDataPath(data.u16string());
        dict.SetDictionaryPath((dir.Path() / "books").u16string());
        // The two dictionaries become number 0, FRUITS, and number 1, TREES. The API gets the same
        // group name, and the edited list is later read back from that file.
        ASSERT_EQ(dict.SelectGroup(u"TAVOLET.grp", true), 2);
        api = std::make_unique<CViewerApi>(&dict, data.string(), "TAVOLET.grp");
        VIEWER_OPTIONS opt;
        // Port 0 lets the system pick a free port; Start returns the one it got.
        opt.nPort = 0;
        opt.szFilesDir = (data / "files").string();
        store = std::make_unique<CViewerStore>(data);
        opt.pStore = store.get();
        server = std::make_unique<CViewerServer>(api.get(), opt);
        nPort = server->Start();
        ASSERT_GT(nPort, 0);
        // Run blocks until Stop, so it needs a thread of its own. Start has already returned the
        // port by then, and the client can be built at once.
        thread = std::thread([this] { server->Run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", nPort);
    }
    void TearDown() override
    {
        // Stop lets Run return, and the join waits for that. Only then is the engine finalized,
        // because handlers may use it until the server thread has ended.
        server->Stop();
        if (thread.joinable())
            thread.join();
        dict.FinalizeDictionary();
    }
    // GET path; the status and the body parsed as JSON (null when it is not).
    std::pair<int, json> Get(const std::string& path)
    {
        auto res = client->Get(path);
        // Status 0 stands for no answer at all, so it cannot be mistaken for an HTTP status.
        if (!res)
            return {0, json()};
        // Parsing runs with exceptions off: a body that is not JSON gives a discarded value, for
        // which is_object() and contains() are false, so a test fails on its own check and not on
        // a throw.
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // Parameters travel in the query string and the body stays empty. The header is sent unless a
    // test leaves it out to see the request refused.
    std::pair<int, json> Post(const std::string& path, bool bHeader = true)
    {
        httplib::Headers h;
        if (bHeader)
            h.emplace("X-Quillex", "1");
        auto res = client->Post(path, h, "", "text/plain");
        if (!res)
            return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }

    // Members are destroyed in reverse order, so the server goes before the store and API it
    // points to, the API before the engine, and the temporary directory last.
    qxtest::CTempDir dir;
    std::filesystem::path data;
    Quillex::Dictionary dict;
    std::unique_ptr<CViewerApi> api;
    std::unique_ptr<CViewerStore> store;
    std::unique_ptr<CViewerServer> server;
    std::unique_ptr<httplib::Client> client;
    std::thread thread;
    int nPort = 0;
};

TEST_F(ViewerServerTest, ServesTheViewerUnderAPolicyThatRunsOnlyItsOwnScript)
{
    for (const char* path : {"/", "/index.html", "/viewer.js", "/viewer.css"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        const std::string csp = res->get_header_value("Content-Security-Policy");
        EXPECT_NE(csp.find("script-src 'self'"), std::string::npos) << path;
        // The semicolon straight after 'self' shows that the directive ends there, with no further
        // source such as 'unsafe-inline' allowed.
        EXPECT_NE(csp.find("script-src 'self';"), std::string::npos) << path;
        EXPECT_EQ(csp.find("unsafe-eval"), std::string::npos) << path;
        EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff") << path;
    }
    // The page has to load its script from a file, because this policy would block an inline one.
    EXPECT_NE(client->Get("/")->body.find("<script src=\"/viewer.js\""), std::string::npos);
    EXPECT_EQ(client->Get("/viewer.js")->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
}

TEST_F(ViewerServerTest, ListsDictionariesWithTheirMethods)
{
    auto [status, j] = Get("/api/dicts");
    ASSERT_EQ(status, 200);
    ASSERT_EQ(j["dicts"].size(), 2u);
    EXPECT_EQ(j["dicts"][0]["name"], "FRUITS");
    EXPECT_EQ(j["dicts"][1]["name"], "TREES");
    EXPECT_EQ(j["dicts"][0]["methods"], json({"forward", "exact", "fulltext"}));
    // Seven names go with method numbers 0 to 6, which is why other tests use 7 and 9 as bad
    // values.
    EXPECT_EQ(j["methodNames"].size(), 7u);
}

TEST_F(ViewerServerTest, SearchesAndShowsEntries)
{
    // In FRUITS alone, "AP" begins APPLE and APRICOT but not BANANA, hence two hits.
    auto [status, j] = Get("/api/search?q=AP&method=0&dict=0");
    ASSERT_EQ(status, 200) << j.dump();
    EXPECT_EQ(j["count"], 2);
    ASSERT_EQ(j["hits"].size(), 2u);
    EXPECT_EQ(j["hits"][1]["dictName"], "FRUITS");
    // This search replaces the list that hit numbers refer to. Hit 1 is now APPLE in TREES, where
    // the search before it had APRICOT in FRUITS.
    auto [s2, all] = Get("/api/search?q=APPLE&method=2&all=1");
    ASSERT_EQ(s2, 200);
    ASSERT_EQ(all["count"], 2);
    EXPECT_EQ(all["hits"][1]["dict"], 1);

    auto [s3, entry] = Get("/api/entry?hit=1");
    ASSERT_EQ(s3, 200) << entry.dump();
    EXPECT_EQ(entry["dict"], 1);
    EXPECT_NE(entry["html"].get<std::string>().find("ＡＰＰＬＥ"), std::string::npos) << entry.dump();
    const unsigned nPage = entry["page"];
    const int nOffs = entry["offset"];

    // The address just read must lead back to the same entry without any hit number.
    auto [s4, byAddr] = Get("/api/entry?dict=1&page=" + std::to_string(nPage) + "&offset=" + std::to_string(nOffs));
    ASSERT_EQ(s4, 200);
    EXPECT_EQ(byAddr["page"], nPage);
    // APPLE is the first of the two entries in TREES, so there is an entry to step on to.
    auto [s5, next] = Get("/api/next");
    ASSERT_EQ(s5, 200) << next.dump();
    EXPECT_TRUE(next["page"] != nPage || next["offset"] != nOffs);
    EXPECT_EQ(Get("/api/prev").first, 200);
}

TEST_F(ViewerServerTest, ListsEachHeadwordOnceAndShowsItsPageFromEveryDictionary)
{
    auto [status, j] = Get("/api/search?q=A&method=0&all=1");
    ASSERT_EQ(status, 200) << j.dump();
    EXPECT_EQ(j["count"], 4);
    EXPECT_EQ(j["listed"], 4);
    ASSERT_EQ(j["headwords"].size(), 3u) << j.dump();
    // Headwords in the order their first hits come, APPLE once for both.
    std::map<std::string, json> byHeading;
    // Keyed by heading, the checks below do not depend on the position of a headword in the list.
    for (const json& w : j["headwords"])
        byHeading[w["heading"]] = w;
    ASSERT_TRUE(byHeading.count("ＡＰＰＬＥ")) << j.dump();
    EXPECT_EQ(byHeading["ＡＰＰＬＥ"]["dicts"], 2);
    EXPECT_EQ(byHeading["ＡＰＰＬＥ"]["hits"], 2);
    EXPECT_EQ(byHeading["ＡＳＨ"]["dicts"], 1);

    auto [s2, page] = Get("/api/word?q=A&method=0&all=1&word=" + httplib::detail::encode_query_param("ＡＰＰＬＥ"));
    ASSERT_EQ(s2, 200) << page.dump();
    EXPECT_EQ(page["heading"], "ＡＰＰＬＥ");
    ASSERT_EQ(page["groups"].size(), 2u);
    EXPECT_EQ(page["groups"][0]["dictName"], "FRUITS");
    EXPECT_EQ(page["groups"][1]["dictName"], "TREES");
    for (const json& g : page["groups"]) {
        // The word has one entry in each book, and each group must hold its own and no hit for the
        // other words of the search.
        ASSERT_EQ(g["entries"].size(), 1u);
        EXPECT_NE(g["entries"][0]["html"].get<std::string>().find("ＡＰＰＬＥ"), std::string::npos) << g.dump();
    }
    // The first entry of the page is the current one: the next entry
    // follows it in FRUITS.
    auto [s3, next] = Get("/api/next");
    ASSERT_EQ(s3, 200) << next.dump();
    EXPECT_NE(next["html"].get<std::string>().find("ＡＰＲＩＣＯＴ"), std::string::npos) << next.dump();
    // PEAR is a well-formed request for a word that the search did not find, so it gets 404 and
    // not the 400 of a bad parameter.
    EXPECT_EQ(Get("/api/word?q=A&method=0&all=1&word=PEAR").first, 404);
    // A list cut short says there is more: one dictionary alone too.
    for (const char* path : {"/api/search?q=A&method=0&all=1&max=1", "/api/search?q=A&method=0&dict=0&max=1"}) {
        auto [s4, cut] = Get(path);
        ASSERT_EQ(s4, 200) << path;
        // "listed" is what was handed over and "count" tells that more was found, so with max=1
        // the two must differ.
        EXPECT_EQ(cut["listed"], 1) << path;
        EXPECT_GT(cut["count"].get<int>(), 1) << path << " " << cut.dump();
        EXPECT_EQ(cut["headwords"].size(), 1u) << path;
    }
}

TEST_F(ViewerServerTest, HeadwordsThatDifferInCaseAndWidthAreOnePageInGroupOrder)
{
    // After the book's FRUITS and TREES (full-width ＡＰＰＬＥ): a StarDict
    // that spells it "Apple", then one with "apple".
    const auto caps = qxtest::WriteStarDict(dir.Path() / "caps", "caps", {{"Apple", "caps apple"}});
    const auto lower = qxtest::WriteStarDict(dir.Path() / "lower", "lower", {{"apple", "lower apple"}});
    // Each call adds one dictionary at the end of the list, so "Apple" is in dictionary 2 and
    // "apple" in dictionary 3.
    ASSERT_EQ(dict.AddCatalog(caps.u16string()), 1);
    ASSERT_EQ(dict.AddCatalog(lower.u16string()), 1);
    auto [status, j] = Get("/api/search?q=apple&method=2&all=1");
    ASSERT_EQ(status, 200) << j.dump();
    ASSERT_EQ(j["headwords"].size(), 1u) << j.dump();
    // The shared headword takes its spelling from the first dictionary in the group that has it,
    // here the full-width one, though the query was typed in lower case.
    EXPECT_EQ(j["headwords"][0]["heading"], "ＡＰＰＬＥ");
    EXPECT_EQ(j["headwords"][0]["dicts"], 4);
    // Any spelling of the word opens its page.
    for (const char* szWord : {"ＡＰＰＬＥ", "Apple", "apple"}) {
        auto [s2, page] = Get("/api/word?q=apple&method=2&all=1&word=" + httplib::detail::encode_query_param(szWord));
        ASSERT_EQ(s2, 200) << szWord << " " << page.dump();
        EXPECT_EQ(page["heading"], "ＡＰＰＬＥ");
        std::vector<std::pair<int, std::string>> groups;
        for (const json& g : page["groups"])
            groups.emplace_back(g["dict"].get<int>(), g["heading"].get<std::string>());
        // The page has one heading, but each group keeps the spelling of its own dictionary, and
        // the groups follow the order of the list.
        EXPECT_EQ(groups, (std::vector<std::pair<int, std::string>>{
                              {0, "ＡＰＰＬＥ"}, {1, "ＡＰＰＬＥ"}, {2, "Apple"}, {3, "apple"}}))
            << page.dump();
    }
}

TEST_F(ViewerServerTest, KeepsSearchesAndFavouritesAndRefusesBadOnes)
{
    EXPECT_EQ(Post("/api/recent?q=APPLE&method=2&all=1").first, 200);
    EXPECT_EQ(Post("/api/recent?q=AS&method=0&dict=1").first, 200);
    auto [s1, recent] = Get("/api/recent");
    ASSERT_EQ(s1, 200);
    ASSERT_EQ(recent["items"].size(), 2u);
    // The later search comes first. It was made in dictionary 1 only, so the item carries that
    // dictionary's name.
    EXPECT_EQ(recent["items"][0]["query"], "AS");
    EXPECT_EQ(recent["items"][0]["dictName"], "TREES");
    const std::string apple = httplib::detail::encode_query_param("ＡＰＰＬＥ");
    EXPECT_EQ(Post("/api/favourites/add?word=" + apple + "&q=APPLE&method=2&all=1").first, 200);
    EXPECT_EQ(Get("/api/favourites?word=" + apple).second["favourite"], true);
    auto tsv = client->Get("/api/favourites.tsv");
    ASSERT_TRUE(tsv);
    EXPECT_EQ(tsv->status, 200);
    // A favourite keeps the word together with the search that led to it. Method 2 is written out
    // as "exact" and all=1 as "all"; the match stops before the time, which differs from run to
    // run.
    EXPECT_NE(tsv->body.find("ＡＰＰＬＥ\tAPPLE\texact\tall\t"), std::string::npos) << tsv->body;
    EXPECT_EQ(Post("/api/favourites/remove?word=" + apple).first, 200);
    EXPECT_EQ(Get("/api/favourites?word=" + apple).second["favourite"], false);
    EXPECT_EQ(Post("/api/recent/clear").first, 200);
    EXPECT_TRUE(Get("/api/recent").second["items"].empty());
    const std::string kBad[] = {
        "/api/recent?method=0",
        "/api/recent?q=A",
        "/api/recent?q=A&method=7",
        "/api/recent?q=A&method=0&dict=7",
        "/api/recent?q=%FF&method=0&all=1",
        "/api/recent?q=" + std::string(2000, 'a') + "&method=0&all=1",
        "/api/favourites/add?q=A&method=0&all=1",
        "/api/favourites/add?word=%C3&q=A&method=0&all=1",
        "/api/favourites/remove",
    };
    // These go out with the viewer's header, so the 400 comes from the parameters and not from the
    // request guard, which answers 403. Among them are a missing query, method or word, numbers
    // out of range, a query of 2000 characters, and %FF and a lone %C3, neither of which is UTF-8.
    for (const std::string& path : kBad) {
        auto [status, j] = Post(path);
        EXPECT_EQ(status, 400) << path.substr(0, 80);
        EXPECT_TRUE(j.contains("error")) << path.substr(0, 80);
    }
}

TEST_F(ViewerServerTest, SetsADamagedFavouritesFileAsideAndSaysSo)
{
    // The damage is planted while the server runs and before any favourites request, so the first
    // listing is what discovers it.
    std::ofstream(data / "favourites.json") << "{\"items\": [ garbage";
    auto [status, j] = Get("/api/favourites");
    ASSERT_EQ(status, 200);
    EXPECT_TRUE(j["items"].empty());
    EXPECT_EQ(j["setAside"], "favourites.json.damaged");
    EXPECT_TRUE(std::filesystem::exists(data / "favourites.json.damaged"));
}

TEST_F(ViewerServerTest, ServesPicturesAndSoundsOfADictionarysFolderOnly)
{
    namespace fs = std::filesystem;
    // The folder is derived from the engine's own path for dictionary 0, so the planted files lie
    // where /dictfiles/0/ looks.
    const fs::path folder = fs::path(Utf16ToUtf8(dict.GetDictionaryPath(0))).parent_path();
    ASSERT_FALSE(folder.empty());
    std::ofstream(folder / "sample.bmp", std::ios::binary) << "BM fake";
    std::ofstream(folder / "notes.txt") << "not a picture";
    auto pic = client->Get("/dictfiles/0/sample.bmp");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->status, 200);
    EXPECT_EQ(pic->get_header_value("Content-Type"), "image/bmp");
    // The refusals differ in cause but not in status: notes.txt exists but is neither picture nor
    // sound, dictionary 9 does not exist, nothing.png is missing, and two paths try to climb out
    // of the folder, one of them percent-encoded.
    for (const char* path : {"/dictfiles/0/notes.txt", "/dictfiles/0/../secret.txt", "/dictfiles/9/sample.bmp",
                             "/dictfiles/0/%2E%2E/secret.txt", "/dictfiles/0/nothing.png"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(ViewerServerTest, FoldsDeinflectsAndSuggests)
{
    const auto ifo = qxtest::WriteStarDict(dir.Path() / "star", "words",
                                           {{"École", "school"}, {"receive", "get"}, {"relieve", "ease"}, {"pony", "horse"}});
    ASSERT_EQ(dict.AddCatalog(ifo.u16string()), 1);
    // The added StarDict follows the two books, so it is dictionary 2; each search below is an
    // exact one in it alone.
    const std::string d = "&dict=2&method=2";
    // Each case finds one entry by a different route. "éCOLE" differs from "École" in case alone
    // and needs no option, "ecole" also lacks the accent and needs accents=1, and "ponies" is
    // reduced to "pony". A plain match stays "exact".
    struct { std::string query; const char* szHeading; const char* szMatch; } cases[] = {
        {"q=%C3%A9COLE" + d, "École", "folded"},
        {"q=ecole&accents=1" + d, "École", "folded"},
        {"q=ponies" + d, "pony", "deinflected"},
        {"q=receive" + d, "receive", "exact"},
    };
    for (const auto& c : cases) {
        auto [status, j] = Get("/api/search?" + c.query);
        ASSERT_EQ(status, 200) << j.dump();
        ASSERT_EQ(j["hits"].size(), 1u) << c.query << " " << j.dump();
        EXPECT_EQ(j["hits"][0]["heading"], c.szHeading) << j.dump();
        EXPECT_EQ(j["hits"][0]["match"], c.szMatch) << j.dump();
        // Suggestions are for searches that find nothing, so here the list is present but empty.
        EXPECT_EQ(j["suggestions"], json::array()) << j.dump();
    }
    // The same "ecole" as above, without accents=1: the missing accent now counts as a difference.
    auto [s1, none] = Get("/api/search?q=ecole" + d);
    EXPECT_EQ(none["count"], 0) << none.dump();
    auto [s2, typo] = Get("/api/search?q=recieve" + d);
    ASSERT_EQ(s2, 200);
    EXPECT_EQ(typo["count"], 0);
    // Both words are one slip away from "recieve": "receive" by swapping two neighbouring letters,
    // "relieve" by changing c to l.
    EXPECT_EQ(typo["suggestions"], json::array({"receive", "relieve"})) << typo.dump();
    EXPECT_EQ(Get("/api/search?q=a&accents=2").first, 400);
    // Patterns: hits, a JSON error for an invalid one, the limit said.
    auto [s3, glob] = Get("/api/search?q=re*" + d + "&pattern=1");
    ASSERT_EQ(s3, 200) << glob.dump();
    // "re*" takes in "receive" and "relieve", but not "École" or "pony".
    EXPECT_EQ(glob["count"], 2) << glob.dump();
    EXPECT_EQ(glob["hits"][0]["match"], "pattern");
    // %5B is an opening bracket that is never closed. The request must come back as a 400 with a
    // message, and so must the unclosed parenthesis below.
    auto [s4, bad] = Get("/api/search?q=re%5B" + d + "&pattern=1");
    EXPECT_EQ(s4, 400);
    EXPECT_NE(bad.value("error", "").find("unbalanced"), std::string::npos) << bad.dump();
    auto [s5, bad2] = Get("/api/search?q=a(b" + d + "&pattern=2");
    EXPECT_EQ(s5, 400) << bad2.dump();
    // max bounds the list, not the search.
    auto [s6, cut] = Get("/api/search?q=*" + d + "&pattern=1&max=1");
    EXPECT_EQ(s6, 200);
    // "*" matches all four words of the dictionary: count gives the four, although one hit is
    // returned.
    EXPECT_EQ(cut["count"], 4) << cut.dump();
    EXPECT_EQ(cut["hits"].size(), 1u);
    EXPECT_FALSE(cut.contains("truncated"));
    EXPECT_EQ(Get("/api/search?q=a&pattern=4").first, 400);
}

TEST_F(ViewerServerTest, WalksTheHistory)
{
    // This gives hits 0 to 3, the four entries the walk is made of.
    Get("/api/search?q=A&method=0&all=1");
    std::vector<json> pages;
    // Fetching an entry is not what this test relies on to fill the history: each page shown is
    // posted by its address.
    auto record = [&](const json& e) {
        auto [sh, h] = Post("/api/history?dict=" + std::to_string(int(e["dict"])) + "&page=" +
                            std::to_string(unsigned(e["page"])) + "&offset=" + std::to_string(int(e["offset"])));
        EXPECT_EQ(sh, 200) << h.dump();
    };
    for (int hit : {0, 1, 2}) {
        auto [s, e] = Get("/api/entry?hit=" + std::to_string(hit));
        ASSERT_EQ(s, 200);
        pages.push_back(e);
        record(e);
    }
    // Two pages are the same when dictionary, page and offset agree. The found flag comes first,
    // as a step past either end reports false.
    auto same = [](const json& h, const json& e) {
        return h["found"] == true && h["dict"] == e["dict"] && h["page"] == e["page"] && h["offset"] == e["offset"];
    };
    EXPECT_TRUE(same(Get("/api/history?dir=-1").second, pages[1])) << "back from the third page";
    EXPECT_TRUE(same(Get("/api/history?dir=-1").second, pages[0])) << "back again";
    // The failed step leaves the position on the first page, so the forward step below arrives at
    // the second and not the first.
    EXPECT_FALSE(Get("/api/history?dir=-1").second["found"]) << "nothing before the first";
    EXPECT_TRUE(same(Get("/api/history?dir=1").second, pages[1])) << "forward";
    // A new page shown after stepping back keeps the page it was reached from.
    auto [s, fourth] = Get("/api/entry?hit=3");
    ASSERT_EQ(s, 200);
    // The position is on the second page here, so the new page takes the place of the third. The
    // history is now first, second, new, which the steps below walk back and forth.
    record(fourth);
    EXPECT_TRUE(same(Get("/api/history?dir=-1").second, pages[1])) << "back from the new page";
    EXPECT_TRUE(same(Get("/api/history?dir=-1").second, pages[0]));
    EXPECT_TRUE(same(Get("/api/history?dir=1").second, pages[1]));
    EXPECT_TRUE(same(Get("/api/history?dir=1").second, fourth));
    EXPECT_FALSE(Get("/api/history?dir=1").second["found"]);
}

TEST_F(ViewerServerTest, BadParametersGetA400WithAJsonError)
{
    const char* kBad[] = {
        "/api/search",                       "/api/search?q=A&method=9",   "/api/search?q=A&method=x",
        "/api/search?q=&method=0",           "/api/search?q=A&dict=7",     "/api/search?q=A&all=2",
        "/api/search?q=A&max=0",             "/api/entry",                 "/api/entry?hit=-1",
        "/api/entry?hit=99",                 "/api/entry?dict=0",          "/api/entry?dict=0&page=0",
        "/api/entry?dict=0&page=2&offset=2048", "/api/entry?dict=9&page=2", "/api/entry?dict=0&page=2x",
        "/api/history?dir=0",                "/api/history",               "/api/menu",
        "/api/menu?dict=5",                  "/api/copyright?dict=-1",
    };
    // Besides missing and out-of-range values, the list has numbers with something wrong in them:
    // "2x" must be refused whole and not read as 2, and dir=0 is neither back nor forward.
    for (const char* path : kBad) {
        auto [status, j] = Get(path);
        EXPECT_EQ(status, 400) << path;
        EXPECT_TRUE(j.is_object() && j.contains("error")) << path << ": " << j.dump();
    }
    // Queries the engine is never given: too long, not UTF-8, with a NUL;
    // and the one page of a word without the word or with a bad search.
    const std::string kBadQueries[] = {
        "/api/search?method=0&q=" + std::string(5000, 'a'),
        "/api/search?method=0&q=%FF%FE",
        "/api/search?method=0&q=A%C3",
        "/api/search?method=0&q=A%00B",
        "/api/word?q=A&method=0",
        "/api/word?q=A&method=9&word=A",
        "/api/word?q=A&dict=7&word=A",
        "/api/word?q=%C0%AF&method=0&word=A",
    };
    // %C3 at the end is a sequence cut short, and %C0%AF is an overlong form that UTF-8 forbids
    // even though its bits spell a slash.
    for (const std::string& path : kBadQueries) {
        auto [status, j] = Get(path);
        EXPECT_EQ(status, 400) << path.substr(0, 80);
        EXPECT_TRUE(j.is_object() && j.contains("error")) << path.substr(0, 80) << ": " << j.dump();
    }
    // A request line longer than the HTTP library takes is refused before
    // any handler runs (414); the server goes on answering.
    EXPECT_EQ(Get("/api/search?method=0&q=" + std::string(100000, 'a')).first, 414);
    // Neither dict nor all is given, and the request is still valid: both may be left out.
    EXPECT_EQ(Get("/api/search?q=A&method=0").first, 200);
    auto [sNone, none] = Get("/api/nothing-here");
    EXPECT_EQ(sNone, 404);
    EXPECT_TRUE(none.contains("error"));
    auto [sMenu, menu] = Get("/api/menu?dict=0");
    // Dictionary 0 exists and merely has no menu, hence 404; the menu request for dictionary 5
    // above names none and gets 400.
    EXPECT_EQ(sMenu, 404) << "a book without a menu";
}

TEST_F(ViewerServerTest, EditsTheDictionaryListAndSavesIt)
{
    // The same request is sent twice, without and with the header, so the header alone decides
    // between 403 and 200.
    EXPECT_EQ(Post("/api/dicts/rename?dict=1&name=trees", false).first, 403) << "no viewer header";
    auto [s1, r] = Post("/api/dicts/rename?dict=1&name=trees");
    ASSERT_EQ(s1, 200);
    EXPECT_EQ(r["shortName"], "trees");
    // TREES moves from 1 to 0 and takes its new short name along.
    EXPECT_EQ(Post("/api/dicts/move?from=1&to=0").first, 200);
    EXPECT_EQ(Get("/api/dicts").second["dicts"][0]["shortName"], "trees");
    auto [s2, added] = Post("/api/dicts/add?path=" + httplib::detail::encode_query_param((dir.Path() / "more").string()));
    ASSERT_EQ(s2, 200) << added.dump();
    EXPECT_EQ(added["added"], 1);
    // The parameter is well-formed but nothing is at that path, so the answer is 404 and not 400.
    EXPECT_EQ(Post("/api/dicts/add?path=%2Fno%2Fsuch").first, 404);
    // The added book was number 2. Once it is removed, 2 is past the end of the list and the same
    // request fails.
    EXPECT_EQ(Post("/api/dicts/remove?dict=2").first, 200);
    EXPECT_EQ(Post("/api/dicts/remove?dict=2").first, 400);
    EXPECT_EQ(Post("/api/dicts/move?from=0&to=5").first, 400);
    EXPECT_EQ(Post("/api/dicts/rename?dict=0").first, 400);
    // The group file was written with the new order and short name.
    std::ifstream in(data / "TAVOLET.grp");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new order must be in the file itself. The comparison also fails if TREES is missing,
    // since find then returns the largest possible position.
    EXPECT_LT(text.find("TREES"), text.find("FRUITS")) << text;
    EXPECT_NE(text.find("|trees|"), std::string::npos) << text;
}

TEST_F(ViewerServerTest, ServesFilesOnlyFromTheFilesFolder)
{
    auto ok = client->Get("/files/001/pic.png");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    // The type goes by the file's extension, as the content is no real picture.
    EXPECT_EQ(ok->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(ok->body, "\x89PNG fake");
    // The paths climb with dots, plain or encoded, give an absolute path, follow the link, name a
    // folder, or hide a NUL after a valid name. Each is answered like a file that is not there.
    const char* kRefused[] = {
        "/files/../secret.txt",       "/files/%2e%2e/secret.txt",  "/files/%2E%2E%2Fsecret.txt",
        "/files/001/../../secret.txt", "/files//etc/passwd",        "/files/%2Fetc%2Fpasswd",
        "/files/link.txt",            "/files/001",                "/files/missing.png",
        "/secret.txt",                "/../secret.txt",            "/files/001/pic.png%00.txt",
    };
    for (const char* path : kRefused) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        // Several of these paths contain the word themselves, so this check also fails if the
        // error body repeats the requested path.
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
    }
}

TEST_F(ViewerServerTest, AnswersOnlyToItsOwnName)
{
    // The connection still goes to the loopback address and the port is right, so the name in the
    // Host header is all that differs from an accepted request.
    httplib::Headers h = {{"Host", "attacker.example:" + std::to_string(nPort)}};
    auto res = client->Get("/api/dicts", h);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    httplib::Headers local = {{"Host", "localhost:" + std::to_string(nPort)}};
    EXPECT_EQ(client->Get("/api/dicts", local)->status, 200);
}

}  // namespace
