// QuillexFtsTest.cpp -- quillex fts build, search and remove, and the
// diagnostic commands (info, hexdump, menu, copyright), run as a user runs
// them. A full-text search through an index the tool built must find the
// entries the text scan finds without it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "tests/ftsbuild/FtsGenBook.h"
#include "text/Cp932.h"
#include "text/PathText.h"
#include "text/jclib.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;

// "dict page:offset" of each hit of a search --json.
std::vector<std::string> Hits(const RunResult& r)
{
    // A result is one string per hit, such as "1 2:48" for dictionary 1, page 2, offset 48, so two
    // searches compare as plain vectors, order included.
    std::vector<std::string> hits;
    // With exceptions switched off, a failed parse gives a discarded value. The caller then gets
    // one element holding stdout and stderr, which fails its comparison and shows what the tool
    // really printed.
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    if (j.is_discarded() || !j["hits"].is_array())
        return {"not JSON: " + r.out + r.err};
    // A field missing from a hit becomes -1, or 0 for the page, so a hit without its fields shows
    // up as "-1 0:-1" and is not dropped.
    for (const nlohmann::json& h : j["hits"])
        hits.push_back(std::to_string(h.value("dict", -1)) + " " + std::to_string(h.value("page", 0u)) + ":" +
                       std::to_string(h.value("offset", -1)));
    return hits;
}

// A generated book of many entries below root, as one EPWING subbook "GEN".
fs::path WriteGenBook(const fs::path& root, const ftstest::GEN_BOOK& gen)
{
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    book.AddSubbook("GEN", "Gen").Text().AddArea(0x00, gen.text);
    // The function returns a path, so a fatal ASSERT, which needs a void function, can't be used
    // here. A failed write is recorded and the caller goes on.
    EXPECT_TRUE(book.Write(root));
    // Callers pass this path to the fts commands and look for fts.db and fts.dat in its parent
    // folder.
    return root / "GEN" / "DATA" / "HONMON";
}

// The same queries run twice through one lambda, before and after the build, so the index is the
// one thing that changes between the two lists of hits. The generator's own record of its entries
// serves as a third, independent answer.
TEST(QuillexFts, IndexedSearchFindsTheEntriesOfTheTextScan)
{
    qxtest::CTempDir tmp;
    const ftstest::GEN_BOOK gen = ftstest::GenerateBook(400, 150, 7);
    const fs::path books = tmp.Path() / "books";
    const fs::path text = WriteGenBook(books, gen);
    const fs::path data = tmp.Path() / "data";
    // Kana and kanji strings of 2 to 6 characters taken from the entries.
    std::vector<std::u16string> queries;
    // The limit of 12 is tested between entries, so an entry with several fitting runs can push
    // the number above it. The lengths asked for go 2, 3, 4, 5, 6 and round again. Starting at the
    // second character, a run of exactly 6 has 5 left, so a request for 6 gives 5 there. The test
    // on run[0] passes over runs that begin with ASCII.
    for (size_t n = 3; n < gen.entries.size() && queries.size() < 12; n += 37)
        for (const std::u16string& run : gen.entries[n].runs)
            if (run.size() >= 6 && run[0] > 0x3000)
                queries.push_back(run.substr(1, 2 + queries.size() % 5));
    // Too few queries would let the loops below pass while checking next to nothing.
    ASSERT_GE(queries.size(), 6u);
    // The high --max keeps the hit limit from cutting a list short, which would make the
    // comparison with EntriesWith fail for the wrong reason.
    auto search = [&](const std::u16string& q) {
        return RunTool({"search", "--dicts", books.string(), "--data", data.string(), "--json", "--max", "100000",
                        "--method", "fulltext", Utf16ToUtf8(q)},
                       tmp.Path());
    };
    // This must run before the build: no index exists yet, so these hits come from the text scan.
    std::vector<std::vector<std::string>> scanned;
    for (const std::u16string& q : queries)
        scanned.push_back(Hits(search(q)));

    RunResult built = RunTool({"fts", "build", "--quiet", text.string()}, tmp.Path());
    ASSERT_EQ(built.nStatus, 0) << built.err;
    EXPECT_TRUE(fs::exists(text.parent_path() / "fts.db"));
    EXPECT_TRUE(fs::exists(text.parent_path() / "fts.dat"));
    for (size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(Utf16ToUtf8(queries[i]));
        // The number of hits is compared with the generator's answer, then the hits themselves
        // with the scan. Without the first check, an error shared by scan and index would go
        // unseen.
        const std::vector<size_t> expect = gen.EntriesWith(queries[i]);
        EXPECT_EQ(scanned[i].size(), expect.size());
        EXPECT_EQ(Hits(search(queries[i])), scanned[i]);
        // The output starts with a number, which atoi reads. It is checked as a lower bound, so a
        // count above the number of matching entries also passes.
        RunResult counted = RunTool({"fts", "search", text.string(), Utf16ToUtf8(queries[i])}, tmp.Path());
        EXPECT_EQ(counted.nStatus, 0) << counted.err;
        EXPECT_GE(std::atoi(counted.out.c_str()), int(expect.size())) << counted.out;
    }

    RunResult removed = RunTool({"fts", "remove", text.string()}, tmp.Path());
    EXPECT_EQ(removed.nStatus, 0) << removed.err;
    EXPECT_FALSE(fs::exists(text.parent_path() / "fts.db"));
    EXPECT_FALSE(fs::exists(text.parent_path() / "fts.dat"));
    // Unlike the search command, which gave hits before any index was built, fts search has no
    // text scan to fall back on and ends with status 1.
    RunResult none = RunTool({"fts", "search", text.string(), "x"}, tmp.Path());
    EXPECT_EQ(none.nStatus, 1);
    EXPECT_NE(none.err.find("no full-text index"), std::string::npos) << none.err;
}

// Characters of text as JIS X 0208 codes.
void Jis(qxtest::CTextBytes& t, std::u16string_view text)
{
    // The loop takes the CP932 bytes in pairs, so text must hold only characters of two bytes; a
    // narrow letter would shift each pair after it. Ａ is 82 60 in CP932, joined to 0x8260 and
    // written as JIS 0x2341. The casts to uint8_t stop bytes from 0x80 up from being sign-extended
    // into the high byte.
    const std::string sjis = U16ToCp932String(text);
    for (size_t i = 0; i + 1 < sjis.size(); i += 2)
        t.Jis(jclib::SjisToJis(uint16_t(uint8_t(sjis[i]) << 8 | uint8_t(sjis[i + 1]))));
}

// Entries whose words stand side by side with a blank, a line break or
// two blanks between them, as a narrow heading and a line of text each;
// and entries holding the same words apart.
fs::path WriteWordsBook(const fs::path& root)
{
    // Three values in parts are marks, not text: "\x1F04" and "\x1F05" switch narrow letters on
    // and off, and "\n" is a line break. The loop below writes them as escapes, and the other
    // parts go through Jis, so they must be full-width.
    struct ENTRY { const char* szHeading; std::vector<std::u16string> parts; };
    // The hit numbers in the query test are counted from this table, so a new entry or word can
    // change them. The entry "apart" repeats ABC, DEF, ねこ and いぬ in another order, with a comma
    // before いぬ, to catch a search that only asks whether the words occur.
    const ENTRY kEntries[] = {
        {"abc", {u"ＡＢＣ", u"　", u"ＤＥＦ"}},
        {"braishin", {u"\x1F04", u"ｂｒａｉｓｈｉｎ", u"\x1F05", u"　", u"ああでせな"}},
        {"kana", {u"かな", u"\n", u"漢字"}},
        {"neko", {u"ねこ", u"　", u"　", u"いぬ"}},
        {"apart", {u"ＤＥＦ", u"　", u"ねこ", u"　", u"ＡＢＣ", u"、", u"いぬ"}},
        {"tom", {u"ＴＯＭ", u"　", u"＆", u"　", u"ＪＥＲＲＹ"}},
    };
    qxtest::CTextBytes t;
    // Escape 02 opens the text and 03, after the last entry, closes it.
    t.Esc(0x02);
    for (const ENTRY& e : kEntries) {
        // The heading stands between escapes 41 and 61, with its letters between 04 and 05 as
        // narrow text. The line break 0A then parts it from the body.
        t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x60}).Esc(0x04).Ascii(e.szHeading);
        t.Esc(0x05).Esc(0x61).Esc(0x0A).Esc(0x09, {0x00, 0x02});
        for (const std::u16string& part : e.parts) {
            // The marks have to be tested before the fallback, or they would be converted to CP932
            // as if they were characters of the entry.
            if (part == u"\x1F04")
                t.Esc(0x04);
            else if (part == u"\x1F05")
                t.Esc(0x05);
            else if (part == u"\n")
                t.Esc(0x0A);
            else
                Jis(t, part);
        }
        t.Esc(0x0A);
    }
    t.Jis(0x2576).Esc(0x03);
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    book.AddSubbook("WORDS", "Words").Text().AddArea(0x00, t.Data());
    EXPECT_TRUE(book.Write(root));
    return root / "WORDS" / "DATA" / "HONMON";
}

// Queries of several words find through the index what the text scan
// finds: blanks, line breaks and doubled blanks between the words, narrow
// and full-width letters, quoted operators, and words joined by operators.
TEST(QuillexFts, QueriesOfSeveralWordsFindTheEntriesOfTheTextScan)
{
    qxtest::CTempDir tmp;
    const fs::path books = tmp.Path() / "books";
    const fs::path text = WriteWordsBook(books);
    // The numbers follow from the entries. "abc def" is found once, since "apart" has the two
    // words in the other order; "abc" alone is found in both. "いぬ ねこ" finds nothing because order
    // counts, and "abc いぬ" nothing because a comma stands between. In "braishin" an escape as well
    // as a blank lies between the words. The "^" query gives 1, where an exclusive or would give
    // 2, "neko" and "apart". 2422 is the JIS code of あ.
    const struct { const char* szQuery; size_t nHits; } kCases[] = {
        {"abc def", 1},
        {"ＡＢＣ　ＤＥＦ", 1},
        {"braishin ああでせな", 1},
        {"BRAISHIN ああでせな", 1},
        {"shin ああ", 1},
        {"かな 漢字", 1},
        {"ねこ いぬ", 1},
        {"def ねこ", 1},
        {"\"tom & jerry\"", 1},
        {"abc いぬ", 0},
        {"いぬ ねこ", 0},
        {"abc def & かな 漢字", 0},
        {"abc def | かな 漢字", 2},
        {"ねこ いぬ ^ def ねこ", 1},
        {"abc", 2},
        {"#2422", 1},
    };
    auto search = [&](const std::string& q) {
        return Hits(RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(), "--json",
                             "--max", "1000", "--method", "fulltext", q},
                            tmp.Path()));
    };
    // The table's numbers are checked on the scan alone. After the build the full lists of hits
    // are compared, which covers the numbers for the index too.
    std::vector<std::vector<std::string>> scanned;
    for (const auto& c : kCases) {
        scanned.push_back(search(c.szQuery));
        EXPECT_EQ(scanned.back().size(), c.nHits) << c.szQuery;
    }
    RunResult built = RunTool({"fts", "build", "--quiet", text.string()}, tmp.Path());
    ASSERT_EQ(built.nStatus, 0) << built.err;
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(search(kCases[i].szQuery), scanned[i]) << kCases[i].szQuery;
}

// The same on the real books: two words of one entry, and two of
// different entries, give the same hits with the index and without.
TEST(QuillexFts, RealBooksGiveTheSameHitsForSeveralWords)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    // The order matters: the check on scanned[8] below means "tokyo", so a query added before it
    // moves that index.
    const char* kQueries[] = {"This これ", "Tokyo 東京", "OmegaT オメガＴ", "saitama 埼玉", "That あれ",
                              "Here ここ", "This あれ", "東京 埼玉", "tokyo", "これ", "オメガ Ｔ"};
    for (const char* szBooks : {"epwing/basic", "epwing/ebzip"}) {
        SCOPED_TRACE(szBooks);
        qxtest::CTempDir tmp;
        // The build writes its files into the book folders, so each set of books is searched in a
        // copy of its own and the fixtures stay without an index.
        const fs::path books = tmp.CopyIn(qxtest::FixturePath(szBooks));
        auto search = [&](const char* q) {
            return Hits(RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(), "--all",
                                 "--json", "--method", "fulltext", q},
                                tmp.Path()));
        };
        std::vector<std::vector<std::string>> scanned;
        for (const char* q : kQueries)
            scanned.push_back(search(q));
        // Two empty lists are equal, so a search that found nothing at all would pass the
        // comparison below. This single word must have hits.
        EXPECT_FALSE(scanned[8].empty());
        // The folder is given here, not a text file, so one call has to index the subbooks below
        // it.
        RunResult built = RunTool({"fts", "build", "--quiet", books.string()}, tmp.Path());
        ASSERT_EQ(built.nStatus, 0) << built.err;
        for (size_t i = 0; i < std::size(kQueries); ++i)
            EXPECT_EQ(search(kQueries[i]), scanned[i]) << kQueries[i];
    }
}

// A catalog, or the folder holding it, stands for every book subbook.
TEST(QuillexFts, CatalogStandsForItsSubbooks)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    const fs::path books = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    struct Case
    {
        const char* szName;
        fs::path book;
    };
    const Case kCases[] = {{"catalog file", books / "CATALOGS"}, {"catalog folder", books}};
    // Each round ends with a remove, so the second one can't pass on index files that the first
    // has left.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        RunResult r = RunTool({"fts", "build", "--quiet", c.book.string()}, tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << r.err;
        for (const char* szSub : {"test", "chimei"}) {
            EXPECT_TRUE(fs::exists(books / szSub / "DATA" / "fts.db")) << szSub;
            EXPECT_TRUE(fs::exists(books / szSub / "DATA" / "fts.dat")) << szSub;
        }
        RunResult s = RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "d").string(), "--all",
                               "--json", "--method", "fulltext", "TOKYO"},
                              tmp.Path());
        // The hit is in dictionary 1, page 2, offset 48. That is row 0030 of block 2 in the
        // hexdump case of RealBookDumps, where the heading Ｔｏｋｙｏ begins.
        EXPECT_EQ(Hits(s), std::vector<std::string>{"1 2:48"});
        RunResult rm = RunTool({"fts", "remove", c.book.string()}, tmp.Path());
        EXPECT_EQ(rm.nStatus, 0) << rm.err;
        EXPECT_FALSE(fs::exists(books / "test" / "DATA" / "fts.db"));
    }
}

// Ctrl-C while the build runs: the tool aborts the build through
// fts_abort, says so, exits with 1 and leaves no index files.
TEST(QuillexFts, InterruptLeavesNoIndex)
{
    qxtest::CTempDir tmp;
    // The book has to be large enough for the build to be still running when the signal arrives.
    // If it is not, the skip below ends the test.
    const ftstest::GEN_BOOK gen = ftstest::GenerateBook(400000, 0, 5);
    // The text file stands alone, with no catalog around it; fts build is given its path directly.
    qxtest::CTextFileBuilder file;
    file.AddArea(0x00, gen.text);
    const fs::path text = tmp.Path() / "DATA" / "HONMON";
    ASSERT_TRUE(qxtest::WriteFileBytes(text, file.Build()));
    const fs::path folder = text.parent_path();
    // The shell sends SIGINT as soon as the build has begun writing its files
    // (a busy loop of shell built-ins: no process to start between checks).
    const std::string script =
        qxtest::ShellQuote(QX_TOOL) + " fts build --quiet " + qxtest::ShellQuote(text.string()) + " >" +
        qxtest::ShellQuote((tmp.Path() / "out.txt").string()) + " 2>" +
        qxtest::ShellQuote((tmp.Path() / "err.txt").string()) + " & pid=$!; n=0; while set -- " +
        qxtest::ShellQuote(folder.string()) + "/fts.dat.build.*; [ ! -e \"$1\" ] && [ $n -lt 5000000 ]; do n=$((n+1)); " +
        "done; kill -INT $pid; wait $pid; echo $? >" +
        qxtest::ShellQuote((tmp.Path() / "rc.txt").string());
    // The star is outside the quotes, so "set --" puts the first matching file in $1. Without a
    // match the pattern stays as it is, the -e test fails and the loop goes on, up to its limit of
    // 5000000 turns. The script ends with an echo, so this status is 0 whatever the tool did; the
    // tool's own status is in rc.txt. A shell without job control starts background commands with
    // SIGINT ignored, so the tool has to set its own handler for the signal to act.
    ASSERT_EQ(std::system(script.c_str()), 0);
    const std::string err = qxtest::ReadText(tmp.Path() / "err.txt");
    // An index with no error message means the build won the race, which says nothing about
    // interrupts. An index together with a message is not skipped and fails below.
    if (fs::exists(folder / "fts.db") && err.empty())
        GTEST_SKIP() << "the build ended before the interrupt";
    EXPECT_EQ(std::atoi(qxtest::ReadText(tmp.Path() / "rc.txt").c_str()), 1);
    EXPECT_NE(err.find("interrupted, no index left"), std::string::npos) << err;
    for (const char* szName : {"fts.db", "fts.dat"})
        EXPECT_FALSE(fs::exists(folder / szName)) << szName;
    // The build writes under names with ".build" in them first, so those must be gone as well as
    // the final names.
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".build"), std::string::npos) << e.path();
}

// Two builds of one book at once: the second waits for nothing and says
// that another build is running (exit 1), or, when the first was already
// done, builds too; either way the index left is whole and finds what the
// text scan finds.
TEST(QuillexFts, TwoBuildsOfOneBookAtOnce)
{
    qxtest::CTempDir tmp;
    const ftstest::GEN_BOOK gen = ftstest::GenerateBook(60000, 150, 11);
    const fs::path books = tmp.Path() / "books";
    const fs::path text = WriteGenBook(books, gen);
    std::u16string query;
    // The outer loop stops at the first entry that gives a query, but the inner one runs on, so
    // the last fitting run of that entry is used.
    for (size_t n = 7; n < gen.entries.size() && query.empty(); ++n)
        for (const std::u16string& run : gen.entries[n].runs)
            if (run.size() >= 6 && run[0] > 0x3000)
                query = run.substr(1, 3);
    ASSERT_FALSE(query.empty());
    const auto search = [&] {
        return Hits(RunTool({"search", "--dicts", books.string(), "--data", (tmp.Path() / "data").string(), "--json",
                             "--max", "100000", "--method", "fulltext", Utf16ToUtf8(query)},
                            tmp.Path()));
    };
    const std::vector<std::string> scanned = search();
    ASSERT_EQ(scanned.size(), gen.EntriesWith(query).size());
    // Repeating gives the two processes more chances to overlap. From the second round on they
    // also build over an index that is already there.
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        std::string script;
        // Each run gets a brace group in the background with its own err and rc file, so the two
        // results can't mix. A wait without operands returns 0, so the status of the script says
        // nothing about the builds.
        for (const char* szRun : {"1", "2"})
            script += "{ " + qxtest::ShellQuote(QX_TOOL) + " fts build --quiet " + qxtest::ShellQuote(text.string()) + " >/dev/null 2>" +
                      qxtest::ShellQuote((tmp.Path() / (std::string("err") + szRun)).string()) + "; echo $? >" +
                      qxtest::ShellQuote((tmp.Path() / (std::string("rc") + szRun)).string()) + "; } & ";
        script += "wait";
        ASSERT_EQ(std::system(script.c_str()), 0);
        int nBuilt = 0;
        for (const char* szRun : {"1", "2"}) {
            const int nRc = std::atoi(qxtest::ReadText(tmp.Path() / (std::string("rc") + szRun)).c_str());
            const std::string err = qxtest::ReadText(tmp.Path() / (std::string("err") + szRun));
            // Both runs may succeed if they did not overlap. A run that succeeds must leave stderr
            // empty, and one that fails must name the other build as the reason.
            if (nRc == 0) {
                ++nBuilt;
                EXPECT_EQ(err, "");
            } else {
                EXPECT_EQ(nRc, 1);
                EXPECT_NE(err.find("another build is running"), std::string::npos) << err;
            }
        }
        // Both runs giving up would leave the book without a fresh index, so at least one has to
        // get through.
        EXPECT_GE(nBuilt, 1);
        // This catches an fts.dat left empty or cut off after its first bytes; the search after it
        // shows that the contents can be used.
        EXPECT_GT(fs::file_size(text.parent_path() / "fts.dat"), 8u);
        EXPECT_EQ(search(), scanned);
    }
}

TEST(QuillexFts, BadOperands)
{
    qxtest::CTempDir tmp;
    struct Case
    {
        const char* szName;
        std::vector<std::string> args;
        int nStatus;
        const char* szMessage;
    };
    // Status 2 stands for a command that is wrong as written, status 1 for a proper command that
    // fails on its data. The bad mask, the missing query and block 0 come with books that do not
    // exist or a folder that holds none, so a status of 2 also shows that the arguments are
    // checked first.
    const Case kCases[] = {
        {"build without a book", {"fts", "build"}, 2, "needs a BOOK"},
        {"missing book", {"fts", "build", (tmp.Path() / "none").string()}, 1, "no such file"},
        {"folder without a book", {"fts", "build", tmp.Path().string()}, 1, "no book text file"},
        {"not a book", {"fts", "build", "--quiet", (tmp.Path() / "out.txt").string()}, 1, "cannot build"},
        {"bad mask", {"fts", "build", "--mask", "9", "x"}, 2, "--mask"},
        {"search without a query", {"fts", "search", "x"}, 2, "BOOK QUERY"},
        {"info without DICT", {"info", "--dicts", tmp.Path().string()}, 2, "needs DICT"},
        {"hexdump block 0", {"hexdump", "--dicts", tmp.Path().string(), "0", "0"}, 2, "block from 1"},
        // Without --dicts, --group or --dict info opens the group of the data
        // folder, as search does: here there is none.
        {"info over a data folder without a group", {"info", "--data", (tmp.Path() / "data").string(), "0"}, 1,
         "no dictionaries found"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        RunResult r = RunTool(c.args, tmp.Path());
        EXPECT_EQ(r.nStatus, c.nStatus) << r.err;
        EXPECT_NE(r.err.find(c.szMessage), std::string::npos) << r.err;
    }
}

TEST(QuillexInfo, RealBookDumps)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    const std::string books = tmp.CopyIn(qxtest::FixturePath("epwing/basic")).string();
    struct Case
    {
        const char* szName;
        std::vector<std::string> args;
        int nStatus;
        std::vector<std::string> lines;   // each must appear in the output
    };
    // In the hexdump row the six bytes 1F 41 01 60 1F 04 print as six dots. The ten bytes after
    // them are five JIS codes, 2354 for Ｔ and so on, each shown as one full-width character. The
    // last two cases fail because there is no dictionary 5 and dictionary 0 has no menu; they look
    // for no output lines.
    const Case kCases[] = {
        {"info",
         {"info", "--dicts", books, "0"},
         0,
         {"[EPWING V1]\n", "Number of items\t= 3\n", "Book type\t= 20H : 英和辞典\n",
          "[ID] item name                      start  size  kasctygdh\n",
          "[91] 前方一致表記形INDEX                4     2  .as......\n"}},
        {"hexdump", {"hexdump", "--dicts", books, "1", "2"}, 0,
         {"Offs -0--1--2--3--4--5--6--7--8--9--A--B--C--D--E--F 0123456789ABCDEF\n",
          "0030 1F 41 01 60 1F 04 23 54 23 6F 23 6B 23 79 23 6F ......Ｔｏｋｙｏ\n"}},
        {"no such dictionary", {"info", "--dicts", books, "5"}, 1, {}},
        {"no menu", {"menu", "--dicts", books, "0"}, 1, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        RunResult r = RunTool(c.args, tmp.Path());
        EXPECT_EQ(r.nStatus, c.nStatus) << r.err;
        // Lines must end in a bare newline, with no carriage return in front.
        EXPECT_EQ(r.out.find('\r'), std::string::npos);
        for (const std::string& line : c.lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

// Menu and copyright pages of a generated book, as text and as HTML.
TEST(QuillexInfo, MenuAndCopyright)
{
    qxtest::CTempDir tmp;
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("MENU", "Menu");
    qxtest::CTextBytes menu, copyright, body;
    menu.Esc(0x02).Ascii("MenuPage").Esc(0x03);
    copyright.Esc(0x02).Ascii("Copyright").Esc(0x03);
    body.Esc(0x02).Ascii("Body").Esc(0x03);
    sb.Text().AddArea(0x00, body.Data());
    sb.Text().AddArea(0x01, menu.Data());
    sb.Text().AddArea(0x02, copyright.Data());
    ASSERT_TRUE(book.Write(tmp.Path() / "books"));
    const std::string books = (tmp.Path() / "books").string();
    struct Case
    {
        const char* szName;
        std::vector<std::string> args;
        const char* szWant;
        bool bHtml;
    };
    // The pages are built from ASCII without the escape for narrow text, so their letters come out
    // full-width, and the expected strings are written that way.
    const Case kCases[] = {
        {"menu", {"menu", "--dicts", books, "0"}, "ＭｅｎｕＰａｇｅ", false},
        {"menu --html", {"menu", "--html", "--dicts", books, "0"}, "ＭｅｎｕＰａｇｅ", true},
        {"copyright", {"copyright", "--dicts", books, "0"}, "Ｃｏｐｙｒｉｇｈｔ", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        RunResult r = RunTool(c.args, tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << r.err;
        EXPECT_NE(r.out.find(c.szWant), std::string::npos) << r.out;
        // The two sides are compared as truth values: a "<" must be there with --html and must be
        // absent without it.
        EXPECT_EQ(r.out.find('<') != std::string::npos, c.bHtml) << r.out;
    }
}

}  // namespace
