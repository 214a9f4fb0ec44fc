// CBookViewTest.cpp -- the view of an open book that the reader's parts
// borrow: it follows the state it refers to, applies the rule that a
// dictionary of another format has one area holding every address, and is
// enough to build a part (the index search and its decoder) without a reader.
#include "reader/CBookView.h"

#include <gtest/gtest.h>

#include "reader/CEBDecoder.h"
#include "reader/CEBIndexSearch.h"
#include "reader/FormatTable.h"

namespace {

struct ViewFixture {
    CBlockCursor cursor;
    CAreaList areas;
    CBookFile bookFile;
    BOOK_STATE state;
    CBookView view{cursor, areas, bookFile, state};

    ViewFixture()
    {
        static const uint8_t kStyle[3] = {0, 0, 0};
        areas.Add(0x00, 10, 5, "", 0, kStyle, 0);
        areas.Add(0x90, 20, 3, "", 0, kStyle, 0);
    }
};

TEST(CBookViewTest, FollowsTheStateItRefersTo)
{
    ViewFixture f;
    EXPECT_EQ(f.view.GetType(), kDictTypeData);
    EXPECT_EQ(f.view.IsOpened(), 0);
    f.state.nType = kDictTypeEPWING;
    f.state.bOpened = 1;
    f.state.bEBG = 1;
    f.state.wideFont.count = 7;
    EXPECT_EQ(f.view.GetType(), kDictTypeEPWING);
    EXPECT_EQ(f.view.IsOpened(), 1);
    EXPECT_EQ(f.view.IsEBG(), 1);
    EXPECT_EQ(f.view.GetFont(1).count, 7);
    EXPECT_EQ(f.view.GetFont(2).count, 0) << "no third font";
}

TEST(CBookViewTest, AreasOfBooksAndOfOtherFormats)
{
    ViewFixture f;
    f.state.nType = kDictTypeEPWING;
    ASSERT_NE(f.view.FindAreaById(0x90), nullptr);
    EXPECT_EQ(f.view.FindAreaById(0x90)->firstPage, 20u);
    ASSERT_NE(f.view.FindArea(21, 0), nullptr);
    EXPECT_EQ(f.view.FindArea(21, 0)->id, 0x90u);

    f.state.nType = kDictTypeStarDict;
    EXPECT_EQ(f.view.FindAreaById(0x90), nullptr) << "another format has no index areas";
    EXPECT_EQ(f.view.FindArea(21, 0), nullptr) << "nor any other: its addresses are its own";
}

TEST(CBookViewTest, APartBuiltOnAViewAlone)
{
    ViewFixture f;
    CEBDecoder decoder(&f.view);
    CEBIndexSearch index(&f.view, &decoder);
    // Nothing is open: the index search offers nothing and finds nothing.
    EXPECT_EQ(index.HaveWordSearch(), 0);
    EXPECT_EQ(index.WordSearch("ABC", 0, 0, 0), 0);
    f.state.nType = kDictTypeEB;
    f.state.bOpened = 1;
    EXPECT_EQ(index.HaveWordSearch(), 1) << "the word index area 0x90 is seen through the view";
}

}  // namespace
