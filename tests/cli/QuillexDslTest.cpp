// QuillexDslTest.cpp -- "quillex dsl index" run as a user runs it: one
// summary line per source on standard output, a failure line and exit
// status 1 for a source that does not index, 2 without a source. Standard
// error is a file here, so no progress bar is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "ToolRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// Both sources go to one run, and each must give its own summary line and its own .ebd file beside
// it. In a.dsl the lines "cat" and "{the} cats" stand above one shared body, so they count as two
// headwords of one card; with "dog" that makes 2 cards and 3 headwords.
TEST(QuillexDsl, IndexesEachSourceWithASummaryLine)
{
    qxtest::CTempDir dir;
    const std::string a = "#NAME \"A\"\ncat\n{the} cats\n\tx\ndog\n\ty\n";
    const std::string b = "one\n\tz\n";
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "a.dsl", std::vector<uint8_t>(a.begin(), a.end())));
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "b.dsl", std::vector<uint8_t>(b.begin(), b.end())));
    const auto r = qxtest::RunTool({"dsl", "index", "--mask", "5", (dir.Path() / "a.dsl").string(),
                                    (dir.Path() / "b.dsl").string()},
                                   dir.Path());
    EXPECT_EQ(r.nStatus, 0) << r.err;
    // The time taken differs from run to run, so a pattern accepts any digits and dots there while
    // the counts must match exactly. The wording stays plural for a count of one, as the line for
    // b.dsl shows.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("a\\.dsl: 2 cards, 3 headwords, [0-9.]+ s\n"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("b\\.dsl: 1 cards, 1 headwords, [0-9.]+ s\n"))) << r.out;
    EXPECT_TRUE(fs::exists(dir.Path() / "a.dsl.ebd"));
    EXPECT_TRUE(fs::exists(dir.Path() / "b.dsl.ebd"));
    EXPECT_EQ(r.err, "");
}

// Status 1 is for a source that cannot be indexed, status 2 for a command line that cannot be
// used. No a.dsl exists in the folder, so getting 2 rather than 1 for the bad mask shows that the
// mask is judged before the source is looked for.
TEST(QuillexDsl, FailuresAndUsage)
{
    qxtest::CTempDir dir;
    const auto missing = qxtest::RunTool({"dsl", "index", (dir.Path() / "none.dsl").string()}, dir.Path());
    EXPECT_EQ(missing.nStatus, 1);
    EXPECT_NE(missing.err.find("quillex: no such file: " + (dir.Path() / "none.dsl").string() + "\n"),
              std::string::npos)
        << missing.err;
    const auto usage = qxtest::RunTool({"dsl", "index"}, dir.Path());
    EXPECT_EQ(usage.nStatus, 2);
    const auto badMask = qxtest::RunTool({"dsl", "index", "--mask", "x", "a.dsl"}, dir.Path());
    EXPECT_EQ(badMask.nStatus, 2);
}

// Copies the characters unchanged and without a terminating null. An empty string gives an empty
// vector, which the "emptied" case below uses to write a file of no bytes.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A source changed after it was indexed: its card ranges no longer match,
// so the index is refused (exit 1, a message on standard error, nothing of
// another card shown) until it is indexed again.
TEST(QuillexDsl, ChangedSourceIsNeverShownWrong)
{
    qxtest::CTempDir dir;
    const fs::path dsl = dir.Path() / "x.dsl";
    const std::string original = "#NAME \"X\"\nalpha\n\tfirst card text\nzymurgy\n\tthe study of fermentation\n";
    // Each case defeats a different simple check: the first moves the later cards, the second
    // leaves nothing to read, and the third swaps "text" for "TEXT", so the size stays the same
    // and comparing sizes alone would miss it.
    const struct { const char* szName; std::string changed; } kCases[] = {
        {"a card inserted near the top",
         "#NAME \"X\"\nabacus\n\ta counting frame with beads\nalpha\n\tfirst card text\nzymurgy\n"
         "\tthe study of fermentation\n"},
        {"emptied", ""},
        {"same size, other text", "#NAME \"X\"\nalpha\n\tfirst card TEXT\nzymurgy\n\tthe study of fermentation\n"},
    };
    // Names the .ebd and not the .dsl: a search given the source itself indexes it again when it
    // has changed, and the stale index would then never be met.
    const auto show = [&] {
        return qxtest::RunTool({"show", "--dict", (dir.Path() / "x.dsl.ebd").string(), "--method", "exact", "--", "zymurgy"},
                               dir.Path());
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        // The folder is shared by all cases, so each round first puts the original back and
        // indexes it; the search before the change proves that index good, and only the source is
        // rewritten after that.
        ASSERT_TRUE(qxtest::WriteFileBytes(dsl, Bytes(original)));
        ASSERT_EQ(qxtest::RunTool({"dsl", "index", dsl.string()}, dir.Path()).nStatus, 0);
        const auto before = show();
        EXPECT_EQ(before.nStatus, 0) << before.err;
        EXPECT_NE(before.out.find("the study of fermentation"), std::string::npos) << before.out;
        ASSERT_TRUE(qxtest::WriteFileBytes(dsl, Bytes(c.changed)));
        const auto after = show();
        EXPECT_NE(after.nStatus, 0) << after.out;
        // In the original the body of zymurgy starts at byte 41. With the abacus card inserted,
        // byte 41 is the "e" in "beads", so text read by the old position would begin with "eads".
        EXPECT_EQ(after.out.find("eads"), std::string::npos) << after.out;
        EXPECT_EQ(after.out.find("TEXT"), std::string::npos) << after.out;
        EXPECT_NE(after.err.find("its DSL source changed since it was indexed"), std::string::npos) << after.err;
        // The emptied source no longer holds zymurgy, so there is nothing to find after indexing
        // again.
        if (c.changed.empty())
            continue;
        ASSERT_EQ(qxtest::RunTool({"dsl", "index", dsl.string()}, dir.Path()).nStatus, 0);
        const auto again = show();
        EXPECT_EQ(again.nStatus, 0) << again.err;
        EXPECT_NE(again.out.find("the study of fermentation"), std::string::npos) << again.out;
    }
}

// Two runs indexing one source at once: the second says another build is
// running (exit 1) unless the first was done; the index left holds every
// card.
TEST(QuillexDsl, TwoIndexRunsOfOneSourceAtOnce)
{
    qxtest::CTempDir dir;
    std::string text = "#NAME \"Many\"\n";
    // The many cards only make it likely that the two runs overlap. The checks below accept either
    // course, so the test does not depend on timing.
    for (int i = 0; i < 150000; ++i)
        text += "word" + std::to_string(i) + "\n\tthe card of word " + std::to_string(i) + "\n";
    const fs::path dsl = dir.Path() / "many.dsl";
    ASSERT_TRUE(qxtest::WriteFileBytes(dsl, Bytes(text)));
    // Each run is a background group that writes its output to out1 or out2 and its own exit
    // status to rc1 or rc2. A plain "wait" returns 0 whatever the runs returned, so the status of
    // the shell tells nothing about them and the rc files must be read.
    std::string script;
    for (const char* szRun : {"1", "2"})
        script += "{ " + qxtest::ShellQuote(QX_TOOL) + " dsl index " + qxtest::ShellQuote(dsl.string()) + " >" +
                  qxtest::ShellQuote((dir.Path() / (std::string("out") + szRun)).string()) + " 2>&1; echo $? >" +
                  qxtest::ShellQuote((dir.Path() / (std::string("rc") + szRun)).string()) + "; } & ";
    ASSERT_EQ(std::system((script + "wait").c_str()), 0);
    int nBuilt = 0;
    for (const char* szRun : {"1", "2"}) {
        const std::string out = qxtest::ReadText(dir.Path() / (std::string("out") + szRun));
        if (std::atoi(qxtest::ReadText(dir.Path() / (std::string("rc") + szRun)).c_str()) == 0) {
            ++nBuilt;
            EXPECT_NE(out.find("150000 cards"), std::string::npos) << out;
        } else {
            EXPECT_NE(out.find("another build is running"), std::string::npos) << out;
        }
    }
    // Two successes mean that one run followed the other, one means that they overlapped; none
    // would mean that they blocked each other.
    EXPECT_GE(nBuilt, 1);
    // The first and the last card of the source are looked up, so an index cut short at the end
    // would be noticed.
    for (const char* szNumber : {"0", "149999"}) {
        const auto r = qxtest::RunTool({"show", "--dict", (dir.Path() / "many.dsl.ebd").string(), "--method", "exact",
                                        "--", std::string("word") + szNumber},
                                       dir.Path());
        EXPECT_EQ(r.nStatus, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("the card of word ") + szNumber), std::string::npos) << r.out;
    }
}

// An index with damaged pages: a search that reaches them says so on
// standard error and exits 1, --json output stays JSON (with the problem
// in it), and no partial list is passed off as the answer.
TEST(QuillexDsl, DamagedIndexIsSaid)
{
    qxtest::CTempDir dir;
    // Adding 100000 gives every number six digits, so the text order of the headwords is also
    // their numeric order and word119999 is the last of them.
    std::string text = "#NAME \"Big\"\n";
    for (int i = 0; i < 20000; ++i)
        text += "word" + std::to_string(100000 + i) + "\n\tcard " + std::to_string(i) + "\n";
    const fs::path dsl = dir.Path() / "big.dsl";
    ASSERT_TRUE(qxtest::WriteFileBytes(dsl, Bytes(text)));
    ASSERT_EQ(qxtest::RunTool({"dsl", "index", dsl.string()}, dir.Path()).nStatus, 0);
    const fs::path ebd = dir.Path() / "big.dsl.ebd";
    std::vector<uint8_t> db = qxtest::ReadFileBytes(ebd);
    ASSERT_GT(db.size(), 100u);
    // The page size comes from the file itself, high byte first: bytes 0x10 and 0x00 give 4096.
    // The size check above keeps these two reads inside the buffer.
    const size_t nPage = size_t(db[16]) << 8 | db[17];
    const size_t nPages = db.size() / nPage;
    // Blanks up to five whole pages from 95 percent of the file on; with 1000 pages these are
    // pages 950 to 954. The file keeps its length, and the test against nPages stops the fill at
    // the last whole page of a small file.
    for (size_t p = nPages * 95 / 100; p < nPages * 95 / 100 + 5 && p < nPages; ++p)
        std::fill(db.begin() + long(p * nPage), db.begin() + long((p + 1) * nPage), uint8_t(0));
    ASSERT_TRUE(qxtest::WriteFileBytes(ebd, db));
    for (const char* szFold : {"--fold=case", "--no-fold"}) {
        SCOPED_TRACE(szFold);
        // The limit of 100000 lies above the 20000 cards, so it cannot end the search before the
        // damaged pages are reached.
        const auto r = qxtest::RunTool({"search", szFold, "--dict", ebd.string(), "--json", "--max", "100000", "word"},
                                       dir.Path());
        EXPECT_EQ(r.nStatus, 1);
        EXPECT_NE(r.err.find("damaged: " + ebd.string()), std::string::npos) << r.err;
        // With false as the last argument, broken JSON gives a discarded value instead of an
        // exception, and the check below can then print the output.
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << r.out;
        // Most pages are still intact and could yield hits, but the list must be empty, with the
        // one problem reported in its place.
        EXPECT_TRUE(j["hits"].empty()) << j["hits"].size();
        EXPECT_EQ(j["problems"].size(), 1u);
    }
    // Looking up a single headword must fail in the same way as a search for many.
    const auto show = qxtest::RunTool({"show", "--no-fold", "--dict", ebd.string(), "word119999"}, dir.Path());
    EXPECT_EQ(show.nStatus, 1);
    EXPECT_NE(show.err.find("damaged: "), std::string::npos) << show.err;
}

}  // namespace
