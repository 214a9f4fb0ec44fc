// DictdToolTest.cpp -- `quillex dictd` as a user runs it, asked with Debian's
// dict client: over the sample glossary and the real books of the fixtures,
// the client lists every dictionary and strategy, a prefix match gives the
// same words as `quillex search --method forward`, a definition in all
// databases names each database, and the server describes itself. Skipped
// with a message when the dict client is not installed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DictdProcess.h"
#include "ToolRun.h"
#include "ShellOutput.h"
#include "support/Fixtures.h"

namespace {

namespace fs = std::filesystem;
using qxtest::RunTool;
using qxtest::ShellQuote;

// The words of `dict -m` output ("db:  word1  word2", continued lines).
std::set<std::string> MatchedWords(const std::string& out)
{
    std::set<std::string> words;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // A continued line has no database name and no colon, and is then read from its first
        // character.
        const size_t colon = line.find(':');
        std::string rest = line.substr(colon == std::string::npos ? 0 : colon + 1);
        size_t i = 0;
        // Two blanks separate words, while a single blank belongs to the word. In "  gaiji  gap"
        // the first word starts at 2 and its separator is found at 7, giving "gaiji"; the next
        // search skips the blanks from 7 and starts "gap" at 9.
        while ((i = rest.find_first_not_of(' ', i)) != std::string::npos) {
            size_t e = rest.find("  ", i);
            std::string w = rest.substr(i, e == std::string::npos ? std::string::npos : e - i);
            if (w.size() >= 2 && w.front() == '"' && w.back() == '"')
                w = w.substr(1, w.size() - 2);   // a word with blanks comes quoted
            words.insert(w);
            if (e == std::string::npos)
                break;
            // Stays on the separator; the loop condition skips it, however many blanks it has.
            i = e;
        }
    }
    return words;
}

// Headings of `quillex search` output (the third tab-separated field).
std::set<std::string> SearchHeadings(const std::string& out)
{
    std::set<std::string> words;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // Each search starts behind the tab before it, and npos is handed on when one is missing.
        // For "1\tx\tga\tz" the tabs are at 1, 3 and 6, so the heading starts at 4 and has 6 - 3 -
        // 1 = 2 characters. A line with fewer than three tabs adds nothing.
        size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        size_t t3 = t2 == std::string::npos ? t2 : line.find('\t', t2 + 1);
        if (t3 != std::string::npos)
            words.insert(line.substr(t2 + 1, t3 - t2 - 1));
    }
    return words;
}

// Owns the scratch folder and the call to the client. Each test keeps its server as a local
// variable, so the server is stopped before the folder member is destroyed.
class DictdToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so no server is started in
        // vain.
        if (!fs::exists("/usr/bin/dict"))
            GTEST_SKIP() << "the dict client is not installed (Debian package dict)";
    }
    std::string Dict(int nPort, const std::string& args)
    {
        // The arguments go to the shell as they are, so a caller must quote what the shell would
        // expand. Standard error is merged in, which puts the client's own complaints into the
        // failure messages.
        return qxtest::ShellOutput("/usr/bin/dict -h 127.0.0.1 -p " + std::to_string(nPort) + " " + args + " 2>&1");
    }
    qxtest::CTempDir scratch;
};

TEST_F(DictdToolTest, GlossaryThroughTheDictClient)
{
    const std::string glossary = QX_GLOSSARY_DIR;
    qxtest::CDictdProcess server({"--dicts", glossary, "--data", (scratch.Path() / "data").string()}, scratch.Path());
    ASSERT_GT(server.Port(), 0) << server.Output();
    const std::string dbs = Dict(server.Port(), "-D");
    EXPECT_NE(dbs.find("GLOSSARY"), std::string::npos) << dbs;
    EXPECT_NE(dbs.find("GLOSSEB"), std::string::npos) << dbs;
    const std::string strats = Dict(server.Port(), "-S");
    for (const char* s : {"exact", "prefix", "suffix", "substring", "word"})
        EXPECT_NE(strats.find(s), std::string::npos) << strats;

    const std::set<std::string> viaDict = MatchedWords(Dict(server.Port(), "-d GLOSSARY -m -s prefix ga"));
    qxtest::RunResult r = RunTool({"search", "--dicts", glossary, "--data", (scratch.Path() / "d2").string(),
                                   "--all", "--method", "forward", "ga"},
                                  scratch.Path());
    ASSERT_EQ(r.nStatus, 0) << r.err;
    std::set<std::string> viaSearch;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("1\t", 0) == 0) {   // dictionary 1 is GLOSSARY
            const std::set<std::string> h = SearchHeadings(line + "\n");
            viaSearch.insert(h.begin(), h.end());
        }
    EXPECT_FALSE(viaSearch.empty());
    EXPECT_EQ(viaDict, viaSearch);

    const std::string defs = Dict(server.Port(), "-d '*' gaiji");
    EXPECT_NE(defs.find("definitions found"), std::string::npos) << defs;
    EXPECT_NE(defs.find("From Quillex glossary [GLOSSARY]"), std::string::npos) << defs;
    EXPECT_NE(defs.find("From Glossary (EB) [GLOSSEB]"), std::string::npos) << defs;
    EXPECT_NE(defs.find("A character that a book draws from its own font"), std::string::npos) << defs;
    const std::string info = Dict(server.Port(), "-I");
    EXPECT_NE(info.find("quillex"), std::string::npos) << info;
    const std::string dbInfo = Dict(server.Port(), "-i GLOSSARY");
    EXPECT_NE(dbInfo.find("GLOSSARY"), std::string::npos) << dbInfo;
}

// The strategies a dictionary has no search for are run by the engine's
// pattern searches over its headwords (the StarDict, PDIC and user
// dictionaries of the glossary).
TEST_F(DictdToolTest, StrategiesThroughPatternSearches)
{
    const std::string glossary = QX_GLOSSARY_DIR;
    qxtest::CDictdProcess server({"--dicts", glossary, "--data", (scratch.Path() / "data").string()},
                                 scratch.Path());
    ASSERT_GT(server.Port(), 0) << server.Output();
    struct Case { const char* szStrategy; const char* szQuery; std::set<std::string> words; };
    const Case kCases[] = {
        {"re", "^gai", {"gaiji", "gaiji map"}},
        {"re", "map$", {"gaiji map"}},
        {"lev", "gaijo", {"gaiji"}},
        {"substring", "iji m", {"gaiji map"}},
        {"substring", "ji*", {}},              // a star is a character, not a pattern
        {"suffix", "map", {"gaiji map"}},
    };
    for (const Case& c : kCases) {
        const std::string out = Dict(server.Port(), std::string("-m -d '*' -s ") + c.szStrategy + " " +
                                                        ShellQuote(c.szQuery));
        std::set<std::string> words = MatchedWords(out);
        if (out.find("No matches") != std::string::npos)
            words.clear();
        EXPECT_EQ(words, c.words) << c.szStrategy << " " << c.szQuery << ": " << out;
    }
}

TEST_F(DictdToolTest, RealDictionariesThroughTheDictClient)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    QX_REQUIRE_FIXTURE("stardict/latin-francais/latin-francais.ifo");
    const fs::path books = scratch.CopyIn(qxtest::FixturePath("epwing/basic"));
    const fs::path star = scratch.CopyIn(qxtest::FixturePath("stardict/latin-francais"));
    const std::vector<std::string> group = {"--dicts", books.string(), "--dict",
                                            (star / "latin-francais.ifo").string()};
    std::vector<std::string> args = group;
    args.insert(args.end(), {"--data", (scratch.Path() / "data").string()});
    qxtest::CDictdProcess server(args, scratch.Path());
    ASSERT_GT(server.Port(), 0) << server.Output();
    const std::string dbs = Dict(server.Port(), "-D");
    EXPECT_NE(dbs.find("test"), std::string::npos) << dbs;
    EXPECT_NE(dbs.find("chimei"), std::string::npos) << dbs;
    EXPECT_NE(dbs.find("latin-francais"), std::string::npos) << dbs;

    // A prefix match in the StarDict gives the words `quillex search` finds.
    std::vector<std::string> search = {"search"};
    search.insert(search.end(), group.begin(), group.end());
    search.insert(search.end(), {"--data", (scratch.Path() / "d2").string(), "--all", "--method", "forward", "amic"});
    qxtest::RunResult r = RunTool(search, scratch.Path());
    ASSERT_EQ(r.nStatus, 0) << r.err;
    std::set<std::string> viaSearch;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("2\t", 0) == 0) {   // dictionary 2 is the StarDict
            const std::set<std::string> h = SearchHeadings(line + "\n");
            viaSearch.insert(h.begin(), h.end());
        }
    EXPECT_FALSE(viaSearch.empty());
    EXPECT_EQ(MatchedWords(Dict(server.Port(), "-d latin-francais -m -s prefix amic")), viaSearch);
    const std::string defs = Dict(server.Port(), "-d latin-francais amicus");
    EXPECT_NE(defs.find("From "), std::string::npos) << defs;
    EXPECT_NE(defs.find("[latin-francais]"), std::string::npos) << defs;
}

}  // namespace
