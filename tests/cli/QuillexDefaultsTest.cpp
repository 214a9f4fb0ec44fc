// QuillexDefaultsTest.cpp -- `quillex search WORD` with no options: the
// dictionaries below $XDG_DATA_HOME/quillex/dicts (and the other default
// folders that exist) are all searched; the configuration file names other
// folders, leaves dictionaries out, puts some first and sets the default
// method; bad lines are reported with their number and skipped; --dicts
// still overrides. list, info, menu, copyright, hexdump and text open the
// same group and number it alike. Over copies of the sample glossary in every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::ShellQuote;

// The dictionary names of the hits ("Quillex glossary (StarDict)"), in order.
std::vector<std::string> HitNames(const std::string& out)
{
    std::vector<std::string> names;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        names.push_back(line.substr(line.rfind('\t') + 1));
    return names;
}

class QuillexDefaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_data = m_tmp.Path() / "data";
        m_home = m_tmp.Path() / "home";
        fs::create_directories(m_data / "quillex" / "dicts");
        fs::create_directories(m_home / ".config" / "quillex");
        for (const char* szPart : {"stardict", "mdict", "pdic", "userdict", "QXGLOSS"})
            fs::copy(fs::path(QX_GLOSSARY_DIR) / szPart, m_data / "quillex" / "dicts" / szPart,
                     fs::copy_options::recursive);
        fs::create_directories(m_tmp.Path() / "other");
        fs::copy(fs::path(QX_GLOSSARY_DIR) / "stardict", m_tmp.Path() / "other" / "stardict",
                 fs::copy_options::recursive);
    }
    void Config(const std::string& text)
    {
        std::ofstream(m_home / ".config" / "quillex" / "config", std::ios::binary) << text;
    }
    RunResult Run(const std::vector<std::string>& args)
    {
        std::string cmd = "env -u XDG_CONFIG_HOME HOME=" + ShellQuote(m_home.string()) +
                          " XDG_DATA_HOME=" + ShellQuote(m_data.string()) + " " + ShellQuote(QX_TOOL);
        for (const std::string& a : args)
            cmd += " " + ShellQuote(a);
        cmd += " >" + ShellQuote((m_tmp.Path() / "out.txt").string()) + " 2>" +
               ShellQuote((m_tmp.Path() / "err.txt").string());
        RunResult r;
        const int rc = std::system(cmd.c_str());
        r.nStatus = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = qxtest::ReadText(m_tmp.Path() / "out.txt");
        r.err = qxtest::ReadText(m_tmp.Path() / "err.txt");
        return r;
    }

    qxtest::CTempDir m_tmp;
    fs::path m_data;
    fs::path m_home;
};

const std::set<std::string> kAll = {"Quillex glossary", "glossary", "Quillex glossary (StarDict)",
                                    "Quillex glossary [User]"};

struct DefaultsCase
{
    const char* szName;
    std::string config;
    std::vector<std::string> args;
    std::set<std::string> present;     // dictionaries among the hits
    std::set<std::string> absent;      // dictionaries not among them
    std::string first;                 // the first hit's dictionary, when set
    std::string err;                   // in standard error ("" : nothing there)
};

TEST_F(QuillexDefaults, SearchWithNoOptionsUsesTheDefaultPlaces)
{
    const std::string other = (m_tmp.Path() / "other").string();
    const std::string own = (m_data / "quillex" / "dicts").string();
    const DefaultsCase cases[] = {
        {"no configuration: every dictionary of the data folder's dicts", "", {"search", "address"}, kAll, {}, "", ""},
        {"an empty configuration", "\n# nothing\n", {"search", "address"}, kAll, {}, "", ""},
        {"configured folders replace the defaults", "folder = " + other + "\n", {"search", "address"},
         {"Quillex glossary (StarDict)"}, {"Quillex glossary", "Quillex glossary [User]"}, "", ""},
        {"a dictionary disabled by full name", "disable = Quillex glossary [User]\n", {"search", "address"},
         {"Quillex glossary", "Quillex glossary (StarDict)"}, {"Quillex glossary [User]"}, "", ""},
        {"order puts a dictionary first", "order = Quillex glossary [User], Quillex glossary (StarDict)\n",
         {"search", "address"}, kAll, {}, "Quillex glossary [User]", ""},
        // Only the copies: the dictd databases Debian installs under
        // /usr/share/dictd (a default folder) would suggest words for "addr".
        {"the default method", "method = exact\nfolder = " + own + "\n", {"search", "addr"}, {}, kAll, "",
         "quillex: nothing found for 'addr'\n"},
        {"--method still wins", "method = exact\n", {"search", "--method", "forward", "addr"}, kAll, {}, "", ""},
        // Full-width letters: only folding finds them in a StarDict.
        {"folding by default", "folder = " + own + "\n", {"search", "--method", "exact", "ＡＤＤＲＥＳＳ"},
         {"Quillex glossary (StarDict)"}, {}, "", ""},
        {"fold = no in the configuration", "fold = no\nfolder = " + own + "\n",
         {"search", "--method", "exact", "ＡＤＤＲＥＳＳ"}, {}, {"Quillex glossary (StarDict)"}, "", ""},
        {"--fold still wins", "fold = no\nfolder = " + own + "\n",
         {"search", "--fold", "case,width", "--method", "exact", "ＡＤＤＲＥＳＳ"}, {"Quillex glossary (StarDict)"}, {},
         "", ""},
        {"bad lines named and skipped", "folder = " + other + "\nnonsense\ncolour = red\n", {"search", "address"},
         {"Quillex glossary (StarDict)"}, {"Quillex glossary"}, "",
         "config:2: not a setting (key = value): 'nonsense'; line skipped\nquillex: " + (m_home / ".config" /
         "quillex" / "config").string() + ":3: unknown setting 'colour'; line skipped\n"},
        {"a name in order that stands for no dictionary is said", "order = nosuch, Quillex glossary [User]\n",
         {"search", "address"}, kAll, {}, "Quillex glossary [User]",
         "quillex: configuration: order names no dictionary here: 'nosuch'\n"},
        {"a name in disable that stands for no dictionary is said", "disable = Quillex glosary\n",
         {"search", "address"}, kAll, {}, "", "quillex: configuration: disable names no dictionary here: 'Quillex glosary'\n"},
        {"--dicts overrides the defaults", "", {"search", "--dicts", other, "address"},
         {"Quillex glossary (StarDict)"}, {"Quillex glossary", "Quillex glossary [User]"}, "", ""},
    };
    for (const DefaultsCase& c : cases) {
        Config(c.config);
        const RunResult r = Run(c.args);
        const std::vector<std::string> names = HitNames(r.out);
        const std::set<std::string> got(names.begin(), names.end());
        for (const std::string& p : c.present)
            EXPECT_TRUE(got.count(p)) << c.szName << ": no hit from " << p << "\n" << r.out << r.err;
        for (const std::string& a : c.absent)
            EXPECT_FALSE(got.count(a)) << c.szName << ": a hit from " << a << "\n" << r.out;
        if (!c.first.empty()) {
            ASSERT_FALSE(names.empty()) << c.szName;
            EXPECT_EQ(names[0], c.first) << c.szName << "\n" << r.out;
        }
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.szName;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.szName << "\n" << r.err;
        }
    }
}

// The fourth column of list's rows: the dictionaries' full names, in order.
std::vector<std::string> ListedNames(const std::string& out)
{
    return qxtest::ListColumn(out, 3);
}

// list with no options lists the group search opens with none: the same
// folders, the same dictionaries left out, the same order.
TEST_F(QuillexDefaults, ListWithNoOptionsListsTheDefaultPlaces)
{
    const std::string other = (m_tmp.Path() / "other").string();
    const std::string own = (m_data / "quillex" / "dicts").string();
    const DefaultsCase cases[] = {
        {"no configuration", "", {}, kAll, {}, "", ""},
        {"configured folders replace the defaults", "folder = " + other + "\n", {},
         {"Quillex glossary (StarDict)"}, {"Quillex glossary", "Quillex glossary [User]"}, "", ""},
        {"a dictionary disabled by full name", "disable = Quillex glossary [User]\n", {},
         {"Quillex glossary", "Quillex glossary (StarDict)"}, {"Quillex glossary [User]"}, "", ""},
        {"order puts a dictionary first", "order = Quillex glossary [User]\nfolder = " + own + "\n", {}, kAll, {},
         "Quillex glossary [User]", ""},
        {"a bad line named and skipped", "folder = " + other + "\nnonsense\n", {},
         {"Quillex glossary (StarDict)"}, {"Quillex glossary"}, "", "config:2: not a setting"},
    };
    for (const DefaultsCase& c : cases) {
        Config(c.config);
        const RunResult r = Run({"list"});
        EXPECT_EQ(r.nStatus, 0) << c.szName << "\n" << r.err;
        const std::vector<std::string> listed = ListedNames(r.out);
        const std::set<std::string> got(listed.begin(), listed.end());
        for (const std::string& p : c.present)
            EXPECT_TRUE(got.count(p)) << c.szName << ": " << p << " not listed\n" << r.out << r.err;
        for (const std::string& a : c.absent)
            EXPECT_FALSE(got.count(a)) << c.szName << ": " << a << " listed\n" << r.out;
        if (!c.first.empty()) {
            ASSERT_FALSE(listed.empty()) << c.szName;
            EXPECT_EQ(listed[0], c.first) << c.szName << "\n" << r.out;
        }
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.szName;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.szName << "\n" << r.err;
        }
        // Numbered as search numbers them: the first hit's dictionary of a
        // word every dictionary holds is dictionary 0 of the listing.
        const RunResult hits = Run({"search", "address"});
        const std::vector<std::string> hitNames = HitNames(hits.out);
        if (!c.first.empty() && !hitNames.empty()) {
            EXPECT_EQ(hitNames[0], listed[0]) << c.szName;
        }
    }
}

// list names every dictionary once, by a unique short name, its full name
// uncut and its kind by name (a dictd database's too).
TEST_F(QuillexDefaults, ListGivesUniqueNamesAndKinds)
{
    // A dictd database: its index line gives the entry's offset and length
    // in base 64 (A = 0, O = 14).
    const fs::path dictd = m_tmp.Path() / "dictd";
    fs::create_directories(dictd);
    std::ofstream(dictd / "words.dict", std::ios::binary) << "alpha is first";
    std::ofstream(dictd / "words.index", std::ios::binary) << "alpha\tA\tO\n";
    const RunResult r = Run({"list", "--dicts", QX_GLOSSARY_DIR, "--dicts", dictd.string()});
    ASSERT_EQ(r.nStatus, 0) << r.err;
    std::set<std::string> shortNames, kinds, fullNames;
    std::istringstream in(r.out);
    int nRows = 0;
    for (std::string line; std::getline(in, line); ++nRows) {
        std::vector<std::string> cols;
        std::istringstream row(line);
        for (std::string col; std::getline(row, col, '\t');)
            cols.push_back(col);
        ASSERT_EQ(cols.size(), 5u) << line;
        EXPECT_TRUE(shortNames.insert(cols[2]).second) << "short name twice: " << cols[2];
        kinds.insert(cols[1]);
        fullNames.insert(cols[3]);
    }
    EXPECT_GE(nRows, 6);
    for (const char* szKind : {"EB", "EPWING", "MDict", "PDIC", "StarDict", "user", "dictd"})
        EXPECT_TRUE(kinds.count(szKind)) << szKind << "\n" << r.out;
    EXPECT_FALSE(kinds.count("unknown")) << r.out;
    EXPECT_TRUE(fullNames.count("Quillex glossary (StarDict)")) << r.out;
}

// The number list gives the dictionary named name (its full name), or -1.
int ListedNumber(const std::string& listOut, const std::string& name)
{
    const std::vector<std::string> listed = ListedNames(listOut);
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i] == name)
            return int(i);
    return -1;
}

struct NumberedCase
{
    const char* szName;
    std::string config;
    std::string dict;                  // the full name whose list number is DICT ("": args as given)
    std::vector<std::string> args;     // "DICT" stands for that number
    int nStatus;
    std::string out;                   // in standard output
    std::string err;                   // in standard error ("": nothing there)
};

// The commands that name a dictionary by its number need no options: with
// the dictionaries only below $XDG_DATA_HOME/quillex/dicts they open the
// group search opens, numbered as list numbers it (the configuration's
// order and switches applied).
TEST_F(QuillexDefaults, NumberedCommandsUseTheDefaultPlaces)
{
    const std::string own = (m_data / "quillex" / "dicts").string();
    const NumberedCase cases[] = {
        {"info of a book", "", "Quillex glossary", {"info", "DICT"}, 0, "[EPWING V1]\n", ""},
        {"info of a StarDict", "", "Quillex glossary (StarDict)", {"info", "DICT"}, 0,
         "bookname=Quillex glossary (StarDict)", ""},
        {"info of a user dictionary", "", "Quillex glossary [User]", {"info", "DICT"}, 0, "[User Dictionary]", ""},
        {"the menu of a book", "", "Quillex glossary", {"menu", "DICT"}, 0, "ＤＳＬ\nＥＢ\n", ""},
        {"the menu as HTML", "", "Quillex glossary", {"menu", "--html", "DICT"}, 0, "jumpPage,", ""},
        {"the copyright of a StarDict: its name", "", "Quillex glossary (StarDict)", {"copyright", "DICT"}, 0,
         "Quillex glossary (StarDict)\n", ""},
        {"a block of a book's file", "", "Quillex glossary", {"hexdump", "DICT", "1"}, 0,
         "Offs -0--1--2--3--4--5--6--7--8--9--A--B--C--D--E--F 0123456789ABCDEF\n", ""},
        {"the entry at an address", "", "Quillex glossary", {"text", "DICT", "4", "590"}, 0, "4:590\n", ""},
        {"no menu in a StarDict", "", "Quillex glossary (StarDict)", {"menu", "DICT"}, 1, "", "has no menu"},
        {"a number past the group", "folder = " + own + "\n", "", {"info", "5"}, 1, "",
         "no dictionary 5 (the group has 5)"},
        // The configuration puts the StarDict first: it is dictionary 0.
        {"the configured order", "order = Quillex glossary (StarDict)\n", "", {"copyright", "0"}, 0,
         "Quillex glossary (StarDict)\n", ""},
        {"a dictionary disabled", "disable = Quillex glossary\nfolder = " + own + "\n", "", {"info", "3"}, 0,
         "[User Dictionary]", ""},
        {"the configured order, list's numbers", "order = Quillex glossary [User]\n", "Quillex glossary [User]",
         {"info", "DICT"}, 0, "[User Dictionary]", ""},
        {"a data folder without a group file", "", "", {"info", "--data", own, "0"}, 1, "",
         "no dictionaries found"},
    };
    for (const NumberedCase& c : cases) {
        Config(c.config);
        std::vector<std::string> args = c.args;
        if (!c.dict.empty()) {
            const RunResult list = Run({"list"});
            const int n = ListedNumber(list.out, c.dict);
            ASSERT_GE(n, 0) << c.szName << ": " << c.dict << " not listed\n" << list.out << list.err;
            std::replace(args.begin(), args.end(), std::string("DICT"), std::to_string(n));
        }
        const RunResult r = Run(args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.szName << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.szName << "\n" << r.out;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.szName;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.szName << "\n" << r.err;
        }
    }
}

// A data folder alone: list, info and search open its group file, and
// number its dictionaries alike.
TEST_F(QuillexDefaults, ADataFolderAloneOpensItsGroup)
{
    const std::string own = (m_data / "quillex" / "dicts").string();
    const std::string saved = (m_tmp.Path() / "saved").string();
    const RunResult made = Run({"list", "--dicts", own, "--data", saved});
    ASSERT_EQ(made.nStatus, 0) << made.err;
    ASSERT_TRUE(fs::exists(fs::path(saved) / "TAVOLET.grp"));
    const RunResult list = Run({"list", "--data", saved});
    EXPECT_EQ(list.nStatus, 0) << list.err;
    EXPECT_EQ(list.out, made.out);
    const int n = ListedNumber(list.out, "Quillex glossary (StarDict)");
    ASSERT_GE(n, 0) << list.out;
    const RunResult info = Run({"info", "--data", saved, std::to_string(n)});
    EXPECT_EQ(info.nStatus, 0) << info.err;
    EXPECT_NE(info.out.find("bookname=Quillex glossary (StarDict)"), std::string::npos) << info.out;
    // The StarDict's hit line starts with that number.
    const RunResult hits = Run({"search", "--data", saved, "--method", "exact", "gaiji"});
    EXPECT_EQ(hits.nStatus, 0) << hits.err;
    std::istringstream in(hits.out);
    bool bFound = false;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 27 || line.compare(line.size() - 27, 27, "Quillex glossary (StarDict)") != 0)
            continue;
        bFound = true;
        EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(n)) << hits.out;
    }
    EXPECT_TRUE(bFound) << hits.out;
}

}  // namespace
