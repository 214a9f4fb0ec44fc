// ZioEpwingTest.cpp -- EPWING Huffman-compressed text through the block
// reader: versions 4/5 and 6 written by the test writer (many pages, many
// tied frequencies), a tree worked out by hand, plain version-6 pages,
// missing groups and damaged tables.
#include "storage/CZio.h"

#include <cstring>
#include <gtest/gtest.h>

#include "storage/ZioTestUtil.h"
#include "storage/ZioWriters.h"

using namespace qxtest;

namespace {

EpwingText MakeText(int version, size_t nPages, uint32_t nSeed)
{
    EpwingText t;
    t.version = version;
    t.pages = SplitPages(BookLikeBytes(nPages * 2048 - 700, nSeed));
    t.wordValues = {{0x24, 0x22}, {0x24, 0x24}, {0x30, 0x21}, {0x1F, 0x09}, {0x00, 0x01}, {0x21, 0x21}};
    if (version == 6)
        t.longValues = {{0x24, 0x2B, 0x24, 0x2D}, {0x45, 0x6C, 0x35, 0x7E}, {0x1F, 0x0A, 0x1F, 0x04}};
    return t;
}

}  // namespace

TEST(ZioEpwing, RoundTripOfWrittenTexts)
{
    struct Case { const char* szName; int nWriteVersion; int nOpenVer; int8_t nKind; size_t nPages; };
    const Case kCases[] = {
        {"version 4", 4, 4, kZioEpwing45, 40},
        {"version 5", 5, 5, kZioEpwing45, 33},
        {"version 6", 6, 6, kZioEpwing6, 50},
        {"version 6 opened with ver 0", 6, 0, kZioEpwing6, 17},
        {"one page", 6, 6, kZioEpwing6, 1},
    };
    CTempDir dir;
    for (const Case& c : kCases) {
        EpwingText text = MakeText(c.nWriteVersion, c.nPages, uint32_t(c.nPages));
        if (c.nWriteVersion == 6 && c.nPages > 3)
            text.plainPages = {2, uint32_t(c.nPages)};
        std::vector<uint8_t> file = WriteEpwing(text);
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "HONMON", file), c.nOpenVer)) << c.szName;
        EXPECT_EQ(c.nKind, zio.zGetInfo()->type) << c.szName;
        EXPECT_EQ(int64_t(c.nPages * 2048), zio.zGetSize()) << c.szName;
        std::vector<uint8_t> page(2048);
        for (uint32_t p = 1; p <= c.nPages; ++p) {
            ASSERT_EQ(2048, zio.zRead(page.data())) << c.szName << " page " << p;
            ASSERT_EQ(text.pages[p - 1], page) << c.szName << " page " << p;
        }
        EXPECT_EQ(0, ReadZioPage(zio, uint32_t((c.nPages + 15) / 16 * 16 + 1), page)) << c.szName << ": past the index";
        EXPECT_EQ(-2, zio.zVerifyCRC()) << c.szName;
    }
}

TEST(ZioEpwing, HandBuiltTreeFollowsTheTieRule)
{
    // Versions 4/5, no word leaves: byte 'A' frequency 3, 'B' 1, end of text 1.
    // Sorted: A, B, end. Join: B and end tie at 1; the one found last (end)
    // is the left node: branch(end, B) = 2, then branch(branch, A).
    // Codes: A = 0, end = 11, B = 10. "AB" then end: 0 10 11 -> 0x58.
    std::vector<uint8_t> file(32 + 36 + 512 + 1, 0);
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (24 - 8 * i)); };
    put32(0, 32);
    put32(4, 36);
    put32(8, 68);
    put32(12, 512);
    put32(16, 580);
    put32(32, 580);                  // base of the only record; page 1 at offset 0
    file[68 + 2 * 'A' + 1] = 3;
    file[68 + 2 * 'B' + 1] = 1;
    file[580] = 0x58;
    CTempDir dir;
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "HONMON", file), 4));
    EXPECT_EQ(kZioEpwing45, zio.zGetInfo()->type);
    EXPECT_EQ(2048, zio.zGetSize()) << "slots 2-16 of the last record hold 0";
    std::vector<uint8_t> page(2048), expect(2048, 0);
    expect[0] = 'A';
    expect[1] = 'B';
    ASSERT_EQ(2048, zio.zRead(page.data()));
    EXPECT_EQ(expect, page);
}

TEST(ZioEpwing, HeaderTest)
{
    struct Case { const char* szName; uint32_t w[5]; bool bCompressed; };
    const Case kCases[] = {
        {"consistent", {32, 36, 68, 512, 580}, true},
        {"index does not reach the table", {32, 36, 70, 512, 582}, false},
        {"table end past the file", {32, 36, 68, 4096, 4164}, false},
        {"all zero", {0, 0, 0, 0, 0}, false},
    };
    CTempDir dir;
    for (const Case& c : kCases) {
        std::vector<uint8_t> file(600, 0);
        for (int k = 0; k < 5; ++k)
            for (int i = 0; i < 4; ++i)
                file[size_t(4 * k + i)] = uint8_t(c.w[k] >> (24 - 8 * i));
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "HONMON", file), 6)) << c.szName;
        EXPECT_EQ(c.bCompressed ? kZioEpwing6 : kZioPlain, zio.zGetInfo()->type) << c.szName;
        CZio start;
        ASSERT_EQ(0, OpenZio(start, WriteTemp(dir, "START", file), 6)) << c.szName;
        EXPECT_EQ(kZioPlain, start.zGetInfo()->type) << c.szName << ": START is never EPWING text";
    }
}

TEST(ZioEpwing, DamagedFiles)
{
    const EpwingText text = [] {
        EpwingText t = MakeText(6, 48, 4);
        t.missingGroups = {1};
        return t;
    }();
    const std::vector<uint8_t> good = WriteEpwing(text);
    struct Case { const char* szName; std::vector<uint8_t> file; std::vector<uint32_t> bad; std::vector<uint32_t> fine; int nVer = 6; };
    std::vector<Case> cases;
    cases.push_back({"group without data", good, {17, 20, 32}, {1, 16, 33, 48}});
    // A version 4 file opened as version 6: the table lacks the 1024 word
    // leaves and the byte leaves that version 6 needs, so there is no tree.
    cases.push_back({"frequency records missing", WriteEpwing(MakeText(4, 20, 4)), {1, 2, 20}, {}, 6});
    {
        std::vector<uint8_t> f = good;
        const uint32_t nBase = uint32_t(f[32 + 72] << 24 | f[32 + 73] << 16 | f[32 + 74] << 8 | f[32 + 75]);
        f.resize(nBase + 40);
        cases.push_back({"pages cut off", f, {34, 40, 48}, {1, 16}});
    }
    CTempDir dir;
    for (const Case& c : cases) {
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "HONMON", c.file), c.nVer)) << c.szName;
        ExpectBadPages(zio, c.bad, c.szName);
        ExpectGoodPages(zio, c.fine, [&](uint32_t p) { return text.pages[p - 1]; }, c.szName);
    }
}
