// Tests of the gaiji map file parser: one line per case.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "gaiji/GaijiMapText.h"

namespace {

// Feeds map text from memory to ParseGaijiMapText and checks the returned entry count, the lists
// by kind and the GB 2312 updates passed to the callback. Single-line rules are rows of a table;
// sorting, table updates and overlong lines have their own tests. Each parse starts with a fresh
// GAIJI_MAP, so no entries carry over between cases.
struct LineCase
{
    const char* szName;
    const char* szLine;
    int nKind;             // -1: the line is skipped
    uint16_t code;
    uint32_t points[4];
    const char* szAlt;
};

// Code points left out of a row are zero and are compared too, so {0x3042} also demands three zero
// slots after it. A null mapping expects 0xFFFF in the first slot, while a line with just an
// alternate expects zeros. In rows with kind -1 the later columns are not read.
const LineCase kLines[] = {
    {"half-width, one code point", "hA121\tu3042", kGaijiHalf, 0xA121, {0x3042}, ""},
    {"full-width, two code points", "zB021\tu304B,u309A", kGaijiFull, 0xB021, {0x304B, 0x309A}, ""},
    {"null maps to nothing", "hA122\tnull", kGaijiHalf, 0xA122, {0xFFFF}, ""},
    {"NULL in capitals", "hA122\tNULL", kGaijiHalf, 0xA122, {0xFFFF}, ""},
    {"two-digit code", "h21\tu0041", kGaijiHalf, 0x0021, {0x41}, ""},
    {"four characters in field 1", "hA12\tu0041", -1, 0, {}, ""},
    {"six characters in field 1", "hA1211\tu0041", -1, 0, {}, ""},
    {"unknown letter", "xA121\tu0041", -1, 0, {}, ""},
    {"code not hexadecimal", "hA1G1\tu0041", -1, 0, {}, ""},
    {"no mapping but alternate", "hA123\tX\tabc", kGaijiHalf, 0xA123, {}, "abc"},
    {"no mapping, no alternate", "hA14F\t-", -1, 0, {}, ""},
    {"no field 2", "hA121", -1, 0, {}, ""},
    {"comment", "#A121\tu3042", -1, 0, {}, ""},
    {"third kind c", "cA121\tu4E00", kGaijiThird, 0xA121, {0x4E00}, ""},
    {"third kind g", "gB0A1\tu554A", kGaijiThird, 0xB0A1, {0x554A}, ""},
    {"upper-case U and CR LF", "hA121\tU00E1\ta\r", kGaijiHalf, 0xA121, {0xE1}, "a"},
    {"space before field 2", "hA121 u00E1", kGaijiHalf, 0xA121, {0xE1}, ""},
    {"alternate cut to four bytes", "hA121\tu00E1\tabcdef", kGaijiHalf, 0xA121, {0xE1}, "abcd"},
    {"five hex digits", "hA121\tu20B9F", kGaijiHalf, 0xA121, {0x20B9F}, ""},
    {"at most four code points", "hA121\tu41,u42,u43,u44,u45", kGaijiHalf, 0xA121, {0x41, 0x42, 0x43, 0x44}, ""},
    {"mapping of two characters", "hA121\tu4", -1, 0, {}, ""},
};

TEST(GaijiMapText, OneLine)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.szName);
        GAIJI_MAP map;
        std::string text = std::string(c.szLine) + "\n";
        int n = ParseGaijiMapText(text.data(), text.size(), map, {});
        // Must leave the loop body here, since -1 cannot index the lists.
        if (c.nKind < 0) {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_EQ(n, 1);
        ASSERT_EQ(map.lists[c.nKind].size(), 1u);
        const GAIJI_ENTRY& e = map.lists[c.nKind][0];
        EXPECT_EQ(e.code, c.code);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(e.codePoints[i], c.points[i]) << i;
        // A full alternate has no room for a terminator, so the length is bounded: "abcdef" is
        // kept as the four bytes "abcd".
        EXPECT_EQ(std::string(e.alternate, strnlen(e.alternate, 4)), c.szAlt);
    }
}

TEST(GaijiMapText, ListsSortedAndCounted)
{
    // The half-width codes arrive as A123, A121, A122, so finding A121 first and A123 last shows
    // the sorting.
    const char kText[] = "hA123\tu43\nhA121\tu41\nzA122\tu42\nhA122\tu42\ngA1A2\tu3001\n";
    GAIJI_MAP map;
    EXPECT_EQ(ParseGaijiMapText(kText, sizeof kText - 1, map, {}), 5);
    EXPECT_EQ(map.nHan, 3);
    EXPECT_EQ(map.nZen, 1);
    EXPECT_EQ(map.nChi, 1);
    EXPECT_EQ(map.lists[kGaijiHalf][0].code, 0xA121);
    EXPECT_EQ(map.lists[kGaijiHalf][2].code, 0xA123);
}

TEST(GaijiMapText, GLinesUpdateGb2312)
{
    const char kText[] = "gA1A2\tu3001\ngB0A1\t-\tx\ngA4A1\tu1234\ncA1A3\tu3002\ng2121\tu41\n";
    std::vector<std::array<uint32_t, 3>> updates;
    GAIJI_MAP map;
    // Row and cell count from zero at A1: B0A1 gives row 0xB0 - 0xA1 = 15, cell 0. Updates arrive
    // in line order, and the "-" mapping still makes one, with value 0.
    ParseGaijiMapText(kText, sizeof kText - 1, map, [&](int r, int c, uint32_t v) {
        updates.push_back({uint32_t(r), uint32_t(c), v});
    });
    // c lines and codes outside rows and cells A1-FE do not touch the table.
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0], (std::array<uint32_t, 3>{0, 1, 0x3001}));
    EXPECT_EQ(updates[1], (std::array<uint32_t, 3>{15, 0, 0}));
    EXPECT_EQ(updates[2], (std::array<uint32_t, 3>{3, 0, 0x1234}));
}

TEST(GaijiMapText, LongLineIsCutNotSplit)
{
    // A line longer than 259 characters: its tail is not read as a line.
    std::string text = "hA121\tu41\t" + std::string(300, 'x') + "hA122\tu42\n";
    // The text "hA122" begins after 10 + 300 = 310 characters, wholly beyond the cut, so just the
    // entry at the line's start may be counted.
    GAIJI_MAP map;
    EXPECT_EQ(ParseGaijiMapText(text.data(), text.size(), map, {}), 1);
    EXPECT_EQ(map.nHan, 1);
}

}  // namespace
