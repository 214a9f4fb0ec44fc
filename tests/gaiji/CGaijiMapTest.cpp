// Tests of CGaijiMap: the map folder, book-local map files, the cache file
// and its damage, look-ups and the stability of records.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gaiji/CGaijiMap.h"
#include "gaiji/GaijiMapDB.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using qxtest::CTempDir;

namespace {

std::u16string U16(const fs::path& p) { return ToU16Path(p); }

void WriteText(const fs::path& path, const std::string& text)
{
    ASSERT_TRUE(qxtest::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
}

// Moves the file's last-write time by the given seconds.
void Touch(const fs::path& path, int nSeconds)
{
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(nSeconds));
}

int Lookup(const CGaijiMap& map, const GAIJI_MAP* pRec, int nKind, uint16_t code, uint32_t* points)
{
    return map.GetUnicode(pRec, nKind, code, points, nullptr, 0);
}

TEST(CGaijiMap, MapFolderParsedAndCached)
{
    CTempDir dir;
    WriteText(dir.Path() / "GAIJI" / "EIWA.MAP", "hA121\tu3042\nzB021\tu304B,u309A\n");
    WriteText(dir.Path() / "GAIJI" / "notes.txt", "hA121\tu3043\n");
    {
        CGaijiMap map(U16(dir.Path()));
        EXPECT_EQ(map.GetMapCount(), 1);
        const GAIJI_MAP* p = map.FindMap("eiwa");
        ASSERT_NE(p, nullptr);
        uint32_t cp[4];
        EXPECT_EQ(Lookup(map, p, kGaijiHalf, 0xA121, cp), 1);
        EXPECT_EQ(cp[0], 0x3042u);
        EXPECT_EQ(Lookup(map, p, kGaijiFull, 0xB021, cp), 2);
        EXPECT_EQ(cp[1], 0x309Au);
        EXPECT_EQ(Lookup(map, p, kGaijiFull, 0xA121, cp), 0);
        EXPECT_EQ(cp[0], 0u);
    }
    EXPECT_TRUE(fs::exists(dir.Path() / "GaijiMap.db"));
    // A second map reads the cache: a changed map file of the same time is not parsed.
    const auto t = fs::last_write_time(dir.Path() / "GAIJI" / "EIWA.MAP");
    WriteText(dir.Path() / "GAIJI" / "EIWA.MAP", "hA121\tu3043\n");
    fs::last_write_time(dir.Path() / "GAIJI" / "EIWA.MAP", t);
    CGaijiMap again(U16(dir.Path()));
    uint32_t cp[4];
    EXPECT_EQ(Lookup(again, again.FindMap("EIWA"), kGaijiHalf, 0xA121, cp), 1);
    EXPECT_EQ(cp[0], 0x3042u);
}

TEST(CGaijiMap, TouchedMapFileIsParsedAgainAndCached)
{
    CTempDir dir;
    const fs::path file = dir.Path() / "gaiji" / "eiwa.map";   // folder and name in any case
    WriteText(file, "hA121\tu3042\n");
    { CGaijiMap first(U16(dir.Path())); }
    const std::vector<uint8_t> before = qxtest::ReadFileBytes(dir.Path() / "GaijiMap.db");
    WriteText(file, "hA121\tu3043\n");
    Touch(file, 10);
    CGaijiMap map(U16(dir.Path()));
    // The cached record is replaced: still readable, no longer found.
    ASSERT_EQ(map.GetMapCount(), 2);
    EXPECT_EQ(map.GetMap(0)->valid, 0);
    EXPECT_EQ(map.FindMap("EIWA"), map.GetMap(1));
    uint32_t cp[4];
    EXPECT_EQ(Lookup(map, map.GetMap(0), kGaijiHalf, 0xA121, cp), 1);
    EXPECT_EQ(cp[0], 0x3042u);
    EXPECT_EQ(Lookup(map, map.FindMap("eiwa"), kGaijiHalf, 0xA121, cp), 1);
    EXPECT_EQ(cp[0], 0x3043u);
    // The cache was rewritten with the new record only.
    std::vector<uint8_t> after = qxtest::ReadFileBytes(dir.Path() / "GaijiMap.db");
    EXPECT_NE(after, before);
    std::vector<std::unique_ptr<GAIJI_MAP>> maps;
    ASSERT_EQ(ReadGaijiDB(after.data(), after.size(), maps, {}), kGaijiDBLoaded);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->lists[kGaijiHalf][0].codePoints[0], 0x3043u);
}

TEST(CGaijiMap, EmptyFolderWritesNoCache)
{
    CTempDir dir;
    fs::create_directories(dir.Path() / "GAIJI");
    CGaijiMap map(U16(dir.Path()));
    EXPECT_EQ(map.GetMapCount(), 0);
    EXPECT_EQ(map.FindMap("X"), nullptr);
    EXPECT_FALSE(fs::exists(dir.Path() / "GaijiMap.db"));
}

TEST(CGaijiMap, RealBookMapMergedCachedAndReparsed)
{
    QX_REQUIRE_FIXTURE("epwing/basic/chimei.map");
    CTempDir dir;
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    const fs::path book = dir.CopyIn(qxtest::FixturePath("epwing/basic"));
    fs::permissions(book / "chimei.map", fs::perms::owner_write, fs::perm_options::add);

    uint32_t cp[4];
    char alt[4];
    {
        CGaijiMap map(U16(data));
        // The subbook is "chimei"; the file is looked for as CHIMEI.map.
        EXPECT_EQ(map.MergeBookMap(U16(book), "CHIMEI"), 1);
        const GAIJI_MAP* p = map.FindMap("CHIMEI");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->nHan, 33);
        EXPECT_EQ(map.GetUnicode(p, kGaijiHalf, 0xA121, cp, alt, sizeof alt), 1);
        EXPECT_EQ(cp[0], 0xE1u);
        EXPECT_EQ(alt[0], 'a');
        // A mapping with a combining mark is absent until combining is allowed.
        EXPECT_EQ(Lookup(map, p, kGaijiHalf, 0xA124, cp), 0);
        map.AllowCombining(1);
        EXPECT_EQ(Lookup(map, p, kGaijiHalf, 0xA124, cp), 2);
        EXPECT_EQ(cp[0], 0x251u);
        EXPECT_EQ(cp[1], 0x301u);
        // "-" with an alternate: found, no code points, the alternate given.
        EXPECT_EQ(map.GetUnicode(p, kGaijiHalf, 0xA12D, cp, alt, sizeof alt), 0);
        EXPECT_EQ(alt[0], 'a');
        // Merging the same, unchanged file again makes nothing.
        EXPECT_EQ(map.MergeBookMap(U16(book), "chimei"), 0);
        ASSERT_EQ(map.SaveDB(), 1);
    }
    {
        // Read from the cache: the map file is not needed.
        fs::rename(book / "chimei.map", book / "chimei.old");
        CGaijiMap map(U16(data));
        const GAIJI_MAP* p = map.FindMap("chimei");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Lookup(map, p, kGaijiHalf, 0xA154, cp), 1);
        EXPECT_EQ(cp[0], 0x2D0u);
        fs::rename(book / "chimei.old", book / "chimei.map");
        // Not newer than the cached copy: not parsed again.
        EXPECT_EQ(map.MergeBookMap(U16(book), "CHIMEI"), 0);
        // Touched: parsed again; the old record stays readable.
        Touch(book / "chimei.map", 10);
        EXPECT_EQ(map.MergeBookMap(U16(book), "CHIMEI"), 1);
        const GAIJI_MAP* pNew = map.FindMap("chimei");
        ASSERT_NE(pNew, nullptr);
        EXPECT_NE(pNew, p);
        EXPECT_EQ(p->valid, 0);
        EXPECT_EQ(Lookup(map, p, kGaijiHalf, 0xA154, cp), 1);
        EXPECT_EQ(map.GetMapCount(), 2);
    }
}

TEST(CGaijiMap, MergeRefusesOtherNamesAndUnsafeMapNames)
{
    CTempDir dir;
    WriteText(dir.Path() / "book" / "A.txt", "hA121\tu41\n");
    WriteText(dir.Path() / "SECRET.map", "hA121\tu41\n");
    CGaijiMap map(U16(dir.Path() / "data"));
    EXPECT_EQ(map.MergeMapFile(U16(dir.Path() / "book" / "A.txt")), 0);
    EXPECT_EQ(map.MergeMapFile(U16(dir.Path() / "book" / "MISSING.MAP")), 0);
    // A name from book data cannot climb out of the book's folder.
    EXPECT_EQ(map.MergeBookMap(U16(dir.Path() / "book"), "../SECRET"), 0);
    EXPECT_EQ(map.GetMapCount(), 0);
}

TEST(CGaijiMap, RecordsNeverMove)
{
    CTempDir dir;
    CGaijiMap map(U16(dir.Path()));
    std::vector<const GAIJI_MAP*> seen;
    for (int i = 0; i < 40; ++i) {
        const fs::path file = dir.Path() / ("M" + std::to_string(i) + ".MAP");
        WriteText(file, "hA121\tu41\n");
        ASSERT_EQ(map.MergeMapFile(U16(file)), 1);
        seen.push_back(map.FindMap(("M" + std::to_string(i)).c_str()));
    }
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(map.GetMap(i), seen[size_t(i)]) << i;
}

struct DamageCase
{
    const char* szName;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> GoodCache()
{
    GAIJI_MAP m;
    std::memcpy(m.dir, "EIWA", 4);
    GAIJI_ENTRY e;
    e.code = 0xA121;
    e.codePoints[0] = 0x41;
    m.lists[kGaijiHalf].push_back(e);
    FinishGaijiMap(m);
    std::vector<std::unique_ptr<GAIJI_MAP>> maps;
    maps.push_back(std::make_unique<GAIJI_MAP>(m));
    return WriteGaijiDB(maps);
}

TEST(CGaijiMap, DamagedCacheIsRebuiltFromMapFiles)
{
    std::vector<uint8_t> good = GoodCache();
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> magic = good;
    magic[3] = '3';
    std::vector<uint8_t> mapCount = good;
    mapCount[4] = 2;
    std::vector<uint8_t> entryCount = good;
    entryCount[8 + 32] = 9;
    const DamageCase kCases[] = {
        {"truncated by a byte", truncated},
        {"wrong magic", magic},
        {"more maps than the file holds", mapCount},
        {"more entries than the file holds", entryCount},
        {"empty file", {}},
    };
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir dir;
        ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "GaijiMap.db", c.bytes));
        WriteText(dir.Path() / "GAIJI" / "OTHER.MAP", "hA121\tu42\n");
        CGaijiMap map(U16(dir.Path()));
        EXPECT_EQ(map.FindMap("EIWA"), nullptr);
        ASSERT_NE(map.FindMap("OTHER"), nullptr);
        // The cache was rewritten from the map files and reads back.
        std::vector<uint8_t> now = qxtest::ReadFileBytes(dir.Path() / "GaijiMap.db");
        std::vector<std::unique_ptr<GAIJI_MAP>> maps;
        ASSERT_EQ(ReadGaijiDB(now.data(), now.size(), maps, {}), kGaijiDBLoaded);
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_STREQ(maps[0]->dir, "OTHER");
    }
}

TEST(CGaijiMap, CacheRoundTripKeepsEveryField)
{
    CTempDir dir;
    WriteText(dir.Path() / "GAIJI" / "ALL.MAP",
              "hA121\tu41,u42,u43,u44\tabcd\nzB021\tnull\ncA1A2\tu4E00\tx\n");
    CGaijiMap first(U16(dir.Path()));
    const GAIJI_MAP* a = first.FindMap("ALL");
    ASSERT_NE(a, nullptr);
    std::vector<uint8_t> bytes = qxtest::ReadFileBytes(dir.Path() / "GaijiMap.db");
    std::vector<std::unique_ptr<GAIJI_MAP>> maps;
    std::vector<int> cells;
    ASSERT_EQ(ReadGaijiDB(bytes.data(), bytes.size(), maps, [&](int r, int c, uint32_t v) {
                  cells.push_back(r * 94 + c);
                  EXPECT_EQ(v, 0x4E00u);
              }),
              kGaijiDBLoaded);
    ASSERT_EQ(maps.size(), 1u);
    const GAIJI_MAP& b = *maps[0];
    EXPECT_EQ(b.create_time, a->create_time);
    EXPECT_NE(b.create_time, 0u);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(b.lists[k].size(), a->lists[k].size()) << k;
        for (size_t i = 0; i < b.lists[k].size(); ++i) {
            EXPECT_EQ(b.lists[k][i].code, a->lists[k][i].code);
            EXPECT_EQ(std::memcmp(b.lists[k][i].codePoints, a->lists[k][i].codePoints, 16), 0);
            EXPECT_EQ(std::memcmp(b.lists[k][i].alternate, a->lists[k][i].alternate, 4), 0);
        }
    }
    // Third-kind entries of the cache update the GB 2312 table.
    EXPECT_EQ(cells, std::vector<int>{1});
    // An invalid record is not saved.
    EXPECT_EQ(bytes[4], 1);
}

TEST(CGaijiMap, SaveFailsWhenTheFolderIsMissing)
{
    CTempDir dir;
    CGaijiMap map(U16(dir.Path() / "no" / "such"));
    EXPECT_EQ(map.SaveDB(), 0);
    EXPECT_EQ(map.GetDBPath(), U16(dir.Path() / "no" / "such" / "GaijiMap.db"));
}

}  // namespace

namespace {

// Paths the host hands over may hold a lone surrogate; made into paths at
// the engine's boundary they name no file: nothing is found, nothing breaks.
TEST(CGaijiMap, PathsMadeFromLoneSurrogates)
{
    CTempDir dir;
    const std::u16string bad = U16(dir.Path()) + u"/d" + char16_t(0xDC00);
    CGaijiMap map(ToFsPath(bad));
    EXPECT_EQ(map.GetMapCount(), 0);
    EXPECT_EQ(map.MergeMapFile(ToFsPath(bad + u"/X.MAP")), 0);
    EXPECT_EQ(map.MergeBookMap(ToFsPath(bad), "X"), 0);
    EXPECT_EQ(map.SaveDB(), 0);
}

}  // namespace

// Lists of every length up to 40 holding the even codes 2, 4, ...: each code
// of the list is found with its value, every other code (below, between and
// above them) is not.
TEST(CGaijiMap, LookUpFindsExactlyTheListedCodes)
{
    CTempDir dir;
    CGaijiMap map(U16(dir.Path()));
    for (uint16_t nLen = 1; nLen <= 40; ++nLen) {
        SCOPED_TRACE(nLen);
        GAIJI_MAP rec;
        for (uint16_t i = 1; i <= nLen; ++i) {
            GAIJI_ENTRY e;
            e.code = uint16_t(2 * i);
            e.codePoints[0] = 0x4E00u + i;
            rec.lists[kGaijiFull].push_back(e);
        }
        FinishGaijiMap(rec);
        for (uint16_t code = 0; code <= 2 * nLen + 2; ++code) {
            uint32_t cp[4];
            const bool bListed = code % 2 == 0 && code >= 2 && code <= 2 * nLen;
            ASSERT_EQ(Lookup(map, &rec, kGaijiFull, code, cp), bListed ? 1 : 0) << code;
            if (bListed) {
                EXPECT_EQ(cp[0], 0x4E00u + code / 2);
            }
        }
        uint32_t cp[4];
        EXPECT_EQ(Lookup(map, &rec, kGaijiHalf, 2, cp), 0) << "empty list";
    }
}
