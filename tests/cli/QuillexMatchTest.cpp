// QuillexMatchTest.cpp -- `quillex search` with folding, deinflection,
// patterns and suggestions on a StarDict dictionary: what each option
// finds, how the JSON says each hit matched, the suggestions on no hits,
// and bad patterns and options as usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "support/Fixtures.h"
#include "support/StarDictBuilder.h"

namespace {

class QuillexMatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<qxtest::STARDICT_BUILD_ENTRY> e;
        for (const char* w : {"Übung", "Apple", "apple pie", "receive", "relieve", "食べる", "カタカナ", "ZINE"})
            e.push_back({w, std::string("text of ") + w});
        ifo = qxtest::WriteStarDict(tmp.Path() / "dict", "match", e).string();
        data = (tmp.Path() / "data").string();
    }
    qxtest::RunResult Search(std::vector<std::string> args)
    {
        std::vector<std::string> all = {"search", "--dict", ifo, "--data", data};
        all.insert(all.end(), args.begin(), args.end());
        return qxtest::RunTool(all, tmp.Path());
    }
    static std::string Headings(const nlohmann::json& j)
    {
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
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--json");
        qxtest::RunResult r = Search(args);
        std::string what = c.args.back() + " " + r.err;
        EXPECT_EQ(r.nStatus, c.nStatus) << what;
        nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(j.is_object()) << what << r.out;
        EXPECT_EQ(Headings(j), c.szHeadings) << what;
    }
}

TEST_F(QuillexMatch, SuggestionsOnNoHits)
{
    qxtest::RunResult r = Search({"--method", "exact", "recieve"});
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_EQ(r.err, "did you mean: receive, relieve?\n");
    r = Search({"--json", "--method", "exact", "recieve"});
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["suggestions"], nlohmann::json::array({"receive", "relieve"}));
    r = Search({"--json", "--method", "exact", "zzzzqqqq"});
    j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(j["suggestions"], nlohmann::json::array());
    EXPECT_EQ(r.err, "");
    // A search with hits has no suggestions key.
    r = Search({"--json", "--method", "exact", "receive"});
    j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.contains("suggestions")) << r.out;
}

TEST_F(QuillexMatch, BadPatternsLimitsAndQueries)
{
    struct { std::vector<std::string> args; int nStatus; const char* szErr; } cases[] = {
        {{"--method", "glob", "ab[cd"}, 2, "unbalanced ["},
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
    EXPECT_EQ(j["hits"].size(), 2u);
    EXPECT_EQ(j.value("truncated", false), true);
    r = Search({"--method", "exact", std::string(10000, 'a')});
    EXPECT_EQ(r.nStatus, 1) << r.err;
    r = Search({"--method", "glob", "a\xFF\xFE*"});
    EXPECT_TRUE(r.nStatus == 0 || r.nStatus == 1) << r.err;
}

}  // namespace
