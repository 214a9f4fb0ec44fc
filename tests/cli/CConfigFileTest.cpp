// CConfigFileTest.cpp -- the configuration file's parser: each setting,
// comments and blank lines, CR LF and a byte order mark, and every kind of
// bad line reported with its number and skipped while the rest still counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CConfigFile.h"
#include "support/Fixtures.h"

namespace {

// Feeds configuration text to CConfigFile and compares what its accessors return afterwards.
// Problems and Join flatten the reported problems and the string lists into single strings, so one
// table row can state a whole expected result and a mismatch prints readably. The table drives
// Parse on text in memory; the two smaller tests cover the formatted problem lines and Load on a
// real path.
std::string Problems(const CConfigFile& c)
{
    std::string s;
    for (const CONFIG_PROBLEM& p : c.Problems())
        s += std::to_string(p.nLine) + ": " + p.message + "\n";
    return s;
}

// {"a", "b"} gives "a|b"; an empty list gives an empty string, the table's value for a setting
// that was not given.
std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v)
        s += (s.empty() ? "" : "|") + x;
    return s;
}

struct ConfigCase
{
    const char* szName;
    std::string text;
    std::string folders;    // joined with '|'
    std::string disabled;
    std::string order;
    std::string method;
    // -1 when no valid fold line was read, 0 for no, 1 for yes.
    int nFold;
    std::string problems;   // "LINE: message\n" each
};

TEST(CConfigFile, ParsesSettingsAndReportsBadLines)
{
    // The byte order mark is a separate literal because the f of folder would otherwise be read as
    // another hex digit of \xBF. The NUL row passes its length, 14 bytes for the first line and 11
    // for the second, since a plain C string would end at the NUL. An order value is split at
    // commas, trimmed and stripped of empty items: "gcide, wn ,, x" gives three names.
    const ConfigCase cases[] = {
        {"empty", "", "", "", "", "", -1, ""},
        {"comments and blank lines only", "# a comment\n\n   \n\t# indented comment\n", "", "", "", "", -1, ""},
        {"every setting", "folder = /d1\nfolder=~/d2\ndisable = jargon\norder = gcide, wn ,, x\nmethod = exact\nfold = yes\n",
         "/d1|/home/u/d2", "jargon", "gcide|wn|x", "exact", 1, ""},
        {"CR LF and a byte order mark", "\xEF\xBB\xBF" "folder = /d\r\nfold = no\r\n", "/d", "", "", "", 0, ""},
        {"no final line end", "method = fulltext", "", "", "", "fulltext", -1, ""},
        {"enable undoes disable", "disable = a\ndisable = b\nenable = a\ndisable = b\n", "", "b", "", "", -1, ""},
        {"a later order replaces an earlier one", "order = a, b\norder = c\n", "", "", "c", "", -1, ""},
        {"bad lines skipped, good ones kept",
         "folder = /ok\nno equals sign\ncolour = red\nmethod = sideways\nfold = maybe\nfolder = relative/dir\n"
         "disable =\nmethod = backward\n",
         "/ok", "", "", "backward", -1,
         "2: not a setting (key = value): 'no equals sign'\n3: unknown setting 'colour'\n"
         "4: method must be forward, backward, exact, keyword, cross, fulltext or combined: 'sideways'\n"
         "5: fold must be yes or no: 'maybe'\n6: folder must be an absolute path (or start with ~/): 'relative/dir'\n"
         "7: disable needs a value\n"},
        {"a NUL byte", std::string("folder = /a\0b\nfold = yes\n", 25), "", "", "", "", 1, "1: a NUL byte in the line\n"},
        {"an overlong line", "folder = /" + std::string(5000, 'x') + "\nmethod = exact\n", "", "", "", "exact", -1,
         "1: line longer than 4096 bytes\n"},
    };
    for (const ConfigCase& c : cases) {
        // A new object per row, so no setting carries over from the row before.
        CConfigFile config;
        config.Parse(c.text, "/home/u");
        EXPECT_EQ(Join(config.Folders()), c.folders) << c.szName;
        EXPECT_EQ(Join(config.Disabled()), c.disabled) << c.szName;
        EXPECT_EQ(Join(config.Order()), c.order) << c.szName;
        EXPECT_EQ(config.Method(), c.method) << c.szName;
        EXPECT_EQ(config.Fold(), c.nFold) << c.szName;
        EXPECT_EQ(Problems(config), c.problems) << c.szName;
    }
}

TEST(CConfigFile, ProblemLinesNameTheFileAndLine)
{
    CConfigFile config;
    // The two blank lines count, so the bad line is number 3.
    config.Parse("\n\nwhat\n", "");
    ASSERT_EQ(config.ProblemLines("/x/config").size(), 1u);
    EXPECT_EQ(config.ProblemLines("/x/config")[0], "/x/config:3: not a setting (key = value): 'what'; line skipped");
}

TEST(CConfigFile, AMissingFileSetsNothing)
{
    qxtest::CTempDir tmp;
    CConfigFile config;
    // An absent file makes Load return false but is not reported as a problem.
    EXPECT_FALSE(config.Load((tmp.Path() / "none").string(), "/home/u"));
    EXPECT_TRUE(config.Problems().empty());
    EXPECT_TRUE(config.Folders().empty());
    const std::string text = "folder=/z\n";
    qxtest::WriteFileBytes(tmp.Path() / "config", std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_TRUE(config.Load((tmp.Path() / "config").string(), "/home/u"));
    EXPECT_EQ(Join(config.Folders()), "/z");
}

}  // namespace
