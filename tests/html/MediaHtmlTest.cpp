// Tests of the media helpers of the page builder: files written under
// "files", picture kinds, MPEG audio in RIFF, gaiji as characters and
// bitmaps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "gaiji/CGaijiMap.h"
#include "html/DerivedFiles.h"
#include "html/GaijiHtml.h"
#include "html/MediaBytes.h"
#include "reader/CEBGlyphs.h"
#include "reader/CEBReader.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

using namespace qxtest;
namespace fs = std::filesystem;

// Follows one name through write, reuse and replacement, then checks that given names cannot lead
// out of the folder.
TEST(DerivedFiles, WrittenReusedAndKeptInside)
{
    CTempDir dir;
    const fs::path files = dir.Path() / "files";
    fs::create_directories(files);
    const std::vector<uint8_t> a = {1, 2, 3}, b = {4, 5};
    bool bRenamed = true;
    EXPECT_EQ(WriteDerivedFile(files, "0000001A0010.bmp", a.data(), a.size(), &bRenamed), kDerivedWritten);
    EXPECT_FALSE(bRenamed);
    EXPECT_TRUE(ReadFileBytes(files / "0000001A0010.bmp") == a);
    // Sets the file's time back an hour, so that a rewrite would show even where file times are
    // coarse.
    const auto t = fs::last_write_time(files / "0000001A0010.bmp") - std::chrono::hours(1);
    fs::last_write_time(files / "0000001A0010.bmp", t);
    EXPECT_EQ(WriteDerivedFile(files, "0000001A0010.bmp", a.data(), a.size()), kDerivedReused);
    EXPECT_EQ(fs::last_write_time(files / "0000001A0010.bmp"), t);   // not rewritten
    // The same name with other bytes is written again: reuse depends on the content, not on the
    // name being there.
    EXPECT_EQ(WriteDerivedFile(files, "0000001A0010.bmp", b.data(), b.size()), kDerivedWritten);
    EXPECT_TRUE(ReadFileBytes(files / "0000001A0010.bmp") == b);

    struct Case
    {
        const char* szName;
        const char* szGiven;
        const char* szWritten;
    };
    // Separators, the drive colon, a leading dot and the non-ASCII byte each become an underscore.
    // In "../escape.wav" the first dot and the slash change and the second dot stays, giving
    // "_._escape.wav"; in the Shift_JIS name 0x83 changes, while 0x41 is a plain 'A'.
    const Case kCases[] = {
        {"parent folder", "../escape.wav", "_._escape.wav"},
        {"absolute path", "/tmp/x.wav", "_tmp_x.wav"},
        {"leading dot", ".hidden", "_hidden"},
        {"backslash and drive", "C:\\x.wav", "C__x.wav"},
        {"Shift_JIS bytes", "\x83\x41.wav", "_A.wav"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(WriteDerivedFile(files, c.szGiven, a.data(), a.size(), &bRenamed), kDerivedWritten);
        EXPECT_TRUE(bRenamed);
        EXPECT_TRUE(fs::exists(files / c.szWritten));
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "escape.wav"));
    // Nothing but the written files is left in the folder: no temporary files.
    int n = 0;
    for (const auto& e : fs::directory_iterator(files)) {
        (void)e;
        ++n;
    }
    // The bitmap, written twice under one name, and the five renamed files make 6.
    EXPECT_EQ(n, 6);
    // A folder that does not exist and an empty name are both reported as failures.
    EXPECT_EQ(WriteDerivedFile(dir.Path() / "missing", "x", a.data(), a.size()), kDerivedFailed);
    EXPECT_EQ(WriteDerivedFile(files, "", a.data(), a.size()), kDerivedFailed);
}

TEST(MediaBytes, PictureExtension)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> bytes;
        int bGif;
        const char* szExt;
    };
    // The first bytes decide, except that GIF data is named gif only when bGif is set. Data that
    // is not recognised, such as a single 'B', falls back to jpg.
    const Case kCases[] = {
        {"PNG", {0x89, 'P', 'N', 'G', 0x0D}, 0, "png"},
        {"BMP", {'B', 'M', 0, 0}, 0, "bmp"},
        {"GIF in a block picture", {'G', 'I', 'F', '8'}, 1, "gif"},
        {"GIF inline is named jpg", {'G', 'I', 'F', '8'}, 0, "jpg"},
        {"JPEG", {0xFF, 0xD8, 0xFF}, 1, "jpg"},
        {"short", {'B'}, 1, "jpg"},
    };
    for (const Case& c : kCases)
        EXPECT_STREQ(PictureExtension(c.bytes.data(), c.bytes.size(), c.bGif), c.szExt) << c.szName;
}

namespace {

// The bytes of a text, without its terminating 0.
std::vector<uint8_t> TextBytes(const char* sz)
{
    return std::vector<uint8_t>(sz, sz + std::strlen(sz));
}

// Builds a RIFF chunk: four id bytes, a 32-bit length with the lowest byte first, then the
// content. nDeclared puts a false length in the header, and UINT32_MAX stands for the real size.
// No pad byte follows content of odd length.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& content, uint32_t nDeclared = UINT32_MAX)
{
    const uint32_t n = nDeclared == UINT32_MAX ? uint32_t(content.size()) : nDeclared;
    std::vector<uint8_t> out(id, id + 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(n >> (8 * i)));
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// Joins chunks behind a 12-byte RIFF/WAVE header. The header's size field stays 0, so the cases
// that find data show that the search does not depend on it.
std::vector<uint8_t> Riff(std::initializer_list<std::vector<uint8_t>> chunks)
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

}  // namespace

TEST(MediaBytes, FindMpegInRiff)
{
    // FF F3 starts an MPEG audio frame, and "ID3" starts the tag that may come before the frames;
    // both count as MPEG data.
    const std::vector<uint8_t> mp3 = {0xFF, 0xF3, 0x44, 0x55};
    const std::vector<uint8_t> id3 = {'I', 'D', '3', 3, 0};
    const std::vector<uint8_t> pcm = {1, 2, 3, 4};
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> bytes;
        int nFound;
        size_t nOffset, nLength;
    };
    // Has no WAVE mark and no chunks. FF F3 stands at offsets 8 and 12, and the expected result is
    // the 5 bytes from offset 12 to the end at 17.
    std::vector<uint8_t> direct = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0xFF, 0xF3, 0, 0, 0xFF, 0xF3, 9, 9, 9};
    // Offsets add up from the 12-byte header: fmt takes 8 + 16 bytes, fact 8 + 4, and the data
    // header 8, so the content starts at 56. PCM data is stepped over, but an unknown chunk ends
    // the search even with MPEG data behind it. A declared length of 1000 is cut to the 4 bytes
    // present.
    const Case kCases[] = {
        {"MPEG right after the header", direct, 1, 12, 5},
        {"fmt, fact, then MPEG data", Riff({Chunk("fmt ", std::vector<uint8_t>(16)), Chunk("fact", {0, 0, 0, 0}),
                                            Chunk("data", mp3)}),
         1, 12 + 24 + 12 + 8, 4},
        {"ID3 data", Riff({Chunk("data", id3)}), 1, 20, 5},
        {"data length past the end is cut", Riff({Chunk("data", mp3, 1000)}), 1, 20, 4},
        {"PCM data, then MPEG data", Riff({Chunk("data", pcm), Chunk("data", mp3)}), 1, 20 + 12, 4},
        {"PCM data only", Riff({Chunk("data", pcm)}), 0, 0, 0},
        {"PCM data longer than the file", Riff({Chunk("data", pcm, 99)}), 0, 0, 0},
        {"fmt longer than the file", Riff({Chunk("fmt ", pcm, 99)}), 0, 0, 0},
        {"unknown chunk", Riff({Chunk("LIST", pcm), Chunk("data", mp3)}), 0, 0, 0},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 0xFF, 0xF3, 0, 0, 0xFF, 0xF3}, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        size_t off = 0, len = 0;
        EXPECT_EQ(FindMpegInRiff(c.bytes.data(), c.bytes.size(), &off, &len), c.nFound);
        // Offset and length are compared only on success, so the zeros in the failing rows are
        // mere fillers.
        if (c.nFound) {
            EXPECT_EQ(off, c.nOffset);
            EXPECT_EQ(len, c.nLength);
        }
    }
}

TEST(GaijiHtml, MappedEntities)
{
    CTempDir dir;
    // The leading letter gives the kind: h half, z full, c third. A121 therefore stands for two
    // different characters, depending on the kind asked for.
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "GAIJI" / "BOOK.MAP",
                               TextBytes("hA121\tu3042\nhA122\tnull\nzB021\tu304B,u309A\n"
                                                               "hA123\tX\tabc\ncA121\tu4E00\n")));
    CGaijiMap map(ToU16Path(dir.Path()));
    // The file is BOOK.MAP and the lookup uses lower case, so the case of the name must not
    // matter.
    const GAIJI_MAP* p = map.FindMap("book");
    ASSERT_NE(p, nullptr);
    // The entry for B021 ends in U+309A, a combining mark, so combining is allowed before the
    // lookups.
    map.AllowCombining(1);
    // Goes from a gaiji code through its code points to decimal entities; 0x3042, for example,
    // becomes &#12354;.
    auto entities = [&](int nKind, uint16_t code) {
        uint32_t points[4];
        int n = map.GetUnicode(p, nKind, code, points, nullptr, 0);
        return CodePointEntities(points, n);
    };
    EXPECT_EQ(entities(kGaijiHalf, 0xA121), "&#12354;");
    EXPECT_EQ(entities(kGaijiHalf, 0xA122), "");   // maps to nothing
    EXPECT_EQ(entities(kGaijiFull, 0xB021), "&#12363;&#12442;");
    EXPECT_EQ(entities(kGaijiHalf, 0xA123), "");
    EXPECT_EQ(entities(kGaijiThird, 0xA121), "&#19968;");
    // A zero between code points is skipped and does not end the list.
    const uint32_t kZeroInside[3] = {0x41, 0, 0x42};
    EXPECT_EQ(CodePointEntities(kZeroInside, 3), "&#65;&#66;");
    EXPECT_EQ(CodePointEntities(nullptr, 3), "");
}

TEST(GaijiHtml, HeightsAndSlots)
{
    // The four flags tell whether heights 16, 24, 32 and 48 exist. The choice goes down to the
    // nearest one present: 30 gives 24, and 40 without 32 gives 24 as well. Null flags give 16.
    const int kAll[4] = {1, 1, 1, 1}, kOnly16[4] = {1, 0, 0, 0}, kNo32[4] = {1, 1, 0, 1};
    EXPECT_EQ(GaijiGlyphHeight(20, kAll), 16);
    EXPECT_EQ(GaijiGlyphHeight(30, kAll), 24);
    EXPECT_EQ(GaijiGlyphHeight(30, kOnly16), 16);
    EXPECT_EQ(GaijiGlyphHeight(40, kNo32), 24);
    EXPECT_EQ(GaijiGlyphHeight(64, kAll), 48);
    EXPECT_EQ(GaijiGlyphHeight(64, nullptr), 16);
    // In these cases half-width fonts (first argument 0) have even slots and full-width ones odd
    // slots. Sizes that fit no slot of their kind, such as 20 by 20, get the first slot of that
    // kind.
    EXPECT_EQ(GaijiFontSlot(0, 8, 16), 0);
    EXPECT_EQ(GaijiFontSlot(0, 12, 24), 2);
    EXPECT_EQ(GaijiFontSlot(0, 16, 32), 4);
    EXPECT_EQ(GaijiFontSlot(0, 24, 48), 6);
    EXPECT_EQ(GaijiFontSlot(1, 16, 16), 1);
    EXPECT_EQ(GaijiFontSlot(1, 48, 48), 7);
    EXPECT_EQ(GaijiFontSlot(1, 20, 20), 1);
    EXPECT_EQ(GaijiFontSlot(0, 16, 16), 0);
}

TEST(GaijiHtml, GlyphBitmapWithColours)
{
    CTempDir dir;
    // The font holds 10 glyphs from 0xA121, so 0xA123 is glyph 2, counted from 0, and 0xA200 lies
    // outside it.
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "GAI24F", MakeTestFont(24, 24, 0xA121, 10)));
    CEBReader r;
    ASSERT_EQ(r.OpenFontFile((dir.Path() / "GAI24F").u16string()), 1);
    CEBGlyphs glyphs;
    BMP_COLOURS c;
    c.fgR = 0x11;
    c.fgG = 0x22;
    c.fgB = 0x33;
    c.bgR = 0xAA;
    c.bgG = 0xBB;
    c.bgB = 0xCC;
    std::vector<uint8_t> bmp = GaijiBmp(glyphs, r.Cursor(), r.GetFont(0), r.GetFont(1), 1, 1, 24, 0xA123, c);
    // The headers take 14 + 40 bytes and the two palette entries 8, which makes 62. A row of 24
    // pixels is 3 bytes, padded to 4 as BMP rows must be.
    ASSERT_EQ(bmp.size(), 62u + 24 * 4);
    // Palette entries are stored blue, green, red and a spare byte: the background at 54, the
    // foreground at 58.
    EXPECT_EQ(bmp[54], 0xCC);
    EXPECT_EQ(bmp[55], 0xBB);
    EXPECT_EQ(bmp[56], 0xAA);
    EXPECT_EQ(bmp[58], 0x33);
    EXPECT_EQ(bmp[59], 0x22);
    EXPECT_EQ(bmp[60], 0x11);
    // The top row of glyph 2 is the last row of the image.
    const std::vector<uint8_t> g = MakeTestGlyph(24, 24, 2);
    EXPECT_EQ(std::memcmp(bmp.data() + 62 + 23 * 4, g.data(), 3), 0);
    // A code beyond the font gives an empty vector, not a blank picture.
    EXPECT_TRUE(GaijiBmp(glyphs, r.Cursor(), r.GetFont(0), r.GetFont(1), 1, 1, 24, 0xA200, c).empty());
}
