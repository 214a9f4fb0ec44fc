// QuillexMessagesTest.cpp -- what the tool says when a search cannot give
// everything: a method a dictionary does not offer, hits cut at --max (with
// the number there are, also in --json), a --dict file that is not there,
// and a home that is missing or cannot be written (the lookup still runs,
// its state in a temporary folder), a .dict.dz cut short (the entries
// before the damage still shown). Over a copy of a real StarDict
// dictionary and the sample books.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "support/Fixtures.h"
#include "support/ReadOnlyFolder.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::ShellQuote;

// The tool run with env words before it ("-u HOME", "HOME=/x": options first).
RunResult RunWithEnv(const std::string& env, const std::vector<std::string>& args, const fs::path& scratch)
{
    std::string cmd = "env " + env + " " + ShellQuote(QX_TOOL);
    for (const std::string& a : args)
        cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote((scratch / "out.txt").string()) + " 2>" + ShellQuote((scratch / "err.txt").string());
    RunResult r;
    const int rc = std::system(cmd.c_str());
    r.nStatus = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = qxtest::ReadText(scratch / "out.txt");
    r.err = qxtest::ReadText(scratch / "err.txt");
    return r;
}

size_t Lines(const std::string& s)
{
    size_t n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

class QuillexMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(qxtest::FixturePath("stardict/latin-francais/latin-francais.ifo")))
            GTEST_SKIP() << "fixture not available: stardict/latin-francais";
        // The reader writes its offset file beside the .idx: a copy.
        m_ifo = m_tmp.CopyIn(qxtest::FixturePath("stardict/latin-francais")) / "latin-francais.ifo";
        m_home = "-u XDG_DATA_HOME HOME=" + ShellQuote((m_tmp.Path() / "home").string());
    }
    RunResult Run(const std::vector<std::string>& args) { return RunWithEnv(m_home, args, m_tmp.Path()); }

    qxtest::CTempDir m_tmp;
    fs::path m_ifo;
    std::string m_home;
};

struct MessageCase
{
    const char* szName;
    std::vector<std::string> args;   // after "search --dict IFO"
    int nStatus;
    size_t nLines;                   // lines of standard output
    std::string err;                 // in standard error
};

TEST_F(QuillexMessages, SearchSaysWhatItCouldNotGive)
{
    // Every hit of "ab": the number the cut ones must report.
    const RunResult all = Run({"search", "--dict", m_ifo.string(), "--max", "1000000", "ab"});
    ASSERT_EQ(all.nStatus, 0) << all.err;
    const size_t nAll = Lines(all.out);
    ASSERT_GT(nAll, 5u);
    ASSERT_EQ(all.err, "");
    const std::string total = std::to_string(nAll);
    const MessageCase cases[] = {
        {"a method the dictionary does not offer", {"--method", "backward", "ab"}, 1, 0,
         "quillex: latin-français does not offer backward search\n"},
        {"cut at --max 3", {"--max", "3", "ab"}, 0, 3, "quillex: latin-français: 3 of " + total + " hits shown (--max to see more)\n"},
        {"cut at --max 1", {"--max", "1", "ab"}, 0, 1, "quillex: latin-français: 1 of " + total + " hits shown"},
        {"exactly as many as --max: no message", {"--max", total, "ab"}, 0, nAll, ""},
        {"an exact search of one word", {"--method", "exact", "abacus"}, 0, 1, ""},
        {"nothing found and nothing like it", {"--method", "exact", "qqqqxxxxzz"}, 1, 0,
         "quillex: nothing found for 'qqqqxxxxzz'\n"},
    };
    for (const MessageCase& c : cases) {
        std::vector<std::string> args = {"search", "--dict", m_ifo.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = Run(args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.szName << "\n" << r.err;
        EXPECT_EQ(Lines(r.out), c.nLines) << c.szName << "\n" << r.out;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.szName;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.szName << "\n" << r.err;
        }
    }
}

// The entries of a JSON answer: the hits of search --json, or every entry
// of the page of show and search --with-text.
size_t JsonEntries(const nlohmann::json& j)
{
    if (j.contains("hits"))
        return j["hits"].size();
    size_t n = 0;
    for (const nlohmann::json& w : j["words"])
        for (const nlohmann::json& a : w["articles"])
            n += a["entries"].size();
    return n;
}

// search --json, search --with-text --json and show --json carry the same
// messages.
TEST_F(QuillexMessages, JsonCarriesTheSameMessages)
{
    const RunResult all = Run({"search", "--dict", m_ifo.string(), "--max", "1000000", "ab"});
    const int nAll = int(Lines(all.out));
    const std::vector<std::vector<std::string>> commands = {
        {"search", "--json"}, {"search", "--with-text", "--json"}, {"show", "--json"}};
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[1]);
        std::vector<std::string> args = command;
        args.insert(args.end(), {"--dict", m_ifo.string(), "--method", "forward", "--max", "2", "ab"});
        const RunResult r = Run(args);
        ASSERT_EQ(r.nStatus, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << r.out;
        EXPECT_EQ(JsonEntries(j), 2u) << r.out;
        EXPECT_EQ(j.value("truncated", false), true) << r.out;
        ASSERT_EQ(j["limited"].size(), 1u) << r.out;
        EXPECT_EQ(j["limited"][0]["shown"], 2);
        EXPECT_EQ(j["limited"][0]["total"], nAll);
        EXPECT_EQ(j["limited"][0]["dictName"], "latin-français");
        EXPECT_EQ(j["limited"][0]["message"], "2 of " + std::to_string(nAll) + " hits shown (--max to see more)");

        args = command;
        args.insert(args.end(), {"--dict", m_ifo.string(), "--method", "backward", "ab"});
        const RunResult b = Run(args);
        EXPECT_EQ(b.nStatus, 1);
        const nlohmann::json jb = nlohmann::json::parse(b.out, nullptr, false);
        ASSERT_FALSE(jb.is_discarded()) << b.out;
        EXPECT_EQ(JsonEntries(jb), 0u);
        ASSERT_EQ(jb["notOffered"].size(), 1u) << b.out;
        EXPECT_EQ(jb["notOffered"][0]["message"], "latin-français does not offer backward search");
    }
}

struct HomeCase
{
    const char* szName;
    std::string env;
    const char* szWarning;
};

TEST_F(QuillexMessages, AHomeThatCannotBeWrittenDoesNotStopALookup)
{
    qxtest::WriteFileBytes(m_tmp.Path() / "afile", {'x'});
    const HomeCase cases[] = {
        {"no HOME", "-u HOME -u XDG_DATA_HOME", "neither XDG_DATA_HOME nor HOME is set"},
        {"HOME below a file", "-u XDG_DATA_HOME HOME=" + (m_tmp.Path() / "afile" / "home").string(),
         "cannot be written"},
        {"XDG_DATA_HOME below a file", "XDG_DATA_HOME=" + (m_tmp.Path() / "afile").string(), "cannot be written"},
    };
    for (const HomeCase& c : cases) {
        const RunResult r = RunWithEnv(c.env, {"search", "--dict", m_ifo.string(), "--method", "exact", "abacus"},
                                       m_tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << c.szName << "\n" << r.err;
        EXPECT_NE(r.out.find("abacus"), std::string::npos) << c.szName;
        EXPECT_NE(r.err.find("quillex: warning: "), std::string::npos) << c.szName << "\n" << r.err;
        EXPECT_NE(r.err.find(c.szWarning), std::string::npos) << c.szName << "\n" << r.err;
        // The temporary folder goes with the run, though the tool's exit
        // skips the static objects.
        const std::string said = "the state of this run goes to ";
        const size_t nAt = r.err.find(said);
        ASSERT_NE(nAt, std::string::npos) << c.szName << "\n" << r.err;
        const size_t nFrom = nAt + said.size();
        const fs::path temp = r.err.substr(nFrom, r.err.find('\n', nFrom) - nFrom);
        EXPECT_FALSE(temp.empty()) << c.szName;
        EXPECT_FALSE(fs::exists(temp)) << c.szName << ": " << temp;
    }
}

// Every command that takes a file names the one that is not there, instead
// of calling it no dictionary, unreadable or a failed build.
TEST_F(QuillexMessages, AMissingFileIsNamed)
{
    const std::string missing = (m_tmp.Path() / "gone.ifo").string();
    const std::string ebd = (m_tmp.Path() / "gone.EBD").string();
    const std::string dsl = (m_tmp.Path() / "gone.dsl").string();
    const std::string ebz = (m_tmp.Path() / "gone.ebz").string();
    const std::string tsv = (m_tmp.Path() / "gone.tsv").string();
    const struct
    {
        const char* szName;
        std::vector<std::string> args;
        std::string path;   // the file named
    } cases[] = {
        {"search --dict", {"search", "--dict", missing, "ab"}, missing},
        {"search --with-text --dict", {"search", "--with-text", "--dict", missing, "ab"}, missing},
        {"show --dict", {"show", "--dict", missing, "ab"}, missing},
        {"list --dict", {"list", "--dict", missing}, missing},
        {"info --dict", {"info", "--dict", missing, "0"}, missing},
        {"userdict list", {"userdict", "list", ebd}, ebd},
        {"userdict add", {"userdict", "add", ebd, "x"}, ebd},
        {"userdict delete", {"userdict", "delete", ebd, "1"}, ebd},
        {"userdict export", {"userdict", "export", ebd, tsv}, ebd},
        {"dsl index", {"dsl", "index", dsl}, dsl},
        {"zinfo", {"zinfo", ebz}, ebz},
        {"zcheck", {"zcheck", ebz}, ebz},
        {"compress", {"compress", "--out", (m_tmp.Path() / "out").string(), missing}, missing},
        {"uncompress", {"uncompress", "--out", (m_tmp.Path() / "out").string(), ebz}, ebz},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.nStatus, 1) << c.szName << "\n" << r.err;
        EXPECT_NE(r.err.find("quillex: no such file: " + c.path + "\n"), std::string::npos) << c.szName << "\n" << r.err;
        for (const char* szVague : {"not a catalog", "not a user dictionary", "indexing failed", "cannot open",
                                    "cannot read the input", "not an EBZip file"})
            EXPECT_EQ(r.err.find(szVague), std::string::npos) << c.szName << "\n" << r.err;
        EXPECT_FALSE(fs::exists(c.path)) << c.szName << ": made by a failed open";
    }
}

// fts build on a book whose folder takes no files says so: the index goes
// to the cache folder, and when that cannot be written either the build
// fails and says why.
TEST_F(QuillexMessages, FtsBuildSaysWhyItFailed)
{
    const fs::path books = m_tmp.CopyIn(QX_SAMPLES_DIR);
    const fs::path data = books / "QXDEMO" / "ANIMALS" / "DATA";
    qxtest::CReadOnlyFolder readOnly(data);
    if (!readOnly.Holds())
        GTEST_SKIP() << "the file system cannot make a folder refuse files";
    struct Case
    {
        const char* szName;
        fs::path cache;
        int nStatus;
        std::string message;
    };
    const Case kCases[] = {
        {"a cache folder that takes files", m_tmp.Path() / "cache", 0,
         "its folder cannot be written; the index went to the cache folder"},
        {"a cache folder that cannot be made", data / "cache", 1,
         "cannot build the full-text index: " + data.string() +
             " takes no new files (a read-only medium or folder), and the cache folder cannot be written either"},
    };
    for (const Case& c : kCases) {
        const RunResult r = RunWithEnv(m_home + " XDG_CACHE_HOME=" + ShellQuote(c.cache.string()),
                                       {"fts", "build", "--quiet", (books / "QXDEMO" / "ANIMALS").string()},
                                       m_tmp.Path());
        EXPECT_EQ(r.nStatus, c.nStatus) << c.szName << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.szName << "\n" << r.err;
    }
}

// --max N gives N hits from each dictionary, a book as much as the others.
TEST_F(QuillexMessages, MaxGivesThatManyFromEachDictionary)
{
    const std::string books = QX_SAMPLES_DIR;
    for (const char* szMax : {"1", "2"}) {
        const RunResult r = Run({"search", "--dicts", books, "--method", "fulltext", "--max", szMax, "a"});
        std::map<std::string, int> perDict;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            ++perDict[line.substr(0, line.find('\t'))];
        ASSERT_FALSE(perDict.empty()) << r.err;
        for (const auto& [dict, n] : perDict)
            EXPECT_LE(n, std::atoi(szMax)) << "dictionary " << dict << " --max " << szMax;
        const RunResult s = Run({"search", "--dict", m_ifo.string(), "--max", szMax, "ab"});
        EXPECT_EQ(Lines(s.out), size_t(std::atoi(szMax))) << "StarDict --max " << szMax;
    }
}

}  // namespace

namespace {

// The first headword a forward search for q lists, from its hit line
// (number, address, headword, dictionary, tab-separated).
std::string FirstHeadword(const std::string& out)
{
    std::istringstream lines(out);
    std::string line;
    if (!std::getline(lines, line))
        return std::string();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');)
        fields.push_back(cell);
    return fields.size() >= 3 ? fields[2] : std::string();
}

// A .dict.dz cut short, as a copy broken off mid-way leaves it: the entries
// before the cut still show; one past it is said to be damaged (the file and
// the byte), never "no text at that address", and the run fails only when
// nothing could be shown. A StarDict dictionary and a dictd database (where
// Debian's is installed).
TEST(QuillexDamagedData, EntriesBeforeTheDamageStillShow)
{
    QX_REQUIRE_FIXTURE("stardict/latin-francais-dz/latin-francais.ifo");
    qxtest::CTempDir tmp;
    struct Dict
    {
        fs::path dict, dz;
        const char* szBefore;       // a headword before the cut, a text of its entry
        const char* szBeforeText;
        const char* szAfter;        // one past it, a text of its entry
        const char* szAfterText;
    };
    std::vector<Dict> dicts;
    const fs::path ifo = tmp.CopyIn(qxtest::FixturePath("stardict/latin-francais-dz")) / "latin-francais.ifo";
    dicts.push_back({ifo, ifo.parent_path() / "latin-francais.dict.dz", "abacus", "la table de jeu", "zona",
                     "ceinture"});
    const fs::path jargon = "/usr/share/dictd/jargon.index";
    if (fs::exists(jargon) && fs::exists("/usr/share/dictd/jargon.dict.dz")) {
        fs::create_directories(tmp.Path() / "dictd");
        fs::copy_file(jargon, tmp.Path() / "dictd" / "jargon.index");
        fs::copy_file("/usr/share/dictd/jargon.dict.dz", tmp.Path() / "dictd" / "jargon.dict.dz");
        dicts.push_back({tmp.Path() / "dictd" / "jargon.index", tmp.Path() / "dictd" / "jargon.dict.dz", "hacker",
                         "makes furniture with an axe", "zorch", "inverse heat sink"});
    }
    const std::string env = "-u XDG_DATA_HOME HOME=" + ShellQuote((tmp.Path() / "home").string());
    struct Case
    {
        const char* szName;
        bool bHit;                       // show --hit 0 (else the page)
        bool bAfter;                     // the entry past the cut
    };
    const Case kCases[] = {
        {"an entry before the cut", false, false},
        {"an entry past the cut", false, true},
        {"the hit of an entry past the cut", true, true},
        {"the hit of an entry before the cut", true, false},
    };
    for (const Dict& dict : dicts) {
        SCOPED_TRACE(dict.dict.string());
        fs::resize_file(dict.dz, fs::file_size(dict.dz) / 2);
        const std::string damaged = "damaged: " + dict.dz.string() + " at byte ";
        // The page of search --with-text is the page of show.
        const std::vector<std::vector<std::string>> commands = {{"show"}, {"search", "--with-text"}};
        for (const std::vector<std::string>& command : commands) {
            for (const Case& c : kCases) {
                if (command[0] == "search" && c.bHit)
                    continue;
                SCOPED_TRACE(command[0]);
                std::vector<std::string> args = command;
                args.insert(args.end(), {"--dict", dict.dict.string(), "--method", "exact"});
                if (c.bHit)
                    args.insert(args.end(), {"--hit", "0"});
                args.push_back(c.bAfter ? dict.szAfter : dict.szBefore);
                const RunResult r = RunWithEnv(env, args, tmp.Path());
                EXPECT_EQ(r.nStatus, c.bAfter ? 1 : 0) << c.szName << "\n" << r.err;
                if (c.bAfter) {
                    EXPECT_EQ(r.out.find(dict.szAfterText), std::string::npos) << c.szName << "\n" << r.out;
                } else {
                    EXPECT_NE(r.out.find(dict.szBeforeText), std::string::npos) << c.szName << "\n" << r.out;
                }
                EXPECT_EQ(r.err.find(damaged) != std::string::npos, c.bAfter) << c.szName << "\n" << r.err;
                if (c.bAfter) {
                    EXPECT_NE(r.err.find("; showing what could be read"), std::string::npos) << c.szName << "\n"
                                                                                             << r.err;
                }
                EXPECT_EQ(r.err.find("no text at that address"), std::string::npos) << c.szName << "\n" << r.err;
            }
        }
    }
}

}  // namespace

TEST_F(QuillexMessages, AShortIndexIsSaidAndTheRestServed)
{
    const RunResult before = Run({"search", "--dict", m_ifo.string(), "--max", "1", "a"});
    ASSERT_EQ(before.nStatus, 0) << before.err;
    const std::string first = FirstHeadword(before.out);
    ASSERT_FALSE(first.empty()) << before.out;
    // Cut the index in half, as a copy broken off mid-way leaves it.
    const fs::path idx = m_ifo.parent_path() / "latin-francais.idx";
    fs::resize_file(idx, fs::file_size(idx) / 2);
    for (const auto& e : fs::directory_iterator(m_ifo.parent_path()))
        if (e.path().extension() == ".ebi" || e.path().extension() == ".oft")
            fs::remove(e.path());

    const RunResult r = Run({"search", "--dict", m_ifo.string(), "--method", "exact", first});
    EXPECT_EQ(r.nStatus, 0) << r.err;
    EXPECT_EQ(FirstHeadword(r.out), first) << r.out;
    EXPECT_NE(r.err.find("warning: latin-francais.idx: truncated"), std::string::npos) << r.err;

    const RunResult j = Run({"search", "--dict", m_ifo.string(), "--json", "--method", "exact", first});
    const nlohmann::json parsed = nlohmann::json::parse(j.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << j.out;
    ASSERT_TRUE(parsed.contains("warnings")) << j.out;
    EXPECT_NE(parsed["warnings"][0].get<std::string>().find("truncated"), std::string::npos);

    const RunResult s = Run({"show", "--dict", m_ifo.string(), "--method", "exact", first});
    EXPECT_EQ(s.nStatus, 0) << s.err;
    EXPECT_NE(s.err.find("warning: latin-francais.idx: truncated"), std::string::npos) << s.err;
    EXPECT_FALSE(s.out.empty());
}
