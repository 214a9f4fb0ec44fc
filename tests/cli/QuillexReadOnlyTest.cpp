// QuillexReadOnlyTest.cpp -- dictionaries on read-only media, as a CD-ROM or
// a shared folder gives them: a folder with a DSL source, a StarDict and a
// book, made to refuse new files (for root too), gets the DSL index, the
// offset file and the full-text index in the cache folder, and every search
// goes through them; nothing is written beside the dictionaries. When the
// cache folder cannot be written either, `fts build` says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/Fixtures.h"
#include "support/ReadOnlyFolder.h"

namespace fs = std::filesystem;
using qxtest::RunResult;
using qxtest::RunTool;

namespace {

// Runs the tool against dictionary folders that refuse new files and checks where its indexes end
// up. Each test copies its fixtures into a temp folder, then locks the media folder and the
// folders below it, and starts the tool only when the locks hold. CEnv changes the test's own
// environment, through which the tool learns its cache folder. The set built here, taken before
// and after the runs, shows whether anything appeared beside the dictionaries.
std::set<std::string> Listing(const fs::path& folder)
{
    // A directory iterator promises no order, so the paths go into a sorted set; two listings of
    // an unchanged folder then compare equal. Only paths count: changed contents under the same
    // name would not show.
    std::set<std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        out.insert(e.path().string());
    return out;
}

// Sets an environment variable for the object's life.
class CEnv
{
public:
    // The name is kept as a pointer, not copied, so it must outlive the object; the callers pass
    // string literals.
    CEnv(const char* szName, const std::string& value) : m_szName(szName)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv gave.
        // m_bHad keeps an unset variable apart from one set to an empty text, so that the
        // destructor removes the first and restores the second.
        const char* p = std::getenv(szName);
        m_bHad = p != nullptr;
        m_old = p ? p : "";
        setenv(szName, value.c_str(), 1);
    }
    virtual ~CEnv()
    {
        if (m_bHad)
            setenv(m_szName, m_old.c_str(), 1);
        else
            unsetenv(m_szName);
    }

private:
    const char* m_szName;
    bool m_bHad = false;
    std::string m_old;
};

}  // namespace

TEST(QuillexReadOnly, EveryIndexGoesToTheCacheFolderAndIsSearched)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    QX_REQUIRE_FIXTURE("stardict/latin-francais/latin-francais.ifo");
    QX_REQUIRE_FIXTURE("dsl/set1/utf8_lf_el.dsl");
    qxtest::CTempDir tmp;
    const fs::path media = tmp.Path() / "cdrom";
    fs::create_directories(media);
    fs::copy(qxtest::FixturePath("epwing/basic"), media / "book", fs::copy_options::recursive);
    fs::copy(qxtest::FixturePath("stardict/latin-francais"), media / "latin", fs::copy_options::recursive);
    fs::copy_file(qxtest::FixturePath("dsl/set1/utf8_lf_el.dsl"), media / "utf8_lf_el.dsl");
    const fs::path cache = tmp.Path() / "cache";
    CEnv cacheHome("XDG_CACHE_HOME", cache.string());
    CEnv home("HOME", (tmp.Path() / "home").string());
    std::vector<std::unique_ptr<qxtest::CReadOnlyFolder>> locks;
    locks.push_back(std::make_unique<qxtest::CReadOnlyFolder>(media));
    // The iterator gives what lies below media but not media itself, hence the separate lock
    // above. Each subfolder needs its own lock, since refusing files in a folder does not stop new
    // ones in the folders below it.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(media))
        if (e.is_directory())
            locks.push_back(std::make_unique<qxtest::CReadOnlyFolder>(e.path()));
    for (const auto& p : locks)
        if (!p->Holds())
            GTEST_SKIP() << "this file system cannot make a folder refuse files";
    // Taken once the locks are in place, so that a later difference comes from the runs of the
    // tool.
    const std::set<std::string> before = Listing(media);

    RunResult built = RunTool({"fts", "build", "--quiet", (media / "book").string()}, tmp.Path());
    ASSERT_EQ(built.nStatus, 0) << built.err;
    EXPECT_NE(built.err.find("cache folder"), std::string::npos) << built.err;
    // rfind from position 0 can match only at the start, so the output must begin with the path in
    // the cache folder.
    EXPECT_EQ(built.out.rfind((cache / "quillex").string(), 0), 0u) << built.out;

    struct Case
    {
        const char* szName;
        std::vector<std::string> args;
        std::string expect;   // in the output
    };
    const std::string dicts = media.string();
    // The rows run in order over one cache: the first DSL search comes before the one meant to go
    // through the stored index, and both full-text rows follow the build above.
    const Case kCases[] = {
        {"the DSL source, indexed now", {"search", "--dicts", dicts, "--all", "--method", "exact", "Japan"},
         "UTF-8 dictionary"},
        {"the StarDict", {"search", "--dicts", dicts, "--all", "--method", "exact", "acetum"}, "acetum"},
        {"the DSL again, through its index", {"search", "--dicts", dicts, "--all", "--method", "exact", "Africa"},
         "UTF-8 dictionary"},
        {"the book's full-text index", {"fts", "search", (media / "book").string(), "TOKYO"}, "1"},
        {"the book in full text through the engine",
         {"search", "--dicts", dicts, "--all", "--method", "fulltext", "TOKYO"}, "2:48\tTokyo"},
    };
    for (const Case& c : kCases) {
        const RunResult r = RunTool(c.args, tmp.Path());
        EXPECT_EQ(r.nStatus, 0) << c.szName << "\n" << r.err;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.szName << "\n" << r.out << r.err;
    }
    EXPECT_EQ(Listing(media), before) << "nothing is written beside the dictionaries";
    int nDsl = 0, nEbi = 0, nFts = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(cache)) {
        const std::string name = e.path().filename().string();
        // Each comparison adds 1 or 0. The suffix match leaves open what the cache puts before the
        // dictionary's file name.
        nDsl += name.ends_with("utf8_lf_el.dsl.ebd");
        nEbi += name.ends_with("-latin-francais.idx.ebi");
        nFts += name == "fts.db";
    }
    EXPECT_EQ(nDsl, 1);
    EXPECT_EQ(nEbi, 1);
    EXPECT_EQ(nFts, 2) << "one for each subbook of the book";
}

TEST(QuillexReadOnly, FtsBuildSaysWhyItFailed)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    const fs::path media = tmp.Path() / "cdrom";
    fs::create_directories(media);
    fs::copy(qxtest::FixturePath("epwing/basic"), media / "book", fs::copy_options::recursive);
    std::ofstream(tmp.Path() / "notabook") << "plain text";
    struct Case
    {
        const char* szName;
        std::string book;
        std::string cacheHome;
        std::string expect;
    };
    // The first row puts the cache below the locked media folder, so neither place takes an index;
    // in the second the cache folder lies outside it, so the failure has to come from the input.
    const Case kCases[] = {
        {"a book folder and a cache folder that refuse files", (media / "book").string(),
         (media / "cache").string(), "takes no new files (a read-only medium or folder), and the cache folder cannot be written either"},
        {"not a book", (tmp.Path() / "notabook").string(), (tmp.Path() / "cache").string(),
         "not a book text file"},
    };
    std::vector<std::unique_ptr<qxtest::CReadOnlyFolder>> locks;
    locks.push_back(std::make_unique<qxtest::CReadOnlyFolder>(media));
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(media))
        if (e.is_directory())
            locks.push_back(std::make_unique<qxtest::CReadOnlyFolder>(e.path()));
    for (const auto& p : locks)
        if (!p->Holds())
            GTEST_SKIP() << "this file system cannot make a folder refuse files";
    for (const Case& c : kCases) {
        CEnv cacheHome("XDG_CACHE_HOME", c.cacheHome);
        const RunResult r = RunTool({"fts", "build", "--quiet", c.book}, tmp.Path());
        EXPECT_EQ(r.nStatus, 1) << c.szName;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.szName << "\n" << r.err;
    }
}
