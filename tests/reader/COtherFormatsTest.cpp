// COtherFormatsTest.cpp -- the seam to the formats that are not books: which
// types it serves, and that with no dictionary open (or one that does not
// open) every operation answers its failure value and leaves any buffer it
// is given terminated; options given before a dictionary opens, or between
// two dictionaries, reach the part of the one opened.
#include "reader/COtherFormats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "reader/CCatalog.h"
#include "reader/CEBReader.h"
#include "support/Fixtures.h"
#include "support/MDictBuilder.h"

namespace {

TEST(COtherFormatsTest, ServesTheOtherFormatsOnly)
{
    struct Case {
        const char* szName;
        int nType;
        int bServed;
    };
    static const Case kCases[] = {
        {"EB", kDictTypeEB, 0},           {"EPWING", kDictTypeEPWING, 0},
        {"gaiji font", kDictTypeGaiji, 0}, {"data file", kDictTypeData, 0},
        {"PDIC", kDictTypePDIC, 1},        {"user", kDictTypeUser, 1},
        {"StarDict", kDictTypeStarDict, 1}, {"MDict", kDictTypeMDict, 1},
        {"dictd", kDictTypeDictd, 1},      {"unknown", 9, 0},
        {"negative", -1, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(COtherFormats::Serves(c.nType), c.bServed) << c.szName;
}

TEST(COtherFormatsTest, NothingOpenAnswersFailureValues)
{
    COtherFormats formats;
    CItemList list;
    EXPECT_EQ(formats.IsOpen(), 0);
    // With nothing open the type reads as kDictTypeData, one of the types Serves refuses, so it
    // cannot be mistaken for an open format.
    EXPECT_EQ(formats.GetType(), kDictTypeData);
    EXPECT_EQ(formats.WordSearch(u"word", kSearchForward, 10), 0);
    // A null query and, below, a null list must be tolerated while nothing is open, giving 0 like
    // valid arguments.
    EXPECT_EQ(formats.WordSearch(nullptr, kSearchForward, 10), 0);
    EXPECT_EQ(formats.FullTextSearch(u"word", nullptr, nullptr, 0), 0);
    EXPECT_EQ(formats.IsTruncated(), 0);
    EXPECT_EQ(formats.DeliverHits(&list), 0);
    EXPECT_EQ(formats.DeliverHits(nullptr), 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(formats.HaveSearchMethod(kSearchForward), 0);

    char16_t buf[8] = {u'x', u'x', u'x'};
    EXPECT_EQ(formats.GetHitText(list, 0, buf, 8, 1, 1), 0);
    EXPECT_EQ(buf[0], u'\0');
    // The previous call left a NUL in the first element. Without setting it back to 'x', the next
    // check would pass even if the call wrote nothing.
    buf[0] = u'x';
    EXPECT_EQ(formats.GetTextAt(1, 0, buf, 8), 0);
    EXPECT_EQ(buf[0], u'\0');
    buf[0] = u'x';
    EXPECT_EQ(formats.GetTitle(list, 0, buf, 8), 0);
    EXPECT_EQ(buf[0], u'\0');
    buf[0] = u'x';
    EXPECT_EQ(formats.GetInformation(buf, 8), 0);
    EXPECT_EQ(buf[0], u'\0');
    buf[0] = u'x';
    EXPECT_EQ(formats.GetCopyright(buf, 8), 0);
    EXPECT_EQ(buf[0], u'\0');
    buf[0] = u'x';
    EXPECT_EQ(formats.GetMenu(buf, 8), 0);
    EXPECT_EQ(buf[0], u'\0');
    buf[0] = u'x';
    // A capacity of 0 leaves no room even for the terminator, so the 'x' must survive.
    EXPECT_EQ(formats.GetCopyright(buf, 0), 0) << "no room: nothing written";
    EXPECT_EQ(buf[0], u'x');
    // A null buffer is refused although the stated capacity is 8.
    EXPECT_EQ(formats.GetTitle(list, 0, nullptr, 8), 0);
}

TEST(COtherFormatsTest, AFileThatDoesNotOpenLeavesNothingOpen)
{
    // kDictTypeEB is in the list although it is not served, so a refused type and an unopenable
    // file must end in the same state.
    for (int nType : {kDictTypePDIC, kDictTypeUser, kDictTypeStarDict, kDictTypeMDict, kDictTypeEB}) {
        SCOPED_TRACE(nType);
        COtherFormats formats;
        EXPECT_EQ(formats.Open(nType, std::filesystem::path("/nonexistent/dictionary")), 0);
        EXPECT_EQ(formats.IsOpen(), 0);

        CEBReader reader;
        // The same failure is followed through the reader: neither the reader nor the formats
        // object it holds may count as open afterwards.
        EXPECT_EQ(reader.OpenFormat(nType, u"/nonexistent/dictionary"), 0);
        EXPECT_EQ(reader.IsOpened(), 0);
        EXPECT_EQ(reader.Formats().IsOpen(), 0);

        CCatalog catalog;
        EXPECT_EQ(catalog.ReadOtherFormat(nType, u"/nonexistent/dictionary"), 0);
        EXPECT_EQ(catalog.GetCount(), 0);
        // An empty catalog answers null for index 0, so a caller must check the count or the
        // pointer before using a subbook.
        EXPECT_EQ(catalog.GetSubbook(0), nullptr);
    }
}

// The part of a format is made when its dictionary opens: a resource folder
// given before (or for the dictionary before) must still reach it.
TEST(COtherFormatsTest, OptionsGivenBeforeOpenReachThePart)
{
    qxtest::CTempDir dir;
    const std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', 7};
    const std::filesystem::path mdx = dir.Path() / "pics.mdx";
    qxtest::WriteFileBytes(mdx, qxtest::BuildMDict({{"pic", "<img src=\"a.png\"/>"}}, qxtest::MDictBuildOptions()));
    qxtest::MDictBuildOptions mdd;
    mdd.bMdd = true;
    qxtest::WriteFileBytes(dir.Path() / "pics.mdd",
                           qxtest::BuildMDict({{"\\a.png", std::string(picture.begin(), picture.end())}}, mdd));
    const std::filesystem::path folder = dir.Path() / "files" / "003";

    COtherFormats formats;
    formats.SetResourceFolder(folder);
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound);
        std::filesystem::remove_all(folder);
        ASSERT_EQ(formats.Open(kDictTypeMDict, mdx), 1) << "opening again makes a new part";
        ASSERT_EQ(formats.WordSearch(u"pic", kSearchExact, 10), 1);
        CItemList list;
        ASSERT_EQ(formats.DeliverHits(&list), 1);
        // A sink that takes every unit: the entry is read, its resources written.
        ENTRY_SINK sink;
        sink.pfnPutCut = [](void*, std::span<const ENTRY_PIECE>) { return 1; };
        ASSERT_GT(formats.GetHitEntries(list, 0, sink, 4096, 1, 0), 0);
        EXPECT_EQ(qxtest::ReadFileBytes(folder / "a.png"), picture);
    }
    formats.Close();
    EXPECT_EQ(formats.IsOpen(), 0);
}

}  // namespace
