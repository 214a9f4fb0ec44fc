// Tests of pictures and colour samples read from a book file: monochrome
// pictures as BMP images, data blocks and JPEG streams, the JPEG size limit,
// colour sample codes in EBCDIC.
#include "reader/CEBMedia.h"

#include <cstring>
#include <string>

#include "reader/CAreaList.h"
#include "reader/CEBReader.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

constexpr size_t kPage = 2048;

// A plain data file (like DATA/HONMONG) opened into a reader.
struct DataFile
{
    CTempDir dir;
    CEBReader reader;
    explicit DataFile(const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path path = dir.Path() / "HONMONG";
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        EXPECT_EQ(reader.OpenBook(path.u16string(), 1, 0), 1);
    }
};

// bytes placed at (page, offset) of a file of nPages zero pages.
std::vector<uint8_t> FileWith(size_t nPages, uint32_t page, size_t offset, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> f(nPages * kPage, 0);
    const size_t pos = (page - 1) * kPage + offset;
    if (f.size() < pos + bytes.size())
        f.resize((pos + bytes.size() + kPage - 1) / kPage * kPage, 0);
    std::copy(bytes.begin(), bytes.end(), f.begin() + long(pos));
    return f;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A JPEG stream of exactly nSize bytes: SOI, an APP0 segment whose bytes
// hold FF D9 (copied whole, so it does not end the stream), SOS, scan data
// with a stuffed FF 00, EOI.
std::vector<uint8_t> Jpeg(size_t nSize)
{
    std::vector<uint8_t> head = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x08, 'J', 'F', 0xFF, 0xD9, 'I', 'F',
                                 0xFF, 0xDA, 0x00, 0x03, 0x01, 0xFF, 0x00};
    std::vector<uint8_t> out = head;
    while (out.size() < nSize - 2)
        out.push_back(uint8_t(0x11 + out.size() % 0xEE));
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

}  // namespace

TEST(CEBMedia, ReadRawCrossesPages)
{
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    DataFile f(FileWith(3, 1, kPage - 3, bytes));
    CEBMedia media(&f.reader.Cursor());
    uint8_t buf[6] = {};
    ASSERT_EQ(media.ReadRaw(buf, sizeof buf, 1, int(kPage - 3)), 1);
    EXPECT_EQ(std::memcmp(buf, bytes.data(), 6), 0);
    EXPECT_EQ(media.ReadRaw(buf, sizeof buf, 3, int(kPage - 3)), 0);   // past the end
    EXPECT_EQ(media.ReadRaw(buf, sizeof buf, 0, 0), 0);
    EXPECT_EQ(media.ReadRaw(buf, sizeof buf, 1, 2048), 0);
}

TEST(CEBMedia, MonoPictureAsBmp)
{
    // 12 x 3 dots stored as 2 bytes a row at page 2, offset 100.
    std::vector<uint8_t> rows = {0x80, 0x10, 0x00, 0x00, 0xFF, 0xF0};
    DataFile f(FileWith(3, 2, 100, rows));
    CEBMedia media(&f.reader.Cursor());
    std::vector<uint8_t> bmp = media.GetMonoPicture(2, 100, 12, 3);
    ASSERT_EQ(bmp.size(), 62u + 3 * 4);
    // Rows bottom-up: the last stored row first.
    EXPECT_EQ(bmp[62], 0xFF);
    EXPECT_EQ(bmp[63], 0xF0);
    EXPECT_EQ(bmp[66], 0x00);
    EXPECT_EQ(bmp[70], 0x80);
    EXPECT_EQ(bmp[71], 0x10);
    EXPECT_TRUE(media.GetMonoPicture(2, 100, 0, 3).empty());
    EXPECT_TRUE(media.GetMonoPicture(2, 100, 9000, 3).empty());
    EXPECT_TRUE(media.GetMonoPicture(3, 0, 16, 2000).empty());   // runs past the end
}

TEST(CEBMedia, ColorPictures)
{
    const std::vector<uint8_t> kLe5 = {'d', 'a', 't', 'a', 5, 0, 0, 0, 'B', 'M', 1, 2, 3, 9};
    const std::vector<uint8_t> kBe1 = {'d', 'a', 't', 'a', 0, 0, 0, 1, 0x89, 'P'};
    const std::vector<uint8_t> kZero = {'d', 'a', 't', 'a', 0, 0, 0, 0, 1};
    const std::vector<uint8_t> kShortSegment = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9};
    const std::vector<uint8_t> kOther = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> stored;
        size_t nOffset;
        std::vector<uint8_t> want;   // empty: no picture
    };
    const std::vector<uint8_t> jpegSmall = Jpeg(5000);
    const std::vector<uint8_t> jpegUnder = Jpeg(CEBMedia::kMaxJpeg - 1);
    const std::vector<uint8_t> jpegExact = Jpeg(CEBMedia::kMaxJpeg);
    std::vector<uint8_t> jpegUnended(jpegSmall.begin(), jpegSmall.end() - 2);
    const Case kCases[] = {
        {"data block, little-endian length", kLe5, 0, {'B', 'M', 1, 2, 3}},
        {"length 0x01000000 read big-endian as 1", kBe1, 0, {0x89}},
        {"data block across a page end", kLe5, kPage - 4, {'B', 'M', 1, 2, 3}},
        {"data block of length 0", kZero, 0, {}},
        {"JPEG stream copied to its end marker", Concat({jpegSmall, {0xAA, 0xBB}}), 300, jpegSmall},
        {"JPEG stream of 1 MiB - 1 bytes", jpegUnder, 0, jpegUnder},
        {"JPEG stream of exactly 1 MiB is refused", jpegExact, 0, {}},
        {"JPEG stream without an end", jpegUnended, 0, {}},
        {"JPEG segment length below 2", kShortSegment, 0, {}},
        {"neither data block nor JPEG", kOther, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        DataFile f(FileWith(2, 2, c.nOffset, c.stored));
        CEBMedia media(&f.reader.Cursor());
        std::vector<uint8_t> got = media.GetColorPicture(2, int(c.nOffset));
        EXPECT_EQ(got.size(), c.want.size());
        EXPECT_TRUE(got == c.want);
    }
}

TEST(CEBMedia, ColorSamples)
{
    std::vector<uint8_t> page2 = {0xC4, 0xC9, 0xC3, 0x40, 0xF1, 0x00};
    page2.resize(20, 0);
    page2.insert(page2.end(), {0x30, 0x21, 0x24, 0x22, 0x00, 0x00});
    std::vector<uint8_t> page3 = {0x81, 0xA9, 0x4B, 0x6D, 0x01, 0xFF, 0xE0, 0x7F, 0xC0, 0xD0, 0xA1,
                                  0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x79, 0x6F, 0x6E, 0x6C};
    std::vector<uint8_t> file = FileWith(3, 2, 0, page2);
    std::copy(page3.begin(), page3.end(), file.begin() + 2 * long(kPage));
    DataFile f(file);
    CEBMedia media(&f.reader.Cursor());
    AREA_INFO area;
    area.id = 0xE0;
    area.firstPage = 2;
    area.pageCount = 2;
    char code[21];
    char text[7];
    ASSERT_EQ(media.GetColorSample(&area, 1, code, sizeof code, text, 6), 1);
    EXPECT_STREQ(code, "DIC 1");
    EXPECT_STREQ(text, "\x88\x9f\x82\xa0");   // the JIS text as Shift_JIS
    ASSERT_EQ(media.GetColorSample(&area, 2, code, sizeof code, text, 0), 1);
    EXPECT_STREQ(code, "az._..\\\"{}~:#@'=`?>%");
    EXPECT_EQ(media.GetColorSample(nullptr, 1, code, sizeof code, text, 6), 0);
    EXPECT_EQ(media.GetColorSample(&area, 3, code, sizeof code, text, 6), 0);
    EXPECT_EQ(media.GetColorSample(&area, 0, code, sizeof code, text, 6), 0);
}
