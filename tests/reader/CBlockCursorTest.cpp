// CBlockCursorTest.cpp -- the block cursor of a reader over built files:
// page and offset moves, big-endian and packed-decimal reads, page
// crossings and reads past the end of a file.
#include "reader/CBlockCursor.h"

#include <cstring>
#include <vector>

#include "reader/CEBReader.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

// Three pages; page p begins with the bytes p, 0x11 * p and ends with 0xE0 + p.
std::vector<uint8_t> ThreePages()
{
    std::vector<uint8_t> v(3 * 2048, 0);
    for (int p = 1; p <= 3; ++p) {
        v[size_t(p - 1) * 2048] = uint8_t(p);
        v[size_t(p - 1) * 2048 + 1] = uint8_t(0x11 * p);
        v[size_t(p) * 2048 - 1] = uint8_t(0xE0 + p);
    }
    // Packed decimal at page 1, offset 16.
    const uint8_t kBcd[] = {0x12, 0x34, 0x1A, 0x00, 0x77, 0x00, 0x00, 0x20, 0x48, 0x99, 0x99};
    std::memcpy(v.data() + 16, kBcd, sizeof(kBcd));
    return v;
}

class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(m_dir.Path() / "HONMONG", ThreePages()));
        ASSERT_EQ(m_reader.OpenBook((m_dir.Path() / "HONMONG").u16string(), 1, 0), 1);
    }
    CTempDir m_dir;
    CEBReader m_reader;
};

}  // namespace

TEST_F(CursorTest, SetOffset)
{
    struct Case
    {
        const char* szName;
        int nOffset;
        int nResult;
        uint8_t nNextByte;
        uint32_t nPageAfterRead;
    };
    const Case kCases[] = {
        {"offset 0 refused, reads from the block start", 0, 0, 2, 2},
        {"offset 1", 1, 1, 0x22, 2},
        {"offset 2047 is the last byte", 2047, 1, 0xE2, 2},
        {"offset 2048 is the block end: the next read loads page 3", 2048, 1, 3, 3},
        {"offset 2049 refused", 2049, 0, 2, 2},
        {"negative offset refused", -1, 0, 2, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        ASSERT_EQ(m_reader.Cursor().SetPage(2), 1);
        EXPECT_EQ(m_reader.Cursor().SetOffset(c.nOffset), c.nResult);
        EXPECT_EQ(m_reader.Cursor().GetOffset(), c.nResult ? c.nOffset : 0);
        EXPECT_EQ(m_reader.Cursor().ReadByte(), c.nNextByte);
        EXPECT_EQ(m_reader.Cursor().GetPage(), c.nPageAfterRead);
    }
}

TEST_F(CursorTest, ReadBcd)
{
    struct Case
    {
        const char* szName;
        int nOffset;
        int nBytes;
        int64_t nValue;
        uint8_t nNextByte;
    };
    const Case kCases[] = {
        {"two bytes 12 34", 16, 2, 1234, 0x1A},
        {"digit above 9 gives -1 and consumes both bytes", 18, 2, -1, 0x77},
        {"one byte", 20, 1, 77, 0x00},
        {"four bytes of a page number", 21, 4, 2048, 0x99},
        {"leading zeros", 21, 2, 0, 0x20},
        {"zero bytes read nothing", 16, 0, 0, 0x12},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        ASSERT_EQ(m_reader.Cursor().SetPage(1), 1);
        ASSERT_EQ(m_reader.Cursor().SetOffset(c.nOffset), 1);
        EXPECT_EQ(m_reader.Cursor().ReadBcd(c.nBytes), c.nValue);
        EXPECT_EQ(m_reader.Cursor().ReadByte(), c.nNextByte);
    }
}

TEST_F(CursorTest, WordsAndLongsCrossPages)
{
    ASSERT_EQ(m_reader.Cursor().SetPage(1), 1);
    ASSERT_EQ(m_reader.Cursor().SetOffset(2047), 1);
    EXPECT_EQ(m_reader.Cursor().ReadWord(), 0xE102);      // last byte of page 1, first of page 2
    EXPECT_EQ(m_reader.Cursor().GetPage(), 2u);
    ASSERT_EQ(m_reader.Cursor().SetOffset(2046), 1);
    EXPECT_EQ(m_reader.Cursor().ReadLong(), 0x00E20333u);
    uint8_t buf[4100];
    ASSERT_EQ(m_reader.Cursor().SetPage(1), 1);
    EXPECT_EQ(m_reader.Cursor().ReadBytes(buf, int(sizeof(buf))), int(sizeof(buf)));
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[2047], 0xE1);
    EXPECT_EQ(buf[2048], 2);
    EXPECT_EQ(buf[4096], 3);
    EXPECT_EQ(m_reader.Cursor().GetPage(), 3u);
    EXPECT_EQ(m_reader.Cursor().GetOffset(), 4100 - 4096);
    EXPECT_EQ(m_reader.Cursor().ReadBytes(nullptr, 4), 0);
    EXPECT_EQ(m_reader.Cursor().ReadBytes(buf, -1), 0);
}

TEST_F(CursorTest, SetPage)
{
    EXPECT_EQ(m_reader.Cursor().SetPage(-1), 0);
    ASSERT_EQ(m_reader.Cursor().SetPage(3), 1);
    ASSERT_EQ(m_reader.Cursor().SetOffset(100), 1);
    // The page already current moves back to its start.
    ASSERT_EQ(m_reader.Cursor().SetPage(3), 1);
    EXPECT_EQ(m_reader.Cursor().GetOffset(), 0);
    EXPECT_EQ(m_reader.Cursor().ReadByte(), 3);
    // A data file's page that does not exist fails and reads as zeros.
    EXPECT_EQ(m_reader.Cursor().SetPage(4), 0);
    EXPECT_EQ(m_reader.Cursor().GetPage(), 4u);
    EXPECT_EQ(m_reader.Cursor().ReadByte(), 0);
    EXPECT_EQ(m_reader.Cursor().SetPage(0), 0);
}

TEST_F(CursorTest, ReadingPastTheEndGivesZeros)
{
    ASSERT_EQ(m_reader.Cursor().SetPage(3), 1);
    ASSERT_EQ(m_reader.Cursor().SetOffset(2047), 1);
    EXPECT_EQ(m_reader.Cursor().ReadByte(), 0xE3);
    EXPECT_EQ(m_reader.Cursor().ReadByte(), 0);           // page 4 does not exist
    EXPECT_EQ(m_reader.Cursor().GetPage(), 4u);           // but the page number moved on
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(m_reader.Cursor().ReadByte(), 0);
    EXPECT_EQ(m_reader.Cursor().GetPage(), 5u);
    // Back on a real page the reads are right again.
    ASSERT_EQ(m_reader.Cursor().SetPage(2), 1);
    EXPECT_EQ(m_reader.Cursor().ReadByte(), 2);
}

TEST(CBlockCursor, TextFilePagesPastTheEndAreZeros)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "A").Text().AddArea(0x00, {0xAB});
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook((dir.Path() / "A/DATA/HONMON").u16string(), 1, 0), 1);
    EXPECT_EQ(r.Cursor().GetPage(), 0u);
    // The text file's block reader gives zeros instead of failing.
    EXPECT_EQ(r.Cursor().SetPage(50), 1);
    EXPECT_EQ(r.Cursor().ReadLong(), 0u);
    ASSERT_EQ(r.Cursor().SetPage(2), 1);
    EXPECT_EQ(r.Cursor().ReadByte(), 0xAB);
}

TEST(CBlockCursor, NoSource)
{
    CBlockCursor c;
    EXPECT_EQ(c.SetPage(1), 0);
    EXPECT_EQ(c.ReadByte(), 0);
    EXPECT_EQ(c.ReadWord(), 0);
    c.SetNoRead();
    EXPECT_EQ(c.SetPage(7), 1);
    EXPECT_EQ(c.GetPage(), 7u);
    EXPECT_EQ(c.ReadByte(), 0);
}
