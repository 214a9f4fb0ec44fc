// Tests of gaiji glyphs: every font size from font files, EB font areas,
// the half-page layout, the 16-dot glyph cache, refused requests, and the
// BMP images made of glyphs, checked dot for dot.
#include "reader/CEBGlyphs.h"

#include <cstring>
#include <string>

#include "reader/CEBReader.h"
#include "reader/BookLayout.h"
#include "reader/MonoBmp.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

std::u16string U16(const std::filesystem::path& p) { return p.u16string(); }

uint32_t Get32(const std::vector<uint8_t>& b, size_t n)
{
    return uint32_t(b[n]) | (uint32_t(b[n + 1]) << 8) | (uint32_t(b[n + 2]) << 16) | (uint32_t(b[n + 3]) << 24);
}

// The dot at (x, y), y counted from the top, of a 1-bit BMP file image as
// the BMP format defines it: rows bottom-up, padded to 4 bytes; dark is
// colour 1, which must be black.
bool BmpDot(const std::vector<uint8_t>& bmp, int x, int y)
{
    const int nWidth = int(Get32(bmp, 18));
    const int nHeight = int(Get32(bmp, 22));
    const size_t nRow = size_t((nWidth + 31) / 32 * 4);
    const size_t nPos = Get32(bmp, 10) + size_t(nHeight - 1 - y) * nRow + size_t(x / 8);
    return (bmp[nPos] >> (7 - x % 8)) & 1;
}

// The code of glyph i of a font starting at 0xA121.
uint16_t CodeOf(int i) { return uint16_t(((0xA1 + i / 94) << 8) | (0x21 + i % 94)); }

struct FontFile
{
    CTempDir dir;
    CEBReader reader;
};

void OpenFont(FontFile& f, uint8_t w, uint8_t h, uint16_t count)
{
    const std::filesystem::path path = f.dir.Path() / "GAIJI";
    ASSERT_TRUE(WriteFileBytes(path, MakeTestFont(w, h, 0xA121, count)));
    ASSERT_EQ(f.reader.OpenFontFile(U16(path)), 1);
}

}  // namespace

// Every size of font file: glyphs at the start and end of halves and pages
// come out dot for dot, through the BMP image too.
TEST(CEBGlyphs, EveryFontSizeDotForDot)
{
    for (const auto& size : kFontSizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        FontFile f;
        const uint16_t nCount = 200;
        OpenFont(f, uint8_t(w), uint8_t(h), nCount);
        CEBGlyphs glyphs;
        const int nSize = CEBGlyphs::GlyphBytes(w, h);
        const int nPerHalf = 1024 / nSize;
        for (int i : {0, nPerHalf - 1, nPerHalf, 2 * nPerHalf, 2 * nPerHalf + 1, int(nCount) - 1}) {
            SCOPED_TRACE(i);
            uint8_t bits[CEBGlyphs::kMaxGlyphBytes] = {};
            int ow = 0, oh = 0;
            ASSERT_EQ(glyphs.GetGlyph(f.reader.Cursor(), f.reader.GetFont(0), f.reader.GetFont(1), 1, w, h,
                                      CodeOf(i), &ow, &oh, bits),
                      1);
            EXPECT_EQ(ow, w);
            EXPECT_EQ(oh, h);
            std::vector<uint8_t> want = MakeTestGlyph(uint8_t(w), uint8_t(h), uint32_t(i));
            ASSERT_EQ(want.size(), size_t(nSize));
            EXPECT_EQ(std::memcmp(bits, want.data(), want.size()), 0);
            std::vector<uint8_t> bmp = MakeMonoBmp(ow, oh, bits);
            ASSERT_FALSE(bmp.empty());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(BmpDot(bmp, x, y), TestGlyphDot(uint32_t(i), x, y)) << x << "," << y;
        }
    }
}

TEST(CEBGlyphs, TwelveDotsWideTakeTwoBytesARow)
{
    EXPECT_EQ(CEBGlyphs::GlyphBytes(12, 24), 48);
    EXPECT_EQ(CEBGlyphs::GlyphBytes(8, 16), 16);
    EXPECT_EQ(CEBGlyphs::GlyphBytes(48, 48), 288);
    EXPECT_EQ(CEBGlyphs::GlyphBytes(255, 255), 0);
    EXPECT_EQ(CEBGlyphs::GlyphBytes(0, 16), 0);
}

// An EB book: the wide font in area 0xF1, the narrow one in 0xF2; a 16 x 16
// font holds 32 glyphs a half page, so glyph 32 is at offset 1024 of the
// first glyph page and glyph 64 at the start of the next.
TEST(CEBGlyphs, EBFontAreas)
{
    CBookBuilder book(CBookBuilder::kEB);
    CTextFileBuilder& t = book.AddSubbook("A", "A").Text();
    t.AddArea(0x00, {1});
    const uint32_t nWide = t.AddArea(0xF1, MakeTestFont(16, 16, 0xA121, 100));
    t.AddArea(0xF2, MakeTestFont(8, 16, 0xA121, 100));
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "A/START"), 1, 0), 1);
    struct Case
    {
        const char* szName;
        int w, h, nGlyph;
        int nWidth;
        uint32_t nPage;   // 0: not checked
        int nOffset;
    };
    const Case kCases[] = {
        {"narrow 8 x 16", 8, 16, 5, 8, 0, 0},
        {"wide glyph 31, end of the first half", 16, 16, 31, 16, nWide + 1, 1024},
        {"wide glyph 32, second half", 16, 16, 32, 16, nWide + 1, 1024 + 32},
        {"wide glyph 64, next page", 16, 16, 64, 16, nWide + 2, 32},
        {"a 24 x 24 request takes the wide font", 24, 24, 3, 16, 0, 0},
        {"a 12 x 24 request takes the narrow font", 12, 24, 3, 8, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CEBGlyphs glyphs;
        uint8_t bits[CEBGlyphs::kMaxGlyphBytes] = {};
        int ow = 0, oh = 0;
        ASSERT_EQ(glyphs.GetGlyph(r.Cursor(), r.GetFont(0), r.GetFont(1), 0, c.w, c.h, CodeOf(c.nGlyph), &ow, &oh,
                                  bits),
                  1);
        EXPECT_EQ(ow, c.nWidth);
        EXPECT_EQ(oh, 16);
        std::vector<uint8_t> want = MakeTestGlyph(uint8_t(c.nWidth), 16, uint32_t(c.nGlyph));
        EXPECT_EQ(std::memcmp(bits, want.data(), want.size()), 0);
        if (c.nPage) {
            // The cursor stands right after the glyph it read.
            EXPECT_EQ(r.Cursor().GetPage(), c.nPage);
            EXPECT_EQ(r.Cursor().GetOffset(), c.nOffset);
        }
    }
}

TEST(CEBGlyphs, RefusedRequests)
{
    FontFile f;
    OpenFont(f, 8, 16, 10);
    struct Case
    {
        const char* szName;
        int w, h;
        uint16_t code;
    };
    const Case kCases[] = {
        {"7 x 16", 7, 16, 0xA121},
        {"16 x 50", 16, 50, 0xA121},
        {"8 x 15", 8, 15, 0xA121},
        {"49 x 48", 49, 48, 0xA121},
        {"code below the font", 8, 16, 0xA120},
        {"code above the font", 8, 16, 0xA12B},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CEBGlyphs glyphs;
        uint8_t bits[CEBGlyphs::kMaxGlyphBytes] = {};
        int ow = -1, oh = -1;
        EXPECT_EQ(glyphs.GetGlyph(f.reader.Cursor(), f.reader.GetFont(0), f.reader.GetFont(1), 1, c.w, c.h, c.code,
                                  &ow, &oh, bits),
                  0);
        EXPECT_EQ(ow, -1);
    }
}

// A damaged font header naming 255 x 255 dots would overrun the caller's
// 288-byte buffer: no glyph.
TEST(CEBGlyphs, OversizedFontHeaderGivesNoGlyph)
{
    CTempDir dir;
    std::vector<uint8_t> font = MakeFontData(8, 16, 0xA121, 10, {});
    font[BookLayout::kFontWidth] = 255;
    font[BookLayout::kFontHeight] = 255;
    font.resize(64 * 2048, 0x55);
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "GAIJI", font));
    CEBReader r;
    ASSERT_EQ(r.OpenFontFile(U16(dir.Path() / "GAIJI")), 1);
    CEBGlyphs glyphs;
    uint8_t bits[CEBGlyphs::kMaxGlyphBytes];
    int ow = 0, oh = 0;
    EXPECT_EQ(glyphs.GetGlyph(r.Cursor(), r.GetFont(0), r.GetFont(1), 1, 16, 48, 0xA121, &ow, &oh, bits), 0);
}

// The 257th distinct 16-dot glyph pushes the first one out of the cache: a
// cached glyph does not move the cursor, an evicted one is read again.
TEST(CEBGlyphs, CacheHoldsTheLast256)
{
    FontFile f;
    OpenFont(f, 8, 16, 300);
    CEBGlyphs glyphs;
    uint8_t bits[CEBGlyphs::kMaxGlyphBytes];
    int ow, oh;
    auto get = [&](int i) {
        return glyphs.GetGlyph(f.reader.Cursor(), f.reader.GetFont(0), f.reader.GetFont(1), 1, 8, 16, CodeOf(i), &ow,
                               &oh, bits);
    };
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(get(i), 1);
    EXPECT_EQ(glyphs.GetCacheCount(), 256);
    const uint32_t nPageAfter255 = f.reader.Cursor().GetPage();
    ASSERT_EQ(get(0), 1);   // cached: the cursor stays
    EXPECT_EQ(f.reader.Cursor().GetPage(), nPageAfter255);
    EXPECT_EQ(std::memcmp(bits, MakeTestGlyph(8, 16, 0).data(), 16), 0);
    ASSERT_EQ(get(256), 1);   // the 257th: glyph 0 is dropped
    EXPECT_EQ(glyphs.GetCacheCount(), 256);
    ASSERT_EQ(get(0), 1);
    EXPECT_EQ(f.reader.Cursor().GetPage(), 2u);   // read again from the first glyph page
    EXPECT_EQ(std::memcmp(bits, MakeTestGlyph(8, 16, 0).data(), 16), 0);
}

TEST(MonoBmp, HeaderAndRows)
{
    struct Case
    {
        const char* szName;
        int w, h;
        size_t nFileSize;
        uint32_t nStoredWidth;
    };
    const Case kCases[] = {
        {"8 x 16: rows of 4 bytes", 8, 16, 62 + 64, 8},
        {"12 x 24: stored 16 wide", 12, 24, 62 + 96, 16},
        {"48 x 48: rows of 8 bytes", 48, 48, 62 + 384, 48},
        {"33 x 2: rows of 8 bytes", 33, 2, 62 + 16, 40},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        std::vector<uint8_t> bits = MakeTestGlyph(uint8_t(c.w), uint8_t(c.h), 3);
        std::vector<uint8_t> bmp = MakeMonoBmp(c.w, c.h, bits.data());
        ASSERT_EQ(bmp.size(), c.nFileSize);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(Get32(bmp, 2), c.nFileSize);
        EXPECT_EQ(Get32(bmp, 10), 62u);
        EXPECT_EQ(Get32(bmp, 14), 40u);
        EXPECT_EQ(Get32(bmp, 18), c.nStoredWidth);
        EXPECT_EQ(Get32(bmp, 22), uint32_t(c.h));
        EXPECT_EQ(bmp[26], 1);
        EXPECT_EQ(bmp[28], 1);
        EXPECT_EQ(Get32(bmp, 34), c.nFileSize - 62);
        EXPECT_EQ(Get32(bmp, 46), 2u);
        EXPECT_EQ(Get32(bmp, 54), 0x00FFFFFFu);
        EXPECT_EQ(Get32(bmp, 58), 0u);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(BmpDot(bmp, x, y), TestGlyphDot(3, x, y)) << x << "," << y;
    }
    EXPECT_TRUE(MakeMonoBmp(0, 16, nullptr).empty());
    EXPECT_TRUE(MakeMonoBmp(8, 0, (const uint8_t*)"x").empty());
}
