// QuillexMatchTest.cpp -- `quillex search` with folding, deinflection,
// patterns and suggestions on a StarDict dictionary: what each option
// finds, how the JSON says each hit matched, the suggestions on no hits,
// and bad patterns and options as usage errors; and the pattern methods
// over the real EPWING books, whose hits are the library's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "support/StarDictBuilder.h"

namespace {

// Each test gets a new StarDict dictionary and data folder, so nothing is carried over from one
// test to the next.
class QuillexMatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<qxtest::STARDICT_BUILD_ENTRY> e;
        // The words are picked for the options: Übung for case and accents, ZINE for width, カタカナ
        // for kana, Apple and 食べる for inflected forms, and receive and relieve as close neighbours
        // of one misspelling.
        for (const char* w : {"Übung", "Apple", "apple pie", "receive", "relieve", "食べる", "カタカナ", "ZINE"})
            e.push_back({w, std::string("text of ") + w});
        ifo = qxtest::WriteStarDict(tmp.Path() / "dict", "match", e).string();
        data = (tmp.Path() / "data").string();
    }
    qxtest::RunResult Search(std::vector<std::string> args)
    {
        // The dictionary and data folder go first, so a "--" among the arguments of a case can't
        // turn them into search words.
        std::vector<std::string> all = {"search", "--dict", ifo, "--data", data};
        all.insert(all.end(), args.begin(), args.end());
        return qxtest::RunTool(all, tmp.Path());
    }
    static std::string Headings(const nlohmann::json& j)
    {
        // Hits are joined as "heading:match", with ":rule" added where the JSON has one, for
        // example "Apple:deinflected:plural (-s)". No hits give an empty string. As j is const,
        // "hits" must be present: the const operator[] does not add a missing key.
        std::string s;
        for (const auto& h : j["hits"])
            s += (s.empty() ? "" : " | ") + h.value("heading", "") + ":" + h.value("match", "") +
                 (h.contains("rule") ? ":" + h.value("rule", "") : "");
        return s;
    }

    qxtest::CTempDir tmp;
    std::string ifo, data;
};

TEST_F(QuillexMatch, OptionsAndWhatTheyFind)
{
    // Without options, case, width and kana are folded but accents are not: "übung" finds Übung
    // while "ubung" needs "case,accents". Naming levels replaces the default set, so "--fold case"
    // loses the full-width ＺＩＮＥ. "recieve" is one swap away from receive and one letter away from
    // relieve, so fuzzy search gives both. The regex "[,]" ends with 1, not 2, because it is a
    // valid pattern that no headword matches.
    struct { std::vector<std::string> args; int nStatus; const char* szHeadings; } cases[] = {
        {{"--method", "exact", "übung"}, 0, "Übung:folded"},
        {{"--method", "exact", "--no-fold", "übung"}, 1, ""},
        {{"--method", "exact", "ＺＩＮＥ"}, 0, "ZINE:folded"},
        {{"--method", "exact", "--fold", "case", "ＺＩＮＥ"}, 1, ""},
        {{"--method", "exact", "かたかな"}, 0, "カタカナ:folded"},
        {{"--method", "exact", "ubung"}, 1, ""},
        {{"--method", "exact", "--fold", "case,accents", "ubung"}, 0, "Übung:folded"},
        {{"--method", "exact", "apples"}, 0, "Apple:deinflected:plural (-s)"},
        {{"--method", "exact", "--no-deinflect", "apples"}, 1, ""},
        {{"--method", "exact", "食べました"}, 0, "食べる:deinflected:polite past"},
        {{"--method", "exact", "Apple"}, 0, "Apple:exact"},
        {{"--method", "glob", "appl*"}, 0, "Apple:pattern | apple pie:pattern"},
        {{"--method", "glob", "a?ple"}, 0, "Apple:pattern"},
        {{"--method", "regex", "^re.*ve$"}, 0, "receive:pattern | relieve:pattern"},
        {{"--method", "fuzzy", "recieve"}, 0, "receive:suggested | relieve:suggested"},
        // A pattern in brackets is one word, commas and all, also after "--".
        {{"--method", "glob", "[Zz]*[Ee]"}, 0, "ZINE:pattern"},
        {{"--method", "glob", "--", "[Zz]*[Ee]"}, 0, "ZINE:pattern"},
        {{"--method", "regex", "[,]"}, 1, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The option goes to the front because one case contains "--", and anything after that
        // would be read as part of the query.
        args.insert(args.begin(), "--json");
        qxtest::RunResult r = Search(args);
        std::string what = c.args.back() + " " + r.err;
        EXPECT_EQ(r.nStatus, c.nStatus) << what;
        nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        // This holds for the cases with status 1 too: a search without hits still prints a JSON
        // object, with an empty list.
        ASSERT_TRUE(j.is_object()) << what << r.out;
        EXPECT_EQ(Headings(j), c.szHeadings) << what;
    }
}

TEST_F(QuillexMatch, SuggestionsOnNoHits)
{
    qxtest::RunResult r = Search({"--method", "exact", "recieve"});
    EXPECT_EQ(r.nStatus, 1);
    // In plain output the suggestions go to stderr, and the whole text is compared, newline
    // included. With --json they move into the object.
    EXPECT_EQ(r.err, "did you mean: receive, relieve?\n");
    r = Search({"--json", "--method", "exact", "recieve"});
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["suggestions"], nlohmann::json::array({"receive", "relieve"}));
    r = Search({"--json", "--method", "exact", "zzzzqqqq"});
    j = nlohmann::json::parse(r.out, nullptr, false);
    // When nothing is close enough the key is still there with an empty array, unlike a search
    // with hits, which has no such key.
    EXPECT_EQ(j["suggestions"], nlohmann::json::array());
    EXPECT_EQ(r.err, "");
    // A search with hits has no suggestions key.
    r = Search({"--json", "--method", "exact", "receive"});
    j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.contains("suggestions")) << r.out;
}

TEST_F(QuillexMatch, BadPatternsLimitsAndQueries)
{
    // A "]" directly after "[" does not close the set, so "[]" counts as unbalanced. One unknown
    // name spoils the whole --fold list, even after a valid one. Reaching the hit limit is no
    // error: the status stays 0 and stderr carries a notice.
    struct { std::vector<std::string> args; int nStatus; const char* szErr; } cases[] = {
        {{"--method", "glob", "ab[cd"}, 2, "unbalanced ["},
        {{"--method", "glob", "[]"}, 2, "unbalanced ["},
        {{"--method", "regex", "a(b"}, 2, "invalid pattern"},
        {{"--fold", "case,umlaut", "a"}, 2, "--fold"},
        {{"--method", "glob", "--max", "2", "*"}, 0, "hit limit"},
    };
    for (const auto& c : cases) {
        qxtest::RunResult r = Search(c.args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.args.back() << r.err;
        EXPECT_NE(r.err.find(c.szErr), std::string::npos) << r.err;
    }
    qxtest::RunResult r = Search({"--json", "--method", "glob", "--max", "2", "*"});
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    // The dictionary has eight headwords and "*" matches them all, so a limit of 2 must cut the
    // list and set "truncated".
    EXPECT_EQ(j["hits"].size(), 2u);
    EXPECT_EQ(j.value("truncated", false), true);
    // A very long query must end as an ordinary search without hits.
    r = Search({"--method", "exact", std::string(10000, 'a')});
    EXPECT_EQ(r.nStatus, 1) << r.err;
    // The bytes FF and FE never occur in UTF-8. Either result of a search will do, but not a usage
    // error or a crash.
    r = Search({"--method", "glob", "a\xFF\xFE*"});
    EXPECT_TRUE(r.nStatus == 0 || r.nStatus == 1) << r.err;
}

// Globs, regular expressions and fuzzy search over the books' headwords:
// the tool's hits (dictionary, page, offset) are the library's for the
// same search with the tool's folding; a bad pattern is a usage error.
TEST(QuillexMatchBooks, PatternMethodsOverBooks)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    const std::filesystem::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    // The tool keeps the books' headword lists in its cache folder.
    const std::string cache = (tmp.Path() / "cache").string();
    const char* szOld = std::getenv("XDG_CACHE_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. After this szOld
    // only tells whether the variable was set at all.
    const std::string old = szOld ? szOld : "";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    Quillex::Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "libdata").u16string());
    d.SetDictionaryPath(books.u16string());
    // The library must see the two dictionaries of the books, or its numbers would not match the
    // tool's.
    ASSERT_EQ(d.SelectGroup(u"g.grp", true), 2);
    d.SetSearchAllDict(1);
    // These are the levels the tool folds by default, and SetSearchAllDict above matches its
    // --all. If the tool's default changes, this line has to follow.
    d.SetFoldLevels(Quillex::Dictionary::FoldCase | Quillex::Dictionary::FoldWidth | Quillex::Dictionary::FoldKana);
    struct { const char* szMethod; const char* szQuery; int nStatus; const char* szHeading; } cases[] = {
        {"glob", "t*", 0, "Tokyo"},
        {"glob", "th?s", 0, "This"},
        {"regex", "^(here|tokyo)$", 0, "Here"},
        {"fuzzy", "tokio", 0, "Tokyo"},
        {"glob", "xyz*", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szMethod) + " " + c.szQuery);
        qxtest::RunResult r = qxtest::RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(),
                                               "--all", "--json", "--method", c.szMethod, c.szQuery},
                                              tmp.Path());
        EXPECT_EQ(r.nStatus, c.nStatus) << r.err;
        nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(j.is_object()) << r.out;
        std::vector<std::string> tool, lib;
        // A case without an expected heading starts out as satisfied; otherwise one hit containing
        // the heading is enough.
        bool bHeading = c.szHeading == nullptr;
        for (const auto& h : j["hits"]) {
            tool.push_back(std::to_string(h.value("dict", -1)) + " " + std::to_string(h.value("page", 0u)) + " " +
                           std::to_string(h.value("offset", 0)));
            bHeading = bHeading || h.value("heading", "").find(c.szHeading) != std::string::npos;
        }
        EXPECT_TRUE(bHeading) << r.out;
        const std::string m = c.szMethod;
        // Each char is widened to one UTF-16 unit, which is right only for ASCII. A query with
        // other characters would need a real conversion.
        std::u16string q(c.szQuery, c.szQuery + std::char_traits<char>::length(c.szQuery));
        // Any method name other than "glob" and "regex" ends up in the fuzzy search, so a new
        // method in the table needs a branch here.
        int n = m == "glob" ? d.SearchGlob(q) : m == "regex" ? d.SearchRegex(q) : d.SearchFuzzy(q);
        for (int i = 0; i < n; ++i) {
            d.SelectItem(i);
            lib.push_back(std::to_string(d.GetDictionaryNumber()) + " " + std::to_string(d.GetPage()) + " " +
                          std::to_string(d.GetOffs()));
        }
        // The vectors are compared in order, so the tool has to list its hits in the library's
        // sequence as well.
        EXPECT_EQ(tool, lib) << r.out;
    }
    qxtest::RunResult r = qxtest::RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(),
                                           "--all", "--method", "glob", "t[h"},
                                          tmp.Path());
    EXPECT_EQ(r.nStatus, 2);
    EXPECT_NE(r.err.find("unbalanced ["), std::string::npos) << r.err;
    // No hits: the books' headwords give the suggestions.
    r = qxtest::RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(), "--all",
                         "--method", "exact", "tokio"},
                        tmp.Path());
    EXPECT_EQ(r.nStatus, 1);
    // The suggestion is expected in lower case, although the heading found for the same word above
    // is "Tokyo".
    EXPECT_EQ(r.err, "did you mean: tokyo?\n");
    d.FinalizeDictionary();
    // A variable that was not set is removed again and not left empty, so later tests in this
    // process see the environment as it was.
    if (szOld)
        setenv("XDG_CACHE_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

}  // namespace
