// CGb2312TableTest.cpp -- the GB 2312 table: its telling cells, empty rows
// and cells written by the gaiji map loader.
#include <gtest/gtest.h>

#include "html/CGb2312Table.h"

namespace {

// Checks the table both ways it can be reached: Lookup takes a two-byte code, Get and Set take a
// row and a cell counted from 0. A value of 0 means that the code has no character, also for codes
// outside the table.
struct CellCase
{
    const char* szName;
    uint16_t code;
    uint32_t value;
};

const CellCase kCells[] = {
    {"ideographic space", 0xA1A1, 0x3000},
    {"katakana middle dot", 0xA1A4, 0x30FB},
    {"horizontal bar", 0xA1AA, 0x2015},
    {"fullwidth tilde", 0xA1AB, 0xFF5E},
    {"parallel to", 0xA1AC, 0x2225},
    {"ellipsis", 0xA1AD, 0x2026},
    {"first hanzi", 0xB0A1, 0x554A},
    {"last hanzi", 0xF7FE, 0x9F44},
    {"fullwidth digit one", 0xA3B1, 0xFF11},
    {"row A4 starts empty", 0xA4A2, 0},
    {"row AF starts empty", 0xAFA1, 0},
    {"row F8 starts empty", 0xF8A1, 0},
    {"row FE starts empty", 0xFEFE, 0},
    {"row below A1", 0xA0A1, 0},
    {"cell below A1", 0xB0A0, 0},
    {"cell FF", 0xB0FF, 0},
    {"JIS form without bit 7", 0x3021, 0},
};

TEST(CGb2312Table, TellingCells)
{
    CGb2312Table table;
    for (const CellCase& c : kCells)
        EXPECT_EQ(table.Lookup(c.code), c.value) << c.szName;
}

TEST(CGb2312Table, HanziRowsAreFull)
{
    CGb2312Table table;
    // Rows 15 to 53. Row D7 is left out because GB 2312 leaves its last five cells unassigned.
    for (int row = 0xB0 - 0xA1; row <= 0xD6 - 0xA1; ++row)
        for (int cell = 0; cell < CGb2312Table::kSize; ++cell)
            EXPECT_NE(table.Get(row, cell), 0u) << std::hex << row << " " << cell;
}

TEST(CGb2312Table, SetAndReset)
{
    CGb2312Table table;
    // Row 3, cell 1 is code 0xA4A2, as both bytes count from 0xA1.
    EXPECT_EQ(table.Set(0xA4 - 0xA1, 1, 0x1234), 1);
    EXPECT_EQ(table.Lookup(0xA4A2), 0x1234u);
    // Row 94 is one past the last row, 93; a refused Set returns 0.
    EXPECT_EQ(table.Set(94, 0, 1), 0);
    EXPECT_EQ(table.Set(0, -1, 1), 0);
    EXPECT_EQ(table.Get(-1, 0), 0u);
    // Reset drops the written cell, which was empty at the start.
    table.Reset();
    EXPECT_EQ(table.Lookup(0xA4A2), 0u);
}

}  // namespace
