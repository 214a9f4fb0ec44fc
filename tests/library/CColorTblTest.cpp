// CColorTblTest.cpp -- reading color.dat and looking colours up.
#include "library/CColorTbl.h"
#include <gtest/gtest.h>
#include <string>
#include "support/Fixtures.h"

namespace {

// Each row's text goes through ParseText into a table of its own, then LookupColor's return and
// three colour parts are compared with the row. Two further tests pin the table's capacity and
// show, through a real file, what a second load does to the colours of the first.
struct LookupCase
{
    const char* szName;
    // A std::string, because one row holds a NUL byte and its full length must reach ParseText.
    std::string text;      // color.dat contents
    const char* szLookup;
    // 0 for found, -1 for not found; it is no index, as "c511" gives 0 too.
    int nResult;
    int r, g, b;
};

// In the long row the 254 letters use up one line and have no number fields, so "q,4,5,6" is read
// as the next line.
const LookupCase kLookupCases[] = {
    {"plain line", "red,255,0,0\r\n", "red", 0, 255, 0, 0},
    {"last line without line end", "navy,0,0,128", "navy", 0, 0, 0, 128},
    {"three fields are skipped", "red,255,0\r\nred,1,2,3\r\n", "red", 0, 1, 2, 3},
    {"name not in table gives white", "red,255,0,0\r\n", "blue", -1, 255, 255, 255},
    {"names are case-sensitive", "Red,1,2,3\r\n", "red", -1, 255, 255, 255},
    {"first of two equal names wins", "c,1,1,1\nc,2,2,2\n", "c", 0, 1, 1, 1},
    {"empty fields do not count", "gray,,128,128,128\r\n", "gray", 0, 128, 128, 128},
    {"number that is not one reads 0", "x,abc,7,8\n", "x", 0, 0, 7, 8},
    {"name cut to 23 bytes", "abcdefghijklmnopqrstuvwxyz,1,2,3\n", "abcdefghijklmnopqrstuvw", 0, 1, 2, 3},
    {"full name beyond 23 bytes not found", "abcdefghijklmnopqrstuvwxyz,1,2,3\n", "abcdefghijklmnopqrstuvwxyz", -1, 255, 255, 255},
    {"empty file", "", "red", -1, 255, 255, 255},
    {"line of 300 bytes: the rest is a line of its own",
     std::string(254, 'a') + "q,4,5,6\n", "q", 0, 4, 5, 6},
    {"NUL ends a line's text", std::string("k,1,2,3\0z,9,9,9\n", 16), "z", -1, 255, 255, 255},
};

TEST(CColorTblTest, LooksUpColoursAsRead)
{
    for (const LookupCase& c : kLookupCases) {
        CColorTbl tbl;
        tbl.ParseText(c.text.data(), c.text.size());
        // Starting from 0 proves that a miss writes white itself.
        int r = 0, g = 0, b = 0;
        EXPECT_EQ(tbl.LookupColor(c.szLookup, r, g, b), c.nResult) << c.szName;
        EXPECT_EQ(r, c.r) << c.szName;
        EXPECT_EQ(g, c.g) << c.szName;
        EXPECT_EQ(b, c.b) << c.szName;
    }
}

TEST(CColorTblTest, StopsAfter512Colours)
{
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "c" + std::to_string(i) + ",1,2,3\r\n";
    CColorTbl tbl;
    tbl.ParseText(text.data(), text.size());
    EXPECT_EQ(tbl.GetCount(), 512);
    int r, g, b;
    EXPECT_EQ(tbl.LookupColor("c511", r, g, b), 0);
    // c0 to c511 fill the 512 places, so c512 is the first name dropped.
    EXPECT_EQ(tbl.LookupColor("c512", r, g, b), -1);
}

TEST(CColorTblTest, LoadReplacesTableAndReportsMissingFile)
{
    qxtest::CTempDir dir;
    std::filesystem::path file = dir.Path() / "color.dat";
    std::string text = "teal,0,128,128\r\n";
    ASSERT_TRUE(qxtest::WriteFileBytes(file, std::vector<uint8_t>(text.begin(), text.end())));
    CColorTbl tbl;
    EXPECT_EQ(tbl.LoadColorTable(file.u16string()), 0);
    int r, g, b;
    EXPECT_EQ(tbl.LookupColor("teal", r, g, b), 0);
    // A failed load also empties the table; teal does not survive it.
    EXPECT_EQ(tbl.LoadColorTable((dir.Path() / "missing.dat").u16string()), -1);
    EXPECT_EQ(tbl.GetCount(), 0);
    EXPECT_EQ(tbl.LookupColor("teal", r, g, b), -1);
}

}  // namespace
