// FileFindTest.cpp -- finding book files whatever their case and CD-ROM
// suffix, and not finding what is not there.
#include "storage/FileFind.h"

#include <gtest/gtest.h>

#include "support/Fixtures.h"

using namespace qxtest;

TEST(FileFind, NamesCompareWithoutCaseAndSuffix)
{
    struct Case { const char* a; const char* b; int nSame; };
    // The pairs fix what is ignored: letter case, a version suffix and a trailing dot. A longer or
    // shorter name does not match, and an empty name matches nothing, even where removing the
    // suffix would leave both sides empty.
    const Case kCases[] = {
        {"HONMON", "honmon", 1},
        {"HONMON", "HONMON.;1", 1},
        {"CATALOGS", "catalogs;1", 1},
        {"HONMON.ebz", "HONMON.EBZ;1", 1},
        {"START", "START.", 1},
        {"HONMON", "HONMON2", 0},
        {"HONMON", "HONMO", 0},
        {"", ";1", 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.nSame, SameBookName(c.a, c.b)) << c.a << " / " << c.b;
}

TEST(FileFind, FindsFilesAndFolders)
{
    CTempDir dir;
    WriteFileBytes(dir.Path() / "book" / "data" / "honmon.;1", {1});
    WriteFileBytes(dir.Path() / "book" / "CATALOGS", {2});
    WriteFileBytes(dir.Path() / "book" / "gaiji" / "Gai16h.ebz", {3});
    struct Case { const char* szName; const char* szRelative; const char* szExpect; };
    // The expected paths carry the spelling on disk, not that of the request.
    const Case kCases[] = {
        {"exact", "CATALOGS", "book/CATALOGS"},
        {"folders and name in other case", "DATA/HONMON", "book/data/honmon.;1"},
        {"only the .ebz form exists", "GAIJI/GAI16H", "book/gaiji/Gai16h.ebz"},
        {"missing", "DATA/HONMON2", ""},
        {"missing folder", "SOUND/X", ""},
    };
    for (const Case& c : kCases) {
        std::filesystem::path found = FindBookFile(dir.Path() / "book", c.szRelative);
        // An empty expectation must become an empty path; joining "" to the folder would give the
        // folder itself with a trailing separator.
        std::filesystem::path expect = *c.szExpect ? dir.Path() / c.szExpect : std::filesystem::path();
        EXPECT_EQ(expect, found) << c.szName;
    }
    EXPECT_EQ(dir.Path() / "book" / "data", ResolvePathNoCase(dir.Path() / "BOOK" / "Data"));
    // A folder that does not exist gives an empty path, not an exception.
    EXPECT_EQ(std::filesystem::path(), FindFileNoCase(dir.Path() / "nowhere", "x"));
}
