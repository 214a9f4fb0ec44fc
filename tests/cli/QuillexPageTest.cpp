// QuillexPageTest.cpp -- the merged page of `quillex show WORD` and of
// `quillex search --with-text`, as text and as --json: one article per
// dictionary in group order, the repeated headwords of one dictionary
// merged into one article with their entries in order, and a book whose
// index holds several entries for one key (and two keys for one entry,
// which the article shows once); headwords that differ only in case are one
// word when the search folds case (the dictionaries still in group order,
// each with its own spelling), two words with --no-fold. Over a book built
// here with two subbooks, a StarDict and a user dictionary that each hold
// one headword twice, a StarDict that spells it "Apple" and one that holds
// both spellings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "formats/StarDictBuilder.h"
#include "search/SearchTestBook.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;

// One article as the page must give it: the dictionary's short and full
// name, the headword, and a text each of its entries holds, in order.
struct ARTICLE
{
    std::string shortName;
    std::string dictName;
    std::string heading;
    std::vector<std::string> entries;
};

std::string Header(const ARTICLE& a)
{
    return "-- " + a.shortName + ": " + a.dictName + " -- " + a.heading + "\n";
}

size_t Count(const std::string& s, const std::string& part)
{
    size_t n = 0;
    for (size_t k = s.find(part); k != std::string::npos; k = s.find(part, k + 1))
        ++n;
    return n;
}

// The articles of a text page, checked against want: the header lines are
// exactly those of want, in order, and each article's part of the page
// holds each of its entries once, in order. "" when it matches, else what
// differs.
std::string CheckText(const std::string& out, const std::vector<ARTICLE>& want)
{
    std::vector<std::string> headers;
    std::vector<size_t> starts;
    for (size_t k = 0; k < out.size();) {
        const size_t end = out.find('\n', k);
        const std::string line = out.substr(k, end == std::string::npos ? std::string::npos : end - k + 1);
        if (line.rfind("-- ", 0) == 0) {
            headers.push_back(line);
            starts.push_back(k);
        }
        k = end == std::string::npos ? out.size() : end + 1;
    }
    std::vector<std::string> expected;
    for (const ARTICLE& a : want)
        expected.push_back(Header(a));
    if (headers != expected) {
        std::string got;
        for (const std::string& h : headers)
            got += h;
        return "headers:\n" + got;
    }
    for (size_t i = 0; i < want.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : out.size();
        const std::string part = out.substr(starts[i], end - starts[i]);
        size_t at = 0;
        for (const std::string& e : want[i].entries) {
            const size_t k = part.find(e, at);
            if (k == std::string::npos || Count(part, e) != 1)
                return "article " + std::to_string(i) + ": '" + e + "' not once or out of order";
            at = k;
        }
    }
    return "";
}

// The same for the page's JSON: the words in order of their first
// article (their titles those of words, unless it is empty), each word's
// articles in group order (rising numbers), each article with its own
// spelling and exactly its entries, in order.
std::string CheckJson(const std::string& out, const std::string& query, const std::vector<ARTICLE>& want,
                      const std::vector<std::string>& words)
{
    const nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    if (j.is_discarded() || !j["words"].is_array())
        return "not the page's JSON";
    if (j["query"] != query)
        return "query";
    std::vector<ARTICLE> got;
    std::vector<std::string> titles;
    for (const nlohmann::json& w : j["words"]) {
        int nLast = -1;
        titles.push_back(w.value("heading", ""));
        for (const nlohmann::json& a : w["articles"]) {
            // Several spellings of the word in one dictionary are articles
            // next to each other.
            if (a.value("dict", -1) < nLast)
                return "the articles of '" + w.value("heading", "") + "' are not in group order";
            nLast = a.value("dict", -1);
            ARTICLE art{a.value("shortName", ""), a.value("dictName", ""), a.value("heading", ""), {}};
            for (const nlohmann::json& e : a["entries"]) {
                if (e.value("html", "").empty())
                    return "an entry without HTML";
                art.entries.push_back(e.value("text", ""));
            }
            got.push_back(art);
        }
    }
    if (!words.empty() && titles != words) {
        std::string list;
        for (const std::string& t : titles)
            list += " '" + t + "'";
        return "words:" + list;
    }
    if (got.size() != want.size())
        return std::to_string(got.size()) + " articles";
    for (size_t i = 0; i < want.size(); ++i) {
        const ARTICLE& g = got[i];
        const ARTICLE& w = want[i];
        if (g.shortName != w.shortName || g.dictName != w.dictName || g.heading != w.heading)
            return "article " + std::to_string(i) + ": " + Header(g);
        if (g.entries.size() != w.entries.size())
            return "article " + std::to_string(i) + ": " + std::to_string(g.entries.size()) + " entries";
        for (size_t k = 0; k < w.entries.size(); ++k)
            if (g.entries[k].find(w.entries[k]) == std::string::npos)
                return "article " + std::to_string(i) + " entry " + std::to_string(k) + ": " + g.entries[k];
    }
    return "";
}

class QuillexPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dicts = m_tmp.Path() / "dicts";
        // FRUITS: the key APPLE leads to two entries, APPLES to the first of
        // them again; TREES holds APPLE once.
        qxtest::SEARCH_SUBBOOK fruits;
        fruits.dir = "FRUITS";
        fruits.entries = {"APPLE", "ASH", "APPLE", "APRICOT"};
        fruits.bodies = {"FIRST APPLE", "A GREY ASH", "SECOND APPLE", "AN APRICOT"};
        fruits.word = {{u"ＡＰＰＬＥ", {0, 2}}, {u"ＡＰＰＬＥＳ", {0}}, {u"ＡＰＲＩＣＯＴ", {3}}, {u"ＡＳＨ", {1}}};
        qxtest::SEARCH_SUBBOOK trees;
        trees.dir = "TREES";
        trees.entries = {"APPLE"};
        trees.bodies = {"TREE APPLE"};
        trees.word = {{u"ＡＰＰＬＥ", {0}}};
        ASSERT_EQ(qxtest::WriteSearchBook(m_dicts / "BOOK", {fruits, trees}).size(), 2u);

        qxtest::StarDictOptions opt;
        opt.szBookName = "Orchard";
        opt.szSameTypeSequence = "m";
        ASSERT_FALSE(qxtest::WriteStarDict(m_dicts / "orchard", "orchard",
                                           {{"apple", "orchard apple one"}, {"apricot", "orchard apricot"},
                                            {"apple", "orchard apple two"}},
                                           opt)
                         .empty());

        // Caps spells the word "Apple"; Both holds both spellings.
        opt.szBookName = "Caps";
        ASSERT_FALSE(qxtest::WriteStarDict(m_dicts / "caps", "caps", {{"Apple", "caps apple"}}, opt).empty());
        opt.szBookName = "Both";
        ASSERT_FALSE(qxtest::WriteStarDict(m_tmp.Path() / "both", "both",
                                           {{"apple", "both lower apple"}, {"Apple", "both upper apple"}}, opt)
                         .empty());

        m_ebd = (m_tmp.Path() / "mine.EBD").string();
        ASSERT_EQ(RunTool({"userdict", "create", "--title", "Mine", m_ebd}, m_tmp.Path()).nStatus, 0);
        for (const char* szMeaning : {"my apple one", "my apple two", "my apple three"})
            ASSERT_EQ(RunTool({"userdict", "add", m_ebd, "apple", "--meaning", szMeaning}, m_tmp.Path()).nStatus, 0);
    }
    RunResult Run(const std::vector<std::string>& head, const std::vector<std::string>& args)
    {
        std::vector<std::string> all = head;
        all.insert(all.end(), {"--data", (m_tmp.Path() / "data").string()});
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(all, m_tmp.Path());
    }

    qxtest::CTempDir m_tmp;
    fs::path m_dicts;
    std::string m_ebd;
};

struct PageCase
{
    const char* szName;
    std::vector<std::string> args;
    std::string query;
    std::vector<ARTICLE> articles;
    std::vector<std::string> words = {};   // the words' titles in --json, when given
};

TEST_F(QuillexPage, ArticlesMergePerDictionaryInGroupOrder)
{
    const std::string book = (m_dicts / "BOOK" / "CATALOGS").string();
    const std::string sd = (m_dicts / "orchard" / "orchard.ifo").string();
    // A book's text is full-width, as its JIS characters are.
    const ARTICLE fruits{"FRUITS", "FRUITS", "ＡＰＰＬＥ", {"ＦＩＲＳＴ", "ＳＥＣＯＮＤ"}};
    const ARTICLE trees{"TREES", "TREES", "ＡＰＰＬＥ", {"ＴＲＥＥ"}};
    const ARTICLE orchard{"orchard", "Orchard", "apple", {"orchard apple one", "orchard apple two"}};
    const ARTICLE mine{"mine", "Mine [User]", "apple", {"my apple one", "my apple two", "my apple three"}};
    const std::string capsIfo = (m_dicts / "caps" / "caps.ifo").string();
    const std::string bothIfo = (m_tmp.Path() / "both" / "both.ifo").string();
    const ARTICLE caps{"caps", "Caps", "Apple", {"caps apple"}};
    const ARTICLE bothUpper{"both", "Both", "Apple", {"both upper apple"}};
    const ARTICLE bothLower{"both", "Both", "apple", {"both lower apple"}};
    const PageCase cases[] = {
        {"a book with two entries for one key, and a key that leads to one of them again",
         {"--dict", book, "--method", "exact", "apple"}, "apple", {fruits, trees}},
        {"a forward search of the book: an article per headword, the entry of two keys once",
         {"--dict", book, "--method", "forward", "apple"}, "apple", {fruits, trees}},
        {"a StarDict that holds a headword twice", {"--dict", sd, "--method", "exact", "apple"}, "apple", {orchard}},
        {"a user dictionary that holds a headword three times", {"--dict", m_ebd, "--method", "exact", "apple"},
         "apple", {mine}},
        {"several dictionaries, in the order of the group", {"--dict", book, "--dict", sd, "--dict", m_ebd,
         "--method", "exact", "apple"}, "apple", {fruits, trees, orchard, mine}},
        {"another order of the group", {"--dict", m_ebd, "--dict", sd, "--dict", book, "--method", "exact",
         "apple"}, "apple", {mine, orchard, fruits, trees}},
        {"a folder scanned: books first, then the other formats", {"--dicts", m_dicts.string(), "--dict", m_ebd,
         "--method", "exact", "apple"}, "apple", {fruits, trees, caps, orchard, mine}, {"ＡＰＰＬＥ"}},
        {"\"Apple\" between two dictionaries of \"apple\": one word, in group order",
         {"--dict", sd, "--dict", capsIfo, "--dict", m_ebd, "--method", "exact", "apple"}, "apple",
         {orchard, caps, mine}, {"apple"}},
        {"the word's title is its first hit's spelling", {"--dict", capsIfo, "--dict", sd, "--method", "exact",
         "apple"}, "apple", {caps, orchard}, {"Apple"}},
        {"without folding, \"Apple\" is a word of its own", {"--dict", sd, "--dict", capsIfo, "--dict", m_ebd,
         "--no-fold", "--method", "exact", "apple"}, "apple", {orchard, mine, caps}, {"apple", "Apple"}},
        {"a dictionary with both spellings: an article for each", {"--dict", sd, "--dict", bothIfo, "--method",
         "exact", "apple"}, "apple", {orchard, bothUpper, bothLower}, {"apple"}},
    };
    const std::vector<std::vector<std::string>> commands = {{"show"}, {"search", "--with-text"}};
    for (const PageCase& c : cases) {
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(std::string(c.szName) + ", " + command[0]);
            const RunResult text = Run(command, c.args);
            EXPECT_EQ(text.nStatus, 0) << text.err;
            EXPECT_EQ(CheckText(text.out, c.articles), "") << text.out;
            std::vector<std::string> args = c.args;
            args.insert(args.begin(), "--json");
            const RunResult json = Run(command, args);
            EXPECT_EQ(json.nStatus, 0) << json.err;
            EXPECT_EQ(CheckJson(json.out, c.query, c.articles, c.words), "") << json.out;
        }
    }
}

}  // namespace
