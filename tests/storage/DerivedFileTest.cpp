// DerivedFileTest.cpp -- where an index or offset cache of a dictionary
// file goes: beside it in a folder that takes files, in the cache folder
// under a name of the source's identity where the folder refuses them.
#include "storage/DerivedFile.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utime.h>

#include "support/Fixtures.h"
#include "support/ReadOnlyFolder.h"

using namespace qxtest;
namespace fs = std::filesystem;

namespace {

// Checks where the cache file derived from a dictionary file is placed and how it is named, using
// real files in temporary folders. DerivedFileOf picks between the path beside the source and the
// one CachedFileOf builds, so several tests compare the two results directly. Tests that need a
// folder refusing files create their files first, then hold a CReadOnlyFolder, and skip where it
// does not take effect. The cache folder test works through the process's environment variables.
fs::path MakeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}

}  // namespace

TEST(DerivedFile, BesideWhereTheFolderTakesFilesElseInTheCache)
{
    CTempDir dir;
    const fs::path src = MakeFile(dir.Path() / "dic" / "a.idx", "index");
    const fs::path cache = dir.Path() / "cache";
    EXPECT_EQ(1, FolderTakesFiles(src.parent_path()));
    EXPECT_EQ(src.string() + ".ebi", DerivedFileOf(src.string() + ".ebi", src, cache));
    // Forced, or in a folder that refuses files: the cache folder, the name
    // it would have beside kept at the end.
    const fs::path forced = DerivedFileOf(src.string() + ".ebi", src, cache, true);
    EXPECT_EQ(cache, forced.parent_path());
    EXPECT_TRUE(forced.filename().string().ends_with("-a.idx.ebi")) << forced;
    EXPECT_EQ(forced, CachedFileOf(src.string() + ".ebi", src, cache));

    // ro is declared after dir and so is destroyed before it.
    CReadOnlyFolder ro(src.parent_path());
    if (!ro.Holds())
        GTEST_SKIP() << "this file system cannot make a folder refuse files";
    EXPECT_EQ(0, FolderTakesFiles(src.parent_path()));
    // Without the force flag, the refusal alone now leads to the very path that forcing gave
    // above.
    EXPECT_EQ(forced, DerivedFileOf(src.string() + ".ebi", src, cache));
    // Nothing of the probe is left behind.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(src.parent_path()), fs::directory_iterator()));
}

TEST(DerivedFile, ABesideFileAlreadyThereIsUsedInAReadOnlyFolderUnlessOlderThanItsSource)
{
    CTempDir dir;
    const fs::path src = MakeFile(dir.Path() / "dic" / "d.dsl", "#NAME x");
    // Written after src, so it is not older than its source; e.dsl.ebd is set back to 2001 and is.
    // Both are checked against the same src, d.dsl.
    const fs::path made = MakeFile(dir.Path() / "dic" / "d.dsl.ebd", "db");
    const fs::path old = MakeFile(dir.Path() / "dic" / "e.dsl.ebd", "db");
    struct utimbuf t{1000000000, 1000000000};
    ASSERT_EQ(0, utime(old.c_str(), &t));
    CReadOnlyFolder ro(src.parent_path());
    if (!ro.Holds())
        GTEST_SKIP() << "this file system cannot make a folder refuse files";
    EXPECT_EQ(made, DerivedFileOf(made, src, dir.Path() / "cache"));
    EXPECT_EQ(CachedFileOf(old, src, dir.Path() / "cache"), DerivedFileOf(old, src, dir.Path() / "cache"));
}

// Dictionaries the system's packages installed below /usr (Debian's dictd
// databases): their derived files go to the cache, even for root, who could
// write beside them, and even where one is already beside.
TEST(DerivedFile, FilesBelowUsrGetTheirsInTheCache)
{
    CTempDir dir;
    const fs::path cache = dir.Path() / "cache";
    for (const char* szSource : {"/usr/include/stdio.h", "/usr/share/dictd/jargon.index", "/usr/bin/env"}) {
        const fs::path src = szSource;
        // Not every system has these files, so a missing one is left out rather than failed.
        if (!fs::exists(src))
            continue;
        const fs::path beside = src.string() + ".ebi";
        const fs::path derived = DerivedFileOf(beside, src, cache);
        EXPECT_EQ(cache, derived.parent_path()) << src;
        EXPECT_EQ(CachedFileOf(beside, src, cache), derived) << src;
    }
    // Elsewhere the folder beside is used as before.
    const fs::path src = MakeFile(dir.Path() / "usrlocal" / "a.idx", "index");
    EXPECT_EQ(src.string() + ".ebi", DerivedFileOf(src.string() + ".ebi", src, cache));
}

TEST(DerivedFile, TheCacheNameFollowsThePathAndIdentityOfTheSource)
{
    CTempDir dir;
    const fs::path cache = dir.Path() / "cache";
    // Same file name and text in two folders, so a cache name built from those alone would
    // collide.
    const fs::path a = MakeFile(dir.Path() / "one" / "x.idx", "12345");
    const fs::path b = MakeFile(dir.Path() / "two" / "x.idx", "12345");
    const fs::path nameA = CachedFileOf(a.string() + ".ebi", a, cache);
    EXPECT_FALSE(nameA.empty());
    EXPECT_EQ(nameA, CachedFileOf(a.string() + ".ebi", a, cache)) << "the same file, the same name";
    EXPECT_NE(nameA, CachedFileOf(b.string() + ".ebi", b, cache)) << "another folder";

    struct Change { const char* szWhat; void (*pfn)(const fs::path&); };
    // The changes build on one another: 5 bytes grow to 6, the time then moves to 2001, and last a
    // separate file with the same 6 bytes is renamed over the path. Each name is therefore
    // compared with the one just before, not with nameA.
    const Change kChanges[] = {
        {"size", [](const fs::path& p) { MakeFile(p, "123456"); }},
        {"mtime", [](const fs::path& p) {
             struct utimbuf t{1000000000, 1000000000};
             utime(p.c_str(), &t);
         }},
        {"inode", [](const fs::path& p) {
             const fs::path tmp = p.string() + ".new";
             MakeFile(tmp, "123456");
             fs::rename(tmp, p);
         }},
    };
    fs::path last = nameA;
    for (const Change& c : kChanges) {
        c.pfn(a);
        const fs::path now = CachedFileOf(a.string() + ".ebi", a, cache);
        EXPECT_NE(last, now) << c.szWhat;
        last = now;
    }
    // With no source there is no identity to name the cache file by, so the result is an empty
    // path.
    EXPECT_TRUE(CachedFileOf(a.string() + ".ebi", dir.Path() / "missing", cache).empty());
}

TEST(DerivedFile, TheCacheFolderComesFromTheOptionThenTheEnvironment)
{
    const char* szOldCache = std::getenv("XDG_CACHE_HOME");
    const char* szOldHome = std::getenv("HOME");
    // Copied because setenv may overwrite the memory that getenv pointed to; afterwards the old
    // pointers serve only as tests for null.
    const std::string oldCache = szOldCache ? szOldCache : "";
    const std::string oldHome = szOldHome ? szOldHome : "";
    struct Case { const char* szOption; const char* szCache; const char* szHome; const char* szWant; };
    // The option is taken as it stands, with no quillex folder added. A relative XDG_CACHE_HOME
    // counts as unset, so with HOME /h the result is /h/.cache/quillex. With nothing to go by, the
    // path is empty.
    const Case kCases[] = {
        {"/opt/c", "/x", "/h", "/opt/c"},
        {"", "/x", "/h", "/x/quillex"},
        {"", "", "/h", "/h/.cache/quillex"},
        {"", "relative", "/h", "/h/.cache/quillex"},
        {"", "", "", ""},
    };
    for (const Case& c : kCases) {
        setenv("XDG_CACHE_HOME", c.szCache, 1);
        setenv("HOME", c.szHome, 1);
        EXPECT_EQ(fs::path(c.szWant), CacheFolderOf(c.szOption)) << c.szOption << " " << c.szCache;
    }
    setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    if (!szOldCache)
        unsetenv("XDG_CACHE_HOME");
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(DerivedFile, MakesTheCacheFolder)
{
    CTempDir dir;
    // Neither c nor quillex exists yet, so MakeFolderOf has to make both levels.
    const fs::path file = dir.Path() / "c" / "quillex" / "k-a.ebi";
    EXPECT_EQ(1, MakeFolderOf(file));
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    struct stat st{};
    ASSERT_EQ(0, stat(file.parent_path().c_str(), &st));
    // The cache folder must be open to its owner alone; the mask drops the file type bits.
    EXPECT_EQ(0700u, st.st_mode & 0777);
}
