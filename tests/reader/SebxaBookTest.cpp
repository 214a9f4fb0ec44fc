// SebxaBookTest.cpp -- an S-EBXA book (an index file and its compressed
// data files, written by the block reader's test writers) read as a
// catalog and opened as a book.
#include <cstring>

#include "reader/CCatalog.h"
#include "reader/CEBReader.h"
#include "storage/ZioWriters.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

Page FilledPage(uint8_t b)
{
    // A page is 2048 bytes, all with the same value, so any byte read back tells which page it
    // came from.
    return Page(2048, b);
}

std::filesystem::path WriteBook(const std::filesystem::path& folder, const std::string& indexName)
{
    SebxaComponent text;
    text.name = "HONMON.DAT";
    text.indexId = 0x00;
    // The pages of the components follow on from each other: the text covers pages 2 and 3, the
    // index starts at 4.
    text.firstPage = 2;
    text.pages = {FilledPage(0x21), FilledPage(0x22)};
    SebxaComponent index;
    index.name = "INDEX.DAT";
    index.indexId = 0x91;
    index.firstPage = 4;
    index.pages = {FilledPage(0x91)};
    // The first byte is the area's validity and the other three are its style, as the checks on
    // area 0x91 show.
    index.listing = {2, 0x41, 0x55, 0x40};
    return WriteSebxa(folder, indexName, {text, index});
}

}  // namespace

TEST(SebxaBook, OpensAsTextFile)
{
    CTempDir dir;
    std::filesystem::path idx = WriteBook(dir.Path(), "KOJIEN.IDX");
    CEBReader r;
    ASSERT_EQ(r.OpenBook(idx.u16string(), 1, 1), 1);
    // The format is reported as EPWING, so IsSebxa is what tells such a book apart.
    EXPECT_EQ(r.GetType(), kDictTypeEPWING);
    EXPECT_EQ(r.IsSebxa(), 1);
    ASSERT_EQ(r.Areas().GetCount(), 2);
    EXPECT_EQ(r.Areas().GetArea(0)->id, 0x00u);
    EXPECT_EQ(r.Areas().GetArea(0)->pageCount, 2u);
    const AREA_INFO* a = r.FindAreaById(0x91);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->validity, 2);
    EXPECT_EQ(a->style[0], 0x41);
    // Page 3 is the second page of the text component, so the cursor has to subtract the first
    // page 2 and decompress the page filled with 0x22. A read of 0x21 would mean the page number
    // was off by one.
    ASSERT_EQ(r.Cursor().SetPage(3), 1);
    EXPECT_EQ(r.Cursor().ReadByte(), 0x22);
    // The lookup goes by page range: 3 lies within 2 to 3 and therefore belongs to the text area,
    // before the index at page 4.
    EXPECT_EQ(r.FindArea(3, 0), r.Areas().GetArea(0));
}

TEST(SebxaBook, LowerCaseIndexFileName)
{
    CTempDir dir;
    std::filesystem::path idx = WriteBook(dir.Path(), "kojien.idx");
    CEBReader r;
    // The file was written in lower case and is asked for in upper case, so on a file system that
    // tells case apart the open works only if the real name is searched for.
    ASSERT_EQ(r.OpenBook((dir.Path() / "KOJIEN.IDX").u16string(), 1, 1), 1);
    EXPECT_EQ(r.IsSebxa(), 1);
    CCatalog cat;
    ASSERT_EQ(cat.ReadSsedInfo((dir.Path() / "KOJIEN.IDX").u16string()), 1);
    // Directory name and path take the spelling found on disk, not the one that was asked for.
    EXPECT_STREQ(cat.GetDirName(0), "kojien");
    EXPECT_EQ(cat.GetCatalogPath(), idx.u16string());
}

TEST(SebxaBook, MissingDataFileLeavesItsAreaOut)
{
    CTempDir dir;
    SebxaComponent text;
    text.name = "HONMON.DAT";
    text.firstPage = 2;
    text.pages = {FilledPage(1)};
    // Copying the text component keeps its page, and the fields that differ are set below. It
    // starts at page 3, right after the single text page 2.
    SebxaComponent gone = text;
    gone.name = "GONE.DAT";
    gone.indexId = 0x91;
    gone.firstPage = 3;
    // The index file still lists the component, but no data file is written for it.
    gone.bWriteData = false;
    std::filesystem::path idx = WriteSebxa(dir.Path(), "A.IDX", {text, gone});
    CEBReader r;
    // One missing data file must not make the whole book fail to open; its area is simply not
    // entered in the list.
    ASSERT_EQ(r.OpenBook(idx.u16string(), 1, 1), 1);
    EXPECT_EQ(r.Areas().GetCount(), 1);
    EXPECT_EQ(r.FindAreaById(0x91), nullptr);
}
