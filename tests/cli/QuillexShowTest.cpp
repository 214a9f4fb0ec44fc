// QuillexShowTest.cpp -- `quillex show WORD`: one page with every article
// for the word, one header per dictionary in group order, the entries of
// one headword in one dictionary merged under one header; --json with the
// same structure; colour only when asked for and not refused (--color,
// NO_COLOR). Over the sample glossary in every format and a user dictionary
// made here that holds one headword twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;

// The header lines of a page ("-- NAME: FULL NAME -- HEADWORD").
std::vector<std::string> Headers(const std::string& out)
{
    std::vector<std::string> headers;
    std::istringstream in(out);
    // Only a line that has "-- " at its very start counts, since rfind with position 0 can match
    // nowhere else. The same characters inside an article's text are passed over.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("-- ", 0) == 0)
            headers.push_back(line);
    return headers;
}

// Counts every place where part begins, stepping one character past each match, so overlapping
// matches count too: "aa" is in "aaa" twice.
size_t Count(const std::string& s, const std::string& part)
{
    size_t n = 0;
    for (size_t k = s.find(part); k != std::string::npos; k = s.find(part, k + 1))
        ++n;
    return n;
}

// Each test builds its own dictionary and glossary copy in a temporary folder. The dictionary is
// made with the tool's own userdict commands, so a failure there ends SetUp and the test body does
// not run.
class QuillexShow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stem of this name, "w", is the short name that the expected headers and the JSON
        // test look for.
        m_ebd = (m_tmp.Path() / "w.EBD").string();
        ASSERT_EQ(RunTool({"userdict", "create", "--title", "Woerter", m_ebd}, m_tmp.Path()).nStatus, 0);
        // The order of the two meanings matters: pages must show "a train" first, and --hit 1 must
        // find "a move in a game".
        for (const char* szMeaning : {"a train", "a move in a game"})
            ASSERT_EQ(RunTool({"userdict", "add", m_ebd, "Zug", "--meaning", szMeaning}, m_tmp.Path()).nStatus, 0);
        // Zugang begins with Zug, so a forward search finds it while an exact search for Zug must
        // not.
        ASSERT_EQ(RunTool({"userdict", "add", m_ebd, "Zugang", "--meaning", "access"}, m_tmp.Path()).nStatus, 0);
        // The glossary has this headword as well, so one page can show articles from both sources.
        ASSERT_EQ(RunTool({"userdict", "add", m_ebd, "gaiji", "--meaning", "an outside character"}, m_tmp.Path()).nStatus, 0);
        // The glossary without its DSL source, whose index the demo may
        // have written beside it or not.
        m_glossary = m_tmp.Path() / "glossary";
        // The folder must exist before the loop, because a recursive copy creates only the last
        // folder of its target path.
        fs::create_directories(m_glossary);
        for (const char* szPart : {"QXGLOSEB", "QXGLOSS", "mdict", "pdic", "stardict", "userdict"})
            fs::copy(fs::path(QX_GLOSSARY_DIR) / szPart, m_glossary / szPart, fs::copy_options::recursive);
    }
    // Puts the command and a data folder inside the temporary one before the caller's arguments.
    // Calls within one test share that data folder, and other tests have their own.
    RunResult Show(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"show", "--data", (m_tmp.Path() / "data").string()});
        return RunTool(args, m_tmp.Path());
    }
    qxtest::CTempDir m_tmp;
    std::string m_ebd;
    fs::path m_glossary;
};

// The headers must match the page's list exactly, while the texts need only occur somewhere in it
// in the given order.
struct PageCase
{
    const char* szName;
    std::vector<std::string> args;
    std::vector<std::string> headers;   // the page's headers, in order
    std::vector<std::string> texts;     // in the page, in this order
};

TEST_F(QuillexShow, OnePagePerWordGroupedByDictionary)
{
    const std::string glossary = m_glossary.string();
    // Six parts of the glossary were copied and six headers are expected for it. A dictionary
    // given with --dict comes seventh, even though its option could stand anywhere on the command
    // line.
    const PageCase cases[] = {
        {"one headword twice in one dictionary: one article, both entries in order",
         {"--dict", m_ebd, "--method", "exact", "Zug"},
         {"-- w: Woerter [User] -- Zug"}, {"a train", "a move in a game"}},
        {"the word itself by default: no headword it begins", {"--dict", m_ebd, "Zug"},
         {"-- w: Woerter [User] -- Zug"}, {"a train", "a move in a game"}},
        {"a forward search: an article per headword",
         {"--dict", m_ebd, "--method", "forward", "Zug"},
         {"-- w: Woerter [User] -- Zug", "-- w: Woerter [User] -- Zugang"}, {"a train", "a move in a game", "access"}},
        {"every dictionary of the group, in group order",
         {"--dicts", glossary, "--method", "exact", "gaiji"},
         {"-- GLOSSEB: Glossary (EB) -- gaiji", "-- GLOSSARY: Quillex glossary -- gaiji",
          "-- glossary-2: glossary -- gaiji", "-- glossary-3: glossary -- gaiji",
          "-- glossary-4: Quillex glossary (StarDict) -- gaiji", "-- glossary-5: Quillex glossary [User] -- gaiji"},
         {"A character that a book draws"}},
        {"--dict files join the group after its dictionaries",
         {"--dicts", glossary, "--dict", m_ebd, "--method", "exact", "gaiji"},
         {"-- GLOSSEB: Glossary (EB) -- gaiji", "-- GLOSSARY: Quillex glossary -- gaiji",
          "-- glossary-2: glossary -- gaiji", "-- glossary-3: glossary -- gaiji",
          "-- glossary-4: Quillex glossary (StarDict) -- gaiji", "-- glossary-5: Quillex glossary [User] -- gaiji",
          "-- w: Woerter [User] -- gaiji"},
         {"A character that a book draws", "an outside character"}},
    };
    for (const PageCase& c : cases) {
        const RunResult r = Show(c.args);
        EXPECT_EQ(r.nStatus, 0) << c.szName << "\n" << r.err;
        // Comparing whole lists makes an extra header fail as well as a missing one. That is how
        // the case without --method shows that Zugang stays off the page.
        EXPECT_EQ(Headers(r.out), c.headers) << c.szName << "\n" << r.out;
        // Each text is sought from where the one before it was found, which enforces the order.
        // After a miss the position stays where it was, so the remaining texts are still checked.
        size_t nAt = 0;
        for (const std::string& text : c.texts) {
            const size_t k = r.out.find(text, nAt);
            EXPECT_NE(k, std::string::npos) << c.szName << ": '" << text << "' missing or out of order\n" << r.out;
            nAt = k == std::string::npos ? nAt : k;
        }
        // None of the cases gives --color, so the default must write no escape sequence when the
        // output is captured.
        EXPECT_EQ(r.out.find("\x1b["), std::string::npos) << c.szName << ": colour on a pipe";
    }
}

// The forward search must give two words: Zug with one article holding two entries, then Zugang.
// This is the grouping the text page shows with its headers.
TEST_F(QuillexShow, JsonHasTheSameStructure)
{
    const RunResult r = Show({"--json", "--dict", m_ebd, "--method", "forward", "Zug"});
    ASSERT_EQ(r.nStatus, 0) << r.err;
    // With exceptions turned off, bad JSON gives a discarded value, so the next check can fail
    // with the tool's output in its message.
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j["query"], "Zug");
    // The sizes are asserted before indexing because reading past the end of a const JSON array is
    // undefined.
    ASSERT_EQ(j["words"].size(), 2u) << r.out;
    const nlohmann::json& zug = j["words"][0];
    EXPECT_EQ(zug["heading"], "Zug");
    ASSERT_EQ(zug["articles"].size(), 1u);
    EXPECT_EQ(zug["articles"][0]["shortName"], "w");
    EXPECT_EQ(zug["articles"][0]["dictName"], "Woerter [User]");
    ASSERT_EQ(zug["articles"][0]["entries"].size(), 2u);
    // One entry is read through "text" and the other through "html", so both fields are covered. A
    // field that is not a string makes get throw.
    EXPECT_NE(zug["articles"][0]["entries"][0]["text"].get<std::string>().find("a train"), std::string::npos);
    EXPECT_NE(zug["articles"][0]["entries"][1]["html"].get<std::string>().find("a move in a game"), std::string::npos);
    EXPECT_EQ(j["words"][1]["heading"], "Zugang");
}

struct ColorCase
{
    const char* szName;
    // Placed unquoted after env in the shell command, as NAME=value; when empty, env sets nothing.
    std::string env;
    std::vector<std::string> args;
    bool bColor;
};

TEST_F(QuillexShow, ColourOnlyWhenAskedAndNotRefused)
{
    const ColorCase cases[] = {
        {"auto on a pipe", "", {}, false},
        {"always", "", {"--color", "always"}, true},
        {"never", "", {"--color", "never"}, false},
        {"NO_COLOR with auto", "NO_COLOR=1", {"--color", "auto"}, false},
    };
    // The page of search --with-text follows the same rules.
    for (const char* szCommand : {"show", "search --with-text"}) {
        for (const ColorCase& c : cases) {
            // The command line is built here because the variable has to come before the tool.
            // szCommand stays unquoted so that the shell splits "search --with-text" into two
            // arguments.
            std::string cmd = "env " + c.env + " " + qxtest::ShellQuote(QX_TOOL) + " " + szCommand + " --dict " +
                              qxtest::ShellQuote(m_ebd) + " --method exact";
            for (const std::string& a : c.args)
                cmd += " " + a;
            // The redirection truncates the file, so each run is judged by its own output alone.
            // It also means standard output is no terminal, which is why auto must stay plain.
            cmd += " Zug > " + qxtest::ShellQuote((m_tmp.Path() / "c.txt").string());
            ASSERT_EQ(std::system(cmd.c_str()), 0) << szCommand << ": " << c.szName;
            const std::string out = qxtest::ReadText(m_tmp.Path() / "c.txt");
            EXPECT_EQ(out.find("\x1b[") != std::string::npos, c.bColor) << szCommand << ": " << c.szName << "\n" << out;
            // Plain or coloured, the meaning must be printed, and printed once only.
            EXPECT_EQ(Count(out, "a train"), 1u) << szCommand << ": " << c.szName;
        }
    }
    // Status 2 marks a refused argument, as opposed to 1 for a word that is not found.
    const RunResult bad = Show({"--color", "sometimes", "Zug"});
    EXPECT_EQ(bad.nStatus, 2);
    EXPECT_NE(bad.err.find("--color must be auto, always or never"), std::string::npos) << bad.err;
    const RunResult badSearch = RunTool({"search", "--with-text", "--color", "sometimes", "Zug"}, m_tmp.Path());
    EXPECT_EQ(badSearch.nStatus, 2);
    EXPECT_NE(badSearch.err.find("--color must be auto, always or never"), std::string::npos) << badSearch.err;
}

// Hits count from 0: for Zug, hit 0 is "a train" and hit 1 is "a move in a game". A chosen hit is
// printed without a header line.
TEST_F(QuillexShow, HitAndAddressStillShowOneEntry)
{
    const RunResult hit = Show({"--dict", m_ebd, "--method", "exact", "--hit", "1", "Zug"});
    EXPECT_EQ(hit.nStatus, 0) << hit.err;
    EXPECT_TRUE(Headers(hit.out).empty()) << hit.out;
    EXPECT_NE(hit.out.find("a move in a game"), std::string::npos) << hit.out;
    EXPECT_EQ(hit.out.find("a train"), std::string::npos) << hit.out;
    const RunResult none = Show({"--dict", m_ebd, "--method", "exact", "Zugspitze"});
    EXPECT_EQ(none.nStatus, 1);
}

}  // namespace
