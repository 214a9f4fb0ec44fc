// QuillexToolTest.cpp -- the quillex tool run as a user runs it: exit status
// and output for good and bad arguments, over the sample books and the real
// EBZip files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;

struct Case
{
    const char* szName;
    std::vector<std::string> args;
    // In the cases below, 0 means done, 1 a well-formed command that failed or found nothing, and
    // 2 arguments that were refused.
    int nStatus;
    const char* szOut;   // expected in standard output
    const char* szErr;   // expected in standard error
};

// Runs the cases in the order given, in one scratch folder, so a case may use what an earlier one
// wrote. The checks do not stop the loop, so one run reports every failing case.
void RunCases(const std::vector<Case>& cases, const fs::path& scratch)
{
    for (const Case& c : cases) {
        RunResult r = RunTool(c.args, scratch);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.szName << "\n" << r.err;
        // An empty szOut or szErr is found in any text, so it means that nothing is checked there,
        // not that the stream must be empty.
        EXPECT_NE(r.out.find(c.szOut), std::string::npos) << c.szName << ": " << r.out;
        EXPECT_NE(r.err.find(c.szErr), std::string::npos) << c.szName << ": " << r.err;
    }
}

// The folder is empty and the file "f" is not created here, yet nearly all cases expect 2 and a
// message about the argument. The arguments must therefore be checked before dictionaries or files
// are looked for.
TEST(QuillexTool, BadArguments)
{
    qxtest::CTempDir tmp;
    const std::string d = tmp.Path().string();
    // Numbers are tried just outside their range: level 6 where 0 to 5 is allowed, page 0 where
    // pages start at 1, offset 2048 where 2047 is the last.
    RunCases({
        {"no command", {}, 2, "", "no command"},
        {"unknown command", {"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        // Without --dicts, --group or --dict text opens the group of the data
        // folder, as search does: here there is none.
        {"text over a data folder without a group", {"text", "--data", d, "0", "2"}, 1, "", "no dictionaries found"},
        {"list with an operand", {"list", "--dicts", d, "extra"}, 2, "", "no operands"},
        {"three dictionary folders", {"list", "--dicts", d, "--dicts", d, "--dicts", d}, 2, "",
         "at most two"},
        {"option of another command", {"list", "--level", "2", "--dicts", d}, 2, "",
         "unknown option '--level'"},
        {"value missing", {"list", "--dicts"}, 2, "", "--dicts needs a value"},
        {"empty value", {"list", "--dicts="}, 2, "", "--dicts needs a value"},
        {"level out of range", {"compress", "--level", "6", "f"}, 2, "", "0 to 5"},
        {"level not a number", {"compress", "--level=x", "f"}, 2, "", "0 to 5"},
        {"flag with a value", {"compress", "--remove=1", "f"}, 2, "", "takes no value"},
        {"zinfo without files", {"zinfo"}, 2, "", "at least one FILE"},
        {"zcheck with an option", {"zcheck", "--out", d, "f"}, 2, "", "unknown option"},
        {"text without an address", {"text", "--dicts", d, "0"}, 2, "", "DICT PAGE"},
        {"text at page 0", {"text", "--dicts", d, "0", "0"}, 2, "", "page from 1"},
        {"text offset too large", {"text", "--dicts", d, "0", "2", "2048"}, 2, "", "0-2047"},
        {"text address not a number", {"text", "--dicts", d, "0", "x2"}, 2, "", "numbers"},
        {"text --next not a number", {"text", "--next", "-1", "--dicts", d, "0", "2"}, 2, "",
         "--next"},
    }, tmp.Path());
}

// Help that was asked for goes to standard output with status 0. The same usage text after a bad
// argument goes to standard error with status 2.
TEST(QuillexTool, VersionAndHelp)
{
    qxtest::CTempDir tmp;
    RunCases({
        {"--version", {"--version"}, 0, "quillex ", ""},
        {"--help", {"--help"}, 0, "usage: quillex", ""},
        {"help of a command", {"search", "--help"}, 0, "usage: quillex", ""},
        {"-h after other options", {"show", "--html", "-h"}, 0, "usage: quillex", ""},
        {"help names the command's options", {"compress", "--help"}, 0, "--level", ""},
        {"help command", {"help"}, 0, "Commands:", ""},
        {"help of a command by name", {"help", "zinfo"}, 0, "usage: quillex zinfo", ""},
        {"help of no command", {"help", "nope"}, 2, "", "unknown command 'nope'"},
        {"a bad argument shows the command's help", {"zcheck", "--out", "d", "f"}, 2, "",
         "usage: quillex zcheck"},
    }, tmp.Path());
}

TEST(QuillexTool, ListsTheSampleBooks)
{
    qxtest::CTempDir tmp;
    // Kept apart from the scratch folder, because the check at the end needs a folder that nothing
    // but the tool could have written to.
    qxtest::CTempDir empty;
    const std::string samples = QX_SAMPLES_DIR;
    const std::string data = (tmp.Path() / "data").string();
    // The tabs in the expected text pin the order of the columns: format, short name, title.
    RunCases({
        {"scan the samples", {"list", "--dicts", samples, "--data", data}, 0,
         "\tEPWING\tANIMALS\tAnimals of the demo\t", ""},
        {"group file read back", {"list", "--group", data + "/TAVOLET.grp"}, 0,
         "\tEB\tWORDS\tDemo words\t", ""},
        {"group relative to a data folder", {"list", "--group", data + "/TAVOLET.grp", "--data",
         tmp.Path().string()}, 0, "COLORS", ""},
        {"nothing to find", {"list", "--dicts", empty.Path().string()}, 1, "",
         "no dictionaries found"},
        {"missing folder", {"list", "--dicts", (empty.Path() / "none").string()}, 1, "",
         "none: no such folder"},
        {"missing group file", {"list", "--group", (empty.Path() / "none.grp").string()}, 1, "",
         "no dictionaries found"},
    }, tmp.Path());
    // The missing folder and the missing group file were both named inside this folder, so the
    // check also shows that neither was created.
    EXPECT_TRUE(fs::is_empty(empty.Path())) << "listing without --data leaves nothing behind";
}

// --dict adds a catalog (or a dictionary file) to the group, given alone or
// with --dicts; a file that is neither is named, and so is one that is not
// there.
TEST(QuillexTool, DictOptionAddsACatalog)
{
    qxtest::CTempDir tmp;
    const std::string catalog = std::string(QX_SAMPLES_DIR) + "/QXDEMO/CATALOGS";
    // A file that exists but is no dictionary must get a different message from one that is
    // missing.
    qxtest::WriteFileBytes(tmp.Path() / "notes.txt", {'h', 'i', '\n'});
    // The slash that ends the expected "no such file: /" shows that the message gives an absolute
    // path.
    RunCases({
        {"catalog alone", {"list", "--dict", catalog}, 0, "\tEPWING\tCOLORS\tColours of the demo\t", ""},
        {"searched", {"search", "--data", (tmp.Path() / "data").string(), "--dict", catalog, "--all",
         "--method", "fulltext", "animal"}, 0, "Animals of the demo", ""},
        {"no such file", {"list", "--dict", (tmp.Path() / "none").string()}, 1, "",
         "quillex: no such file: /"},
        {"not a catalog", {"list", "--dict", (tmp.Path() / "notes.txt").string()}, 1, "",
         "notes.txt: not a catalog or dictionary file"},
    }, tmp.Path());
}

// An address is a dictionary counted from 0, a page counted from 1 and an optional offset.
// Dictionary 9 and page 4000 are well formed but not there, so they give status 1 and not 2.
TEST(QuillexTool, ShowsEntriesOfTheSampleBooks)
{
    qxtest::CTempDir tmp;
    const std::string samples = QX_SAMPLES_DIR;
    // Full-width "CAT" and "DOG" as the sample books hold them, in UTF-8.
    const char* szCat = "\xEF\xBC\xA3\xEF\xBC\xA1\xEF\xBC\xB4";
    // Each full-width letter takes three bytes: EF BC A4 is U+FF24, the wide D. A search for plain
    // "DOG" would not match it.
    const char* szDog = "\xEF\xBC\xA4\xEF\xBC\xAF\xEF\xBC\xA7";
    // The case below keeps only the pointer from c_str(), so this string has to be a named
    // variable that outlives RunCases. It holds tag and word together because "<HEAD>" alone would
    // already be met by the first entry.
    const std::string rawDog = std::string("<HEAD>") + szDog + "</HEAD>";
    RunCases({
        {"first entry as HTML", {"text", "--dicts", samples, "0", "2"}, 0, szCat, ""},
        {"first entry and the next", {"text", "--dicts", samples, "--next", "1", "0", "2", "0"}, 0,
         szDog, ""},
        {"raw tagged text", {"text", "--raw", "--dicts", samples, "0", "2"}, 0, "<HEAD>", ""},
        {"raw walk shows the next entry as tagged text too",
         {"text", "--raw", "--next", "1", "--dicts", samples, "0", "2", "0"}, 0,
         rawDog.c_str(), ""},
        {"dictionary out of range", {"text", "--dicts", samples, "9", "2"}, 1, "",
         "no dictionary 9"},
        {"page past the end", {"text", "--dicts", samples, "0", "4000"}, 1, "", "no text"},
    }, tmp.Path());
}

// The cases form a chain: compress writes HONMON.ebz into z, the next three read it, and
// uncompress turns it into HONMON.org in back. Moving one of them before compress would leave it
// without its input.
TEST(QuillexTool, CompressionCommands)
{
    qxtest::CTempDir tmp;
    const fs::path honmon = tmp.CopyIn(fs::path(QX_SAMPLES_DIR) / "QXDEMO/COLORS/DATA/HONMON");
    const std::string z = (tmp.Path() / "z").string();
    const std::string back = (tmp.Path() / "back").string();
    // A plain file is no error for zinfo, which reports it with status 0, but it fails zcheck,
    // which prints "bad" on standard output and the reason on standard error.
    RunCases({
        {"zinfo of a plain file", {"zinfo", honmon.string()}, 0, "\tplain\t4096 bytes", ""},
        {"zcheck of a plain file", {"zcheck", honmon.string()}, 1, "\tbad", "not an EBZip file"},
        {"zinfo of a missing file", {"zinfo", z + "/none"}, 1, "", "no such file: "},
        {"compress", {"compress", "--level", "3", "--out", z, honmon.string()}, 0, "HONMON.ebz", ""},
        {"zinfo of the result", {"zinfo", z + "/HONMON.ebz"}, 0, "EBZip\tlevel 3", ""},
        {"zcheck of the result", {"zcheck", z + "/HONMON.ebz"}, 0, "\tok", ""},
        {"compress it again", {"compress", "--out", z, z + "/HONMON.ebz"}, 1, "",
         "already an EBZip file"},
        {"uncompress", {"uncompress", "--out", back, z + "/HONMON.ebz"}, 0, "HONMON.org", ""},
    }, tmp.Path());
    // The round trip must give back the same bytes, which the messages and statuses above cannot
    // show.
    EXPECT_EQ(qxtest::ReadFileBytes(tmp.Path() / "back" / "HONMON.org"), qxtest::ReadFileBytes(honmon));
    EXPECT_TRUE(fs::exists(honmon)) << "inputs are kept unless --remove is given";
}

TEST(QuillexTool, RealEbzipFiles)
{
    QX_REQUIRE_FIXTURE("epwing/ebzip/test/DATA/HONMON.ebz");
    qxtest::CTempDir tmp;
    const std::string ebz = qxtest::FixturePath("epwing/ebzip/test/DATA/HONMON.ebz").string();
    // The expected line gives the stored size before the unpacked one: 2337 of 10240 bytes, about
    // 23 percent. Both commands are given only the fixture's path, with no output folder.
    RunCases({
        {"zinfo", {"zinfo", ebz}, 0, "EBZip\tlevel 0\t2337 bytes\t10240 bytes uncompressed", ""},
        {"zcheck", {"zcheck", ebz}, 0, "\tok", ""},
    }, tmp.Path());
}

}  // namespace
