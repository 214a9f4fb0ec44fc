// ZioEbxacTest.cpp -- EBXA-C compressed START files through the block
// reader: units written by the test writer, pages outside the text area,
// the recognition test, hand-made LZSS units and a damaged location table.
#include "storage/CZio.h"

#include <cstring>
#include <gtest/gtest.h>

#include "storage/ZioTestUtil.h"
#include "storage/ZioWriters.h"

using namespace qxtest;

namespace {

EbxacStart MakeStart(size_t nText, uint32_t nSeed)
{
    EbxacStart s;
    s.textPages = SplitPages(BookLikeBytes(nText * 2048, nSeed));
    s.menuPage = BookLikeBytes(2048, nSeed + 1);
    s.tailPage = BookLikeBytes(1000, nSeed + 2);
    return s;
}

// The logical content: index page, menu, text pages, tail.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& file, const EbxacStart& s, uint32_t page)
{
    if (page == 1)
        return PageOf(file, 1);
    if (page == 2)
        return PageOf(s.menuPage, 1);
    if (page - kEbxacTextFirst < s.textPages.size())
        return s.textPages[page - kEbxacTextFirst];
    return PageOf(s.tailPage, 1);
}

void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

}  // namespace

TEST(ZioEbxac, RoundTripOfWrittenStartFiles)
{
    struct Case { const char* szName; size_t nText; const char* szFile; };
    const Case kCases[] = {
        {"many units", 37, "START"},
        {"one page of text", 1, "start"},
        {"CD-ROM name", 10, "START.;1"},
        {"600 units: two table pages", 1200, "START"},
    };
    CTempDir dir;
    for (const Case& c : kCases) {
        const EbxacStart s = MakeStart(c.nText, uint32_t(c.nText));
        const std::vector<uint8_t> file = WriteEbxac(s);
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, c.szFile, file))) << c.szName;
        ASSERT_EQ(kZioEbxac, zio.zGetInfo()->type) << c.szName;
        const uint32_t nPages = uint32_t(kEbxacTextFirst + c.nText);
        EXPECT_EQ(int64_t(nPages) * 2048, zio.zGetSize()) << c.szName;
        std::vector<uint8_t> page(2048);
        for (uint32_t p = 1; p <= nPages; ++p) {
            ASSERT_EQ(2048, zio.zRead(page.data())) << c.szName << " page " << p;
            ASSERT_EQ(Expected(file, s, p), page) << c.szName << " page " << p;
        }
        EXPECT_EQ(4096, zio.zGetInfo()->sliceSize) << c.szName;
        std::filesystem::remove(dir.Path() / c.szFile);
    }
}

TEST(ZioEbxac, RecognitionNeedsBothAreas)
{
    const std::vector<uint8_t> good = WriteEbxac(MakeStart(4, 1));
    // Entries: 0 menu, 1 text, 2 tail, 3 location table (0x22), 4 data (0x21).
    struct Case { const char* szName; size_t nEntry; size_t nField; uint32_t nValue; int8_t nKind; };
    const Case kCases[] = {
        {"as written", 0, 6, 1, kZioEbxac},
        {"no data area", 4, 0, 0x05, kZioPlain},
        {"location table of 0 pages", 3, 6, 0, kZioPlain},
        {"data area of 0 pages", 4, 6, 0, kZioPlain},
    };
    CTempDir dir;
    for (const Case& c : kCases) {
        std::vector<uint8_t> f = good;
        const size_t at = 16 + 16 * c.nEntry + c.nField;
        if (c.nField == 0)
            f[at] = uint8_t(c.nValue);
        else
            Put32(f, at, c.nValue);
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "START", f))) << c.szName;
        EXPECT_EQ(c.nKind, zio.zGetInfo()->type) << c.szName;
        CZio other;
        ASSERT_EQ(0, OpenZio(other, WriteTemp(dir, "HONMON", f))) << c.szName;
        EXPECT_EQ(kZioPlain, other.zGetInfo()->type) << c.szName << ": only START files";
    }
}

TEST(ZioEbxac, HandMadeUnits)
{
    // A START file of one text page (page 3); the unit is given as bytes.
    struct Case { const char* szName; std::vector<uint8_t> unit; std::vector<uint8_t> expect; };
    const Case kCases[] = {
        {"literals", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
        // Literal 'x' 'y', then a reference to position 0 of length 5:
        // stored position (0 - 18) & 0xFFF = 0xFEE -> b0 0xEE, b1 0xF2.
        {"overlapping reference", {0x03, 'x', 'y', 0xEE, 0xF2}, {'x', 'y', 'x', 'y', 'x', 'y', 'x'}},
        // Reference to position 100 (ahead of the output): zeros.
        {"reference ahead copies zeros", {0x05, 'p', 0x52, 0x00, 'q'}, {'p', 0, 0, 0, 'q'}},
        {"unit cut inside a reference", {0x00, 0xEE}, {}},
    };
    CTempDir dir;
    for (const Case& c : kCases) {
        EbxacStart s = MakeStart(1, 3);
        std::vector<uint8_t> f = WriteEbxac(s);
        // Layout of the writer: pages 1 index, 2 menu, 3 text, 4 tail,
        // 5 location table, 6 on data. Replace table and unit.
        f.resize(4 * 2048);
        std::vector<uint8_t> table(2048, 0);
        Put32(table, 0, uint32_t(c.unit.size()));
        f.insert(f.end(), table.begin(), table.end());
        f.insert(f.end(), c.unit.begin(), c.unit.end());
        f.resize(6 * 2048, 0x77);
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "START", f))) << c.szName;
        std::vector<uint8_t> page, expect(2048, 0);
        std::copy(c.expect.begin(), c.expect.end(), expect.begin());
        EXPECT_EQ(2048, ReadZioPage(zio, 3, page)) << c.szName;
        EXPECT_EQ(expect, page) << c.szName;
    }
}

TEST(ZioEbxac, LocationTableOutOfRange)
{
    const EbxacStart s = MakeStart(20, 9);      // 10 units, table at page 24
    const std::vector<uint8_t> good = WriteEbxac(s);
    const size_t nTable = size_t(kEbxacTextFirst + 20 + 1 - 1) * 2048;
    struct Case { const char* szName; size_t nValue; uint32_t nSet; std::vector<uint32_t> bad; std::vector<uint32_t> fine; };
    const Case kCases[] = {
        {"end below start", 4, 5, {11, 12}, {3, 10, 15, 22}},           // unit 4 ends before it starts
        {"far past the file", 6, 0x7FFFFFF0, {17, 18}, {3, 16, 21, 22}}, // unit 7 starts there: reads nothing
    };
    CTempDir dir;
    for (const Case& c : kCases) {
        std::vector<uint8_t> f = good;
        Put32(f, nTable + 4 * c.nValue, c.nSet);
        CZio zio;
        ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "START", f))) << c.szName;
        std::vector<uint8_t> page;
        for (uint32_t p : c.bad) {
            int n = ReadZioPage(zio, p, page);
            EXPECT_TRUE(n == 0 || page != Expected(good, s, p)) << c.szName << " page " << p;
            if (n == 0) {
                EXPECT_EQ(std::vector<uint8_t>(2048, 0), page) << c.szName << " page " << p;
            }
        }
        for (uint32_t p : c.fine) {
            EXPECT_EQ(2048, ReadZioPage(zio, p, page)) << c.szName << " page " << p;
            EXPECT_EQ(Expected(good, s, p), page) << c.szName << " page " << p;
        }
    }
    // A text area that reaches beyond the units written: the table's zeros.
    std::vector<uint8_t> f = good;
    Put32(f, 16 + 16 * 1 + 6, 30);
    CZio zio;
    ASSERT_EQ(0, OpenZio(zio, WriteTemp(dir, "START", f)));
    std::vector<uint8_t> page;
    EXPECT_EQ(0, ReadZioPage(zio, 23, page)) << "unit 10 ends (0) before it starts";
    EXPECT_EQ(2048, ReadZioPage(zio, 22, page));
    EXPECT_EQ(Expected(good, s, 22), page);
}
