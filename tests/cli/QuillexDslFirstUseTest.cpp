// QuillexDslFirstUseTest.cpp -- a DSL source is a dictionary from its first
// use: named with --dict or lying below a --dicts folder, it is indexed then
// (once), and indexed again when it changes. Over copies of the sample
// glossary's DSL source and of a real DSL file of the fixtures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/Fixtures.h"
#include "support/ReadOnlyFolder.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;

struct UseCase
{
    const char* szName;
    std::vector<std::string> args;   // the search
    bool bIndexes;                   // says it indexes
    const char* szFound;             // in standard output
};

TEST(QuillexDslFirstUse, IndexedOnFirstUseAndWhenChanged)
{
    qxtest::CTempDir tmp;
    const fs::path folder = tmp.Path() / "dicts";
    fs::create_directories(folder);
    fs::copy_file(fs::path(QX_GLOSSARY_DIR) / "dsl" / "glossary.dsl", folder / "glossary.dsl");
    const std::string source = (folder / "glossary.dsl").string();
    const std::string data = (tmp.Path() / "data").string();
    const UseCase cases[] = {
        {"first use by --dict", {"--dict", source}, true, "Quillex glossary (DSL)"},
        {"second use: the index is there", {"--dict", source}, false, "Quillex glossary (DSL)"},
        {"below a --dicts folder", {"--dicts", folder.string()}, false, "Quillex glossary (DSL)"},
    };
    for (const UseCase& c : cases) {
        std::vector<std::string> args = {"search", "--data", data, "--method", "exact"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("gaiji");
        const RunResult r = RunTool(args, tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << c.szName << "\n" << r.err;
        EXPECT_NE(r.out.find(c.szFound), std::string::npos) << c.szName << "\n" << r.out;
        EXPECT_EQ(r.err.find("indexing (first use") != std::string::npos, c.bIndexes) << c.szName << "\n" << r.err;
    }
    EXPECT_TRUE(fs::exists(folder / "glossary.dsl.ebd"));
    // The source changes after its index was made (the index is older than
    // it): indexed again, then used as it is.
    fs::last_write_time(folder / "glossary.dsl.ebd",
                        fs::last_write_time(folder / "glossary.dsl") - std::chrono::hours(1));
    for (bool bIndexes : {true, false}) {
        const RunResult r = RunTool({"search", "--data", data, "--method", "exact", "--dict", source, "gaiji"}, tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << r.err;
        EXPECT_EQ(r.err.find("indexing (first use") != std::string::npos, bIndexes) << r.err;
    }
}

// A folder that takes no files (a CD-ROM): the index goes to the cache
// folder, is made once and found there on the next run.
TEST(QuillexDslFirstUse, AReadOnlyFolderIndexesIntoTheCache)
{
    qxtest::CTempDir tmp;
    const fs::path folder = tmp.Path() / "cdrom";
    fs::create_directories(folder);
    fs::copy_file(fs::path(QX_GLOSSARY_DIR) / "dsl" / "glossary.dsl", folder / "glossary.dsl");
    const fs::path cache = tmp.Path() / "cache";
    qxtest::CReadOnlyFolder readOnly(folder);
    if (!readOnly.Holds())
        GTEST_SKIP() << "the file system cannot make a folder refuse files";
    const std::string env = "env XDG_CACHE_HOME=" + qxtest::ShellQuote(cache.string()) + " HOME=" +
                            qxtest::ShellQuote((tmp.Path() / "home").string()) + " ";
    for (const char* szWhere : {"--dict", "--dicts"}) {
        for (bool bIndexes : {std::string(szWhere) == "--dict", false}) {
            const std::string target = std::string(szWhere) == "--dict" ? (folder / "glossary.dsl").string() : folder.string();
            const std::string cmd = env + qxtest::ShellQuote(QX_TOOL) + " search --method exact " + szWhere + " " +
                                    qxtest::ShellQuote(target) + " gaiji >" +
                                    qxtest::ShellQuote((tmp.Path() / "out.txt").string()) + " 2>" +
                                    qxtest::ShellQuote((tmp.Path() / "err.txt").string());
            const int rc = std::system(cmd.c_str());
            const std::string out = qxtest::ReadText(tmp.Path() / "out.txt");
            const std::string err = qxtest::ReadText(tmp.Path() / "err.txt");
            EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << szWhere << "\n" << err;
            EXPECT_NE(out.find("Quillex glossary (DSL)"), std::string::npos) << szWhere << "\n" << out << err;
            EXPECT_EQ(err.find("indexing (first use") != std::string::npos, bIndexes) << szWhere << "\n" << err;
            // The message names the file on the medium, not its link in the cache.
            EXPECT_EQ(err.find((folder / "glossary.dsl").string() + ": indexing") != std::string::npos, bIndexes)
                << szWhere << "\n" << err;
        }
    }
    EXPECT_FALSE(fs::exists(folder / "glossary.dsl.ebd"));
    int nIndexes = 0;
    for (const auto& e : fs::recursive_directory_iterator(cache / "quillex" / "dsl"))
        nIndexes += e.path().filename() == "glossary.dsl.ebd";
    EXPECT_EQ(nIndexes, 1);
}

TEST(QuillexDslFirstUse, ARealDslFileIsSearchedWithoutDslIndex)
{
    const fs::path real = qxtest::FixturePath("dsl/set1");
    if (!fs::exists(real))
        GTEST_SKIP() << "fixture not available: " << real;
    qxtest::CTempDir tmp;
    const fs::path copy = tmp.CopyIn(real);
    int nSources = 0;
    for (const auto& entry : fs::directory_iterator(copy)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".dsl") != 0)
            continue;
        ++nSources;
        const RunResult r = RunTool({"list", "--dict", entry.path().string()}, tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << name << "\n" << r.err;
        EXPECT_NE(r.out.find("\tDSL\t"), std::string::npos) << name << "\n" << r.out;
    }
    EXPECT_GT(nSources, 0);
}

}  // namespace
