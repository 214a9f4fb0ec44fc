// QuillexDslTest.cpp -- "quillex dsl index" run as a user runs it: one
// summary line per source on standard output, a failure line and exit
// status 1 for a source that does not index, 2 without a source. Standard
// error is a file here, so no progress bar is drawn.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ToolRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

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
    EXPECT_TRUE(std::regex_search(r.out, std::regex("a\\.dsl: 2 cards, 3 headwords, [0-9.]+ s\n"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("b\\.dsl: 1 cards, 1 headwords, [0-9.]+ s\n"))) << r.out;
    EXPECT_TRUE(fs::exists(dir.Path() / "a.dsl.ebd"));
    EXPECT_TRUE(fs::exists(dir.Path() / "b.dsl.ebd"));
    EXPECT_EQ(r.err, "");
}

TEST(QuillexDsl, FailuresAndUsage)
{
    qxtest::CTempDir dir;
    const auto missing = qxtest::RunTool({"dsl", "index", (dir.Path() / "none.dsl").string()}, dir.Path());
    EXPECT_EQ(missing.nStatus, 1);
    EXPECT_NE(missing.err.find("none.dsl: indexing failed"), std::string::npos) << missing.err;
    const auto usage = qxtest::RunTool({"dsl", "index"}, dir.Path());
    EXPECT_EQ(usage.nStatus, 2);
    const auto badMask = qxtest::RunTool({"dsl", "index", "--mask", "x", "a.dsl"}, dir.Path());
    EXPECT_EQ(badMask.nStatus, 2);
}

}  // namespace
