// QuillexUserDictTest.cpp -- the userdict commands of the quillex tool run as
// a user runs them: create, add, delete, list, import and export (a TSV file
// comes back byte for byte, escapes and SQL-looking values included), bad
// TSV lines refused before anything is written, and a dictionary made here
// searched with --dict.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "ToolRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using qxtest::ReadText;
using qxtest::RunResult;
using qxtest::RunTool;

// The export writes these eight column names as its first line, and the expected texts below begin
// with this string, so it has to match the tool's header byte for byte, tabs and final newline
// included.
const std::string kHeader = "headword\tmeaning\tphonetic\tkeyword\tkana\tidkey\tno\tlevel\n";

// Binary mode keeps CR and LF as given, which the byte comparisons rely on. The stream is a
// temporary, so the file is flushed and closed at the end of the statement, before the tool is
// started to read it. An existing file is replaced.
void Write(const fs::path& p, const std::string& s)
{
    std::ofstream(p, std::ios::binary) << s;
}

// GoogleTest builds a new fixture for each test, so each has its own folder and w.EBD in one test
// is not the w.EBD of another.
class QuillexUserDict : public ::testing::Test
{
protected:
    // The tool's out.txt and err.txt land in the same folder as the test's own files and are
    // replaced on each run, so a test must not use those names. A RunResult holds copies of the
    // texts and stays valid after the next run.
    RunResult Run(const std::vector<std::string>& args) { return RunTool(args, tmp.Path()); }
    std::string P(const char* name) const { return (tmp.Path() / name).string(); }
    qxtest::CTempDir tmp;
};

TEST_F(QuillexUserDict, ImportExportRoundTripsByteForByte)
{
    // In these literals \t is a real tab between columns, while \\n is a backslash and an n, the
    // escaped form as it stands in the file. The rows must already be in the form the exporter
    // writes, such as eight columns, a plain decimal level and a keyword that differs from its
    // headword, or the export could not equal the input.
    const std::string tsv = kHeader +
        "apple\ta fruit\\nred or green\tap-l\t\tりんご\tA-001\t1\t0\n"
        "tab\\there\tback\\\\slash and \\r CR\t\tkey\t\t\t\t3\n"
        "it's\t'); DROP TABLE book; --\t\"q\"\t\t\t%_;\t\t-2\n"
        "100%\t<script>alert(1)</script>\t\t\t\t\t\t12\n"
        "\u4e2d\u6587\t\u6f22\u5b57 \U0001F600\t\t\t\t\t\t7\n";
    Write(tmp.Path() / "in.tsv", tsv);
    ASSERT_EQ(Run({"userdict", "create", P("w.EBD"), "--title", "Words"}).nStatus, 0);
    RunResult r = Run({"userdict", "import", P("w.EBD"), P("in.tsv")});
    ASSERT_EQ(r.nStatus, 0) << r.err;
    // Five counts the data lines only; the header line is not an entry.
    EXPECT_NE(r.out.find("5 entries imported"), std::string::npos);
    ASSERT_EQ(Run({"userdict", "export", P("w.EBD"), P("out.tsv")}).nStatus, 0);
    // Both sides are raw bytes, so a changed escape, a reordered row or a different line end would
    // fail here.
    EXPECT_EQ(ReadText(tmp.Path() / "out.tsv"), tsv);
    // Without a file operand the export goes to standard output; the last check of this test gets
    // the same result with "-".
    r = Run({"userdict", "export", P("w.EBD")});
    EXPECT_EQ(r.out, tsv) << "standard output";

    // Importing the export into a fresh dictionary gives it back again.
    ASSERT_EQ(Run({"userdict", "create", P("copy.EBD"), "--title", "Copy"}).nStatus, 0);
    ASSERT_EQ(Run({"userdict", "import", P("copy.EBD"), P("out.tsv")}).nStatus, 0);
    EXPECT_EQ(Run({"userdict", "export", P("copy.EBD"), "-"}).out, tsv);
}

// The forms a user writes by hand: two columns, CR LF line ends, an empty
// level; and "--" before operands that start with '-'.
TEST_F(QuillexUserDict, HandWrittenFormsAreRead)
{
    ASSERT_EQ(Run({"userdict", "create", P("w.EBD"), "--title", "Words"}).nStatus, 0);
    // The cases share one dictionary: each import adds its row after those already there, and the
    // single export at the end checks them all. In the CR LF case substr drops the header's final
    // \n so that \r\n can take its place.
    struct { const char* szName; std::string text; } cases[] = {
        {"two columns", "headword\tmeaning\npear\ta fruit\n"},
        {"CR LF lines", kHeader.substr(0, kHeader.size() - 1) + "\r\nplum\ta fruit\t\t\t\t\t\t2\r\n"},
        {"an empty level", kHeader + "fig\ta fruit\t\t\t\t\t\t\n"},
        {"two columns, CR LF", "headword\tmeaning\r\nlime\ta fruit\r\n"},
    };
    for (const auto& c : cases) {
        Write(tmp.Path() / "in.tsv", c.text);
        RunResult r = Run({"userdict", "import", P("w.EBD"), P("in.tsv")});
        EXPECT_EQ(r.nStatus, 0) << c.szName << ": " << r.err;
    }
    EXPECT_EQ(Run({"userdict", "add", "--level", "", P("w.EBD"), "kiwi"}).nStatus, 0);
    // The separator is accepted after the dictionary operand here and before it in the next line;
    // both times the word with the leading dash is stored whole.
    EXPECT_EQ(Run({"userdict", "add", P("w.EBD"), "--", "-ish"}).nStatus, 0);
    EXPECT_EQ(Run({"userdict", "add", "--", P("w.EBD"), "-ness"}).nStatus, 0);
    // Here the separator is followed by no operands, which is a usage error with status 2 and adds
    // no row to the export below.
    const RunResult missing = Run({"userdict", "add", "--"});
    EXPECT_EQ(missing.nStatus, 2);
    // Rows come out in the order they were added, and whatever form they were read in, they are
    // written with eight columns, LF ends and a number for the level.
    EXPECT_EQ(Run({"userdict", "export", P("w.EBD")}).out,
              kHeader + "pear\ta fruit\t\t\t\t\t\t0\nplum\ta fruit\t\t\t\t\t\t2\nfig\ta fruit\t\t\t\t\t\t0\n"
                        "lime\ta fruit\t\t\t\t\t\t0\nkiwi\t\t\t\t\t\t\t0\n-ish\t\t\t\t\t\t\t0\n-ness\t\t\t\t\t\t\t0\n");
}

TEST_F(QuillexUserDict, BadLinesWriteNothing)
{
    ASSERT_EQ(Run({"userdict", "create", P("w.EBD"), "--title", "Words"}).nStatus, 0);
    struct Case
    {
        const char* szName;
        std::string text;
        const char* szErr;
    };
    const std::vector<Case> kCases = {
        {"no header", "apple\tx\t\t\t\t\t\t0\n", ":1: the first line"},
        {"empty file", "", "column names are missing"},
        {"seven fields", kHeader + "apple\tx\t\t\t\t\t0\n", ":2: expected 8 fields (or 2: headword and meaning), found 7"},
        {"two-column header, three fields", "headword\tmeaning\na\tb\tc\n", ":2: expected 8 fields"},
        {"bad escape", kHeader + "ok\t\t\t\t\t\t\t0\na\\x\t\t\t\t\t\t\t0\n", ":3: headword has a backslash"},
        {"trailing backslash", kHeader + "a\tb\\\t\t\t\t\t\t0\n", "meaning has a backslash"},
        {"empty headword", kHeader + "\tx\t\t\t\t\t\t0\n", "headword is empty"},
        {"level with a zero", kHeader + "a\t\t\t\t\t\t\t01\n", "level is not a decimal number"},
        {"bare CR", kHeader + "a\rb\t\t\t\t\t\t\t1\n", "headword has a CR (written \\r)"},
        {"long id key", kHeader + "a\t\t\t\t\t" + std::string(33, 'k') + "\t\t1\n", "idkey is longer than 32"},
        {"not UTF-8", kHeader + "a\xff\t\t\t\t\t\t\t1\n", "headword is not UTF-8"},
    };
    for (const Case& c : kCases) {
        Write(tmp.Path() / "bad.tsv", c.text);
        RunResult r = Run({"userdict", "import", P("w.EBD"), P("bad.tsv")});
        // Refused file content gives status 1; status 2 is what the tool returns for wrong
        // arguments, as in the Failures test.
        EXPECT_EQ(r.nStatus, 1) << c.szName;
        EXPECT_NE(r.err.find(c.szErr), std::string::npos) << c.szName << ": " << r.err;
    }
    // All the cases ran against this one dictionary, so a row left behind by any of them would
    // appear after the header.
    EXPECT_EQ(Run({"userdict", "export", P("w.EBD")}).out, kHeader) << "nothing was written";
}

TEST_F(QuillexUserDict, EditAndSearchWithDict)
{
    ASSERT_EQ(Run({"userdict", "create", P("w.EBD"), "--title", "Words", "--content", "html"}).nStatus, 0);
    // The meaning mixes an element that has to survive with a script that has to vanish, and the
    // kana gives the entry a second word to be found by further down.
    RunResult r = Run({"userdict", "add", P("w.EBD"), "apple", "--meaning", "<b>red</b><script>x()</script>",
                       "--level", "2", "--kana", "りんご"});
    ASSERT_EQ(r.nStatus, 0) << r.err;
    // An add prints the new entry's row id and a newline. The delete below takes that id, and the
    // list shows it before the headword.
    EXPECT_EQ(r.out, "1\n");
    ASSERT_EQ(Run({"userdict", "add", P("w.EBD"), "apricot", "--meaning", "orange"}).out, "2\n");
    ASSERT_EQ(Run({"userdict", "add", P("w.EBD"), "banana"}).out, "3\n");
    EXPECT_EQ(Run({"userdict", "delete", P("w.EBD"), "3"}).nStatus, 0);
    // Deleting the same row again must fail and name the row, so a delete that matches no entry is
    // not reported as success.
    r = Run({"userdict", "delete", P("w.EBD"), "3"});
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.err.find("no entry 3"), std::string::npos);
    EXPECT_EQ(Run({"userdict", "list", P("w.EBD")}).out, "1\tapple\n2\tapricot\n");

    r = Run({"search", "--dict", P("w.EBD"), "ap"});
    EXPECT_EQ(r.nStatus, 0) << r.err;
    // Search output puts the dictionary's name after the headword and a tab. For this file the
    // name is the title followed by [User].
    EXPECT_NE(r.out.find("apple\tWords [User]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("apricot"), std::string::npos) << r.out;
    // An exact lookup of the kana has to lead to the entry whose headword is apple, which shows
    // that the kana is searched too.
    r = Run({"show", "--dict", P("w.EBD"), "--html", "--method", "exact", "りんご"});
    EXPECT_EQ(r.nStatus, 0) << r.err;
    EXPECT_NE(r.out.find("<b>red</b>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("【レベル】2"), std::string::npos) << r.out;
    // The bare word is searched for, so an opening tag, a closing tag or an escaped form of either
    // would all fail the check.
    EXPECT_EQ(r.out.find("script"), std::string::npos) << r.out;

    // An indexed DSL dictionary's name: its title alone.
    ASSERT_EQ(Run({"userdict", "create", P("d.dsl.ebd"), "--title", "Dsl"}).nStatus, 0);
    ASSERT_EQ(Run({"userdict", "add", P("d.dsl.ebd"), "apex"}).nStatus, 0);
    r = Run({"search", "--dict", P("d.dsl.ebd"), "ap"});
    // The newline directly after the title is what proves that no [User] follows it.
    EXPECT_NE(r.out.find("apex\tDsl\n"), std::string::npos) << r.out;
}

// The element names of html ("div", "b", "BR"...), end tags included.
std::vector<std::string> ElementNames(const std::string& html)
{
    // Each '<' yields one name: a slash after it is skipped and the letters and digits that follow
    // are taken. For example <div><BR/></div> gives div, BR, div. A '<' followed by something
    // else, as in <!, gives an empty name, which IsHtmlElement rejects.
    std::vector<std::string> names;
    for (size_t k = html.find('<'); k != std::string::npos; k = html.find('<', k + 1)) {
        size_t i = k + 1;
        if (i < html.size() && html[i] == '/')
            ++i;
        size_t end = i;
        // The cast is needed because isalnum is undefined for negative values, and bytes of UTF-8
        // text are negative where char is signed.
        while (end < html.size() && std::isalnum(static_cast<unsigned char>(html[end])))
            ++end;
        names.push_back(html.substr(i, end - i));
    }
    return names;
}

// The name is taken by value so that it can be lowered in place; BR and br count as the same
// element. The list is closed, so an element newly used by the entry page has to be added here or
// TheEntryPageIsHtml fails.
bool IsHtmlElement(std::string name)
{
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* szKnown : {"div", "b", "span", "br", "a", "i", "u", "s", "sub", "sup", "font", "img", "p"})
        if (name == szKnown)
            return true;
    return false;
}

// The page of a user entry: each line of a plain meaning on a line of its
// own, and in the HTML only HTML elements (the row id an attribute).
TEST_F(QuillexUserDict, TheEntryPageIsHtml)
{
    ASSERT_EQ(Run({"userdict", "create", P("w.EBD"), "--title", "Words"}).nStatus, 0);
    // Each case has its own headword, because the entries gather in one dictionary and are looked
    // up by that word. The CR LF case expects the pair to become one line end in the text page,
    // "first\nsecond\n", and a <br/> in the HTML page.
    const struct
    {
        const char* szName;
        std::vector<std::string> add;   // after "userdict add FILE"
        std::string word;
        std::string text;               // in the text page
        std::string html;               // in the HTML page
    } cases[] = {
        {"a line end in a plain meaning", {"ship", "--meaning", "line one\nline two"}, "ship",
         "line one\nline two\n", "line one<br/>\nline two"},
        {"CR LF in a plain meaning", {"boat", "--meaning", "first\r\nsecond"}, "boat", "first\nsecond\n",
         "first<br/>"},
        {"a level", {"raft", "--meaning", "logs", "--level", "3"}, "raft", "【レベル】3", "【レベル】3"},
        {"a pronunciation", {"yacht", "--meaning", "sails", "--phonetic", "jɒt"}, "yacht", "sails", "sails"},
        {"a headword alone", {"canoe"}, "canoe", "## canoe", "canoe"},
        {"a web address in a meaning", {"site", "--meaning", "see http://x.org/a now"}, "site",
         "see http://x.org/a now", "see http://x.org/a now"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> add = {"userdict", "add", P("w.EBD")};
        add.insert(add.end(), c.add.begin(), c.add.end());
        const RunResult added = Run(add);
        ASSERT_EQ(added.nStatus, 0) << c.szName << "\n" << added.err;
        // The add prints the row id and a newline, for example "1\n", and this keeps the "1". The
        // HTML page must carry it as data-row="1", tying the page to the entry just added.
        const std::string row = added.out.substr(0, added.out.find('\n'));
        // The exact method keeps the page to the entry under test, even when other headwords in
        // the dictionary are similar.
        const RunResult text = Run({"show", "--dict", P("w.EBD"), "--method", "exact", c.word});
        EXPECT_EQ(text.nStatus, 0) << c.szName << "\n" << text.err;
        EXPECT_NE(text.out.find(c.text), std::string::npos) << c.szName << "\n" << text.out;
        const RunResult html = Run({"show", "--dict", P("w.EBD"), "--html", "--method", "exact", c.word});
        EXPECT_EQ(html.nStatus, 0) << c.szName << "\n" << html.err;
        EXPECT_NE(html.out.find(c.html), std::string::npos) << c.szName << "\n" << html.out;
        EXPECT_NE(html.out.find("data-row=\"" + row + "\""), std::string::npos) << c.szName << "\n" << html.out;
        // Each tag of the whole page is checked, not only those of the meaning, so a wrapper
        // element from inside the program that is not HTML fails too.
        for (const std::string& name : ElementNames(html.out))
            EXPECT_TRUE(IsHtmlElement(name)) << c.szName << ": <" << name << ">\n" << html.out;
    }
}

TEST_F(QuillexUserDict, Failures)
{
    // A file that exists but is no database serves as the operand in many cases. Where one of them
    // expects status 2, the arguments must be checked before the file is opened, since opening it
    // gives status 1, as the list case shows.
    Write(tmp.Path() / "junk.EBD", "not a database");
    struct Case
    {
        const char* szName;
        std::vector<std::string> args;
        int nStatus;
        const char* szErr;
    };
    // In the import case both files are unusable, and the message must be about the TSV file: it
    // is read before the dictionary is opened.
    const std::vector<Case> kCases = {
        {"create without title", {"userdict", "create", P("n.EBD")}, 2, "needs --title"},
        {"bad content", {"userdict", "create", P("n.EBD"), "--title", "t", "--content", "pdf"}, 2,
         "plain, html or xml"},
        {"create over a file", {"userdict", "create", P("junk.EBD"), "--title", "t"}, 1, "already exists"},
        {"not a dictionary", {"userdict", "list", P("junk.EBD")}, 1, "not a user dictionary"},
        {"missing dictionary", {"userdict", "add", P("none.EBD"), "x"}, 1, "no such file: "},
        {"add without headword", {"userdict", "add", P("junk.EBD")}, 2, "needs a HEADWORD"},
        {"delete row 0", {"userdict", "delete", P("junk.EBD"), "0"}, 2, "row id from 1"},
        {"import missing file", {"userdict", "import", P("junk.EBD"), P("none.tsv")}, 1, "cannot read"},
        {"no subcommand", {"userdict"}, 2, ""},
    };
    for (const Case& c : kCases) {
        RunResult r = Run(c.args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.szName << "\n" << r.err;
        EXPECT_NE(r.err.find(c.szErr), std::string::npos) << c.szName << ": " << r.err;
    }
    // SQLite creates a missing file by default when it opens one, so a mistyped name could
    // otherwise leave an empty dictionary behind.
    EXPECT_FALSE(fs::exists(tmp.Path() / "none.EBD")) << "no file made by a failed open";
    // Checked after all the cases, so neither the refused create nor a failed open may have
    // changed a byte of it.
    EXPECT_EQ(ReadText(tmp.Path() / "junk.EBD"), "not a database");
}

// Two programs adding to one dictionary at once: each add waits for the
// other's lock, so every entry is there and the file is sound; a lock held
// past the wait is reported as such.
TEST_F(QuillexUserDict, TwoWritersAtOnce)
{
    ASSERT_EQ(Run({"userdict", "create", "--title", "Shared", P("shared.EBD")}).nStatus, 0);
    // The script holds two shell groups, each put in the background with &, that run the tool 200
    // times each. The counter is raised before it is used, so the words are a1 to a200 and b1 to
    // b200. Messages gather in err-a and err-b, and the number of each failed add in failed-a and
    // failed-b.
    std::string script;
    for (const char* szWho : {"a", "b"})
        script += std::string("{ i=0; while [ $i -lt 200 ]; do i=$((i+1)); ") + qxtest::ShellQuote(QX_TOOL) +
                  " userdict add " + qxtest::ShellQuote(P("shared.EBD")) + " " + szWho + "$i --meaning m >/dev/null 2>>" +
                  qxtest::ShellQuote(P((std::string("err-") + szWho).c_str())) + " || echo $i >>" +
                  qxtest::ShellQuote(P((std::string("failed-") + szWho).c_str())) + "; done; } & ";
    // A plain wait returns 0 whatever the background groups returned, so this only shows that the
    // script ran; failed adds are found through the files read below.
    ASSERT_EQ(std::system((script + "wait").c_str()), 0);
    for (const char* szWho : {"a", "b"}) {
        // The failed- file comes into being only when an add fails. ReadText gives an empty text
        // for a missing file, so absence passes.
        EXPECT_EQ(ReadText(tmp.Path() / (std::string("failed-") + szWho)), "") << szWho;
        EXPECT_EQ(ReadText(tmp.Path() / (std::string("err-") + szWho)), "") << szWho;
    }
    sqlite3* pDb = nullptr;
    // Opened without the create flag, so a missing dictionary is an error here instead of a new
    // empty file. The connection stays open to hold the lock further down.
    ASSERT_EQ(sqlite3_open_v2(P("shared.EBD").c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Returns the first column of the first row, or an empty text when the statement fails, which
    // then fails the comparison. The text is copied before sqlite3_finalize because the column
    // pointer is no longer valid after it.
    const auto single = [pDb](const char* szSql) {
        sqlite3_stmt* p = nullptr;
        std::string value;
        if (sqlite3_prepare_v2(pDb, szSql, -1, &p, nullptr) == SQLITE_OK && sqlite3_step(p) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
        sqlite3_finalize(p);
        return value;
    };
    EXPECT_EQ(single("pragma integrity_check;"), "ok");
    // Two writers with 200 entries each make 400; a lost add would lower the count even if the
    // tool had reported success.
    EXPECT_EQ(single("select count(*) from book;"), "400");
    const std::string list = Run({"userdict", "list", P("shared.EBD")}).out;
    // The tab before and the newline after keep a1 from matching a10 or a100. The first and last
    // word of each writer are looked for.
    for (const char* szWord : {"\ta1\n", "\ta200\n", "\tb1\n", "\tb200\n"})
        EXPECT_NE(list.find(szWord), std::string::npos) << szWord;

    // This connection keeps the exclusive lock for the whole of the next run, so the tool has to
    // wait until it gives up by itself.
    ASSERT_EQ(sqlite3_exec(pDb, "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK);
    const RunResult locked = Run({"userdict", "add", P("shared.EBD"), "late"});
    EXPECT_EQ(locked.nStatus, 1);
    EXPECT_NE(locked.err.find("locked by another program"), std::string::npos) << locked.err;
    // Once the lock is released the same add must succeed, which shows that the lock alone made it
    // fail.
    sqlite3_exec(pDb, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(pDb);
    EXPECT_EQ(Run({"userdict", "add", P("shared.EBD"), "late"}).nStatus, 0);
}

}  // namespace
