// Tests of the gaiji drawn as glyphs across pages: each code is drawn and
// written once, and drawn again when what it depends on changes (colours,
// glyph height, font, data folder) or when its file is gone or changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "html/CGaijiImages.h"
#include "html/CWebkit.h"
#include "library/CEBXOpt.h"
#include "reader/CEBReader.h"
#include "reader/MonoBmp.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

using namespace qxtest;
namespace fs = std::filesystem;

namespace {

// Runs tagged text through the page builder and reads two counters of its gaiji image store, so a
// test can tell a glyph that was drawn or written again from one that was reused. The options, the
// book and the builder live as long as the test, and a test changes one of them between calls of
// Convert. The builder keeps the pointer to the options, so a new font size or data folder counts
// from the next conversion on.
class CGaijiImagesTest : public ::testing::Test
{
public:
    // m_options is declared before m_webkit, so it is already built when its address is passed
    // here, and it outlives the builder. Swapping the two members would break both.
    CGaijiImagesTest() : m_webkit(&m_options)
    {
        m_data = m_temp.Path() / "data";
        m_options.szDataPath = ToU16Path(m_data);
        Font("N16", MakeTestFont(8, 16, 0xA121, 20), m_narrow16);
        Font("N24", MakeTestFont(12, 24, 0xA121, 20), m_narrow24);
        m_book.nType = kDictTypeEPWING;
        m_book.szDir = "TEST";
        // Slot 0 takes the narrow 16-dot font and slot 2 the narrow 24-dot one. At the default
        // font size the glyph comes from slot 0.
        m_book.media.pFontReader[0] = &m_narrow16;
        m_book.media.pFontReader[2] = &m_narrow24;
    }

    // The ASSERT macros need a function that returns void, so they stand here and not in the
    // constructor. A failure ends this function but not its caller.
    void Font(const char* szName, const std::vector<uint8_t>& bytes, CEBReader& reader)
    {
        ASSERT_TRUE(WriteFileBytes(m_temp.Path() / szName, bytes));
        ASSERT_EQ(reader.OpenFontFile((m_temp.Path() / szName).u16string()), 1);
    }

    std::string Convert(const std::string& tagged)
    {
        std::vector<char16_t> out(4096, 0);
        m_webkit.ConvertBook(m_book, 0, tagged.data(), int(tagged.size()), out.data(), int(out.size()), nullptr,
                             nullptr, nullptr);
        return std::string(out.begin(), out.begin() + long(std::char_traits<char16_t>::length(out.data())));
    }

    // The book's number is left at its default, which gives the folder "000". Number 3 would give
    // "003".
    fs::path File(const char* szName) const { return m_data / "files" / "000" / szName; }
    long Drawn() { return m_webkit.GaijiImages().GetDrawnCount(); }
    long Written() { return m_webkit.GaijiImages().GetWrittenCount(); }

    CTempDir m_temp;
    fs::path m_data;
    CEBXOpt m_options;
    CWebkit m_webkit;
    WEBKIT_BOOK m_book;
    // m_other24 is a member because the book keeps a pointer to it after the function that opened
    // it has returned.
    CEBReader m_narrow16, m_narrow24, m_other24;
};

}  // namespace

TEST_F(CGaijiImagesTest, EachCodeDrawnAndWrittenOnce)
{
    // 150 references to two codes must still give two drawings and two files.
    for (int i = 0; i < 50; ++i)
        Convert("&hA121;x&hA122;&hA121;");
    EXPECT_EQ(Drawn(), 2);
    EXPECT_EQ(Written(), 2);
    // The font starts at 0xA121, so 0xA122 is its glyph 1, counting from 0.
    const std::vector<uint8_t> glyph = MakeTestGlyph(8, 16, 1);
    EXPECT_TRUE(ReadFileBytes(File("hA122.bmp")) == MakeMonoBmp(8, 16, glyph.data()));
    // Every page still names the file.
    EXPECT_NE(Convert("&hA122;").find("src=\"file://" + File("hA122.bmp").string() + "\""), std::string::npos);
}

TEST_F(CGaijiImagesTest, FileOfAnEarlierRunIsReusedNotWritten)
{
    Convert("&hA121;");
    // A second builder has its own counters and no memory of the first. It has to draw the glyph
    // once, but finds the right file in the shared data folder and writes nothing.
    CWebkit other(&m_options);
    std::vector<char16_t> out(1024, 0);
    const std::string tagged = "&hA121;";
    other.ConvertBook(m_book, 0, tagged.data(), int(tagged.size()), out.data(), int(out.size()), nullptr, nullptr,
                      nullptr);
    EXPECT_EQ(other.GaijiImages().GetDrawnCount(), 1);
    EXPECT_EQ(other.GaijiImages().GetWrittenCount(), 0);
}

TEST_F(CGaijiImagesTest, GoneOrChangedFilesAreWrittenAgain)
{
    // With no wait between checks, a change on disk is seen by the very next conversion.
    m_webkit.GaijiImages().SetRecheckInterval(std::chrono::milliseconds(0));
    Convert("&hA121;");
    const std::vector<uint8_t> bmp = ReadFileBytes(File("hA121.bmp"));
    Convert("&hA121;");
    EXPECT_EQ(Written(), 1);
    fs::remove(File("hA121.bmp"));
    Convert("&hA121;");
    EXPECT_EQ(Written(), 2);
    EXPECT_TRUE(ReadFileBytes(File("hA121.bmp")) == bmp);
    // Other bytes of the same size put in its place by rename.
    std::vector<uint8_t> other = bmp;
    // Changing one byte keeps the size, so comparing sizes alone would miss the swap.
    other.back() ^= 0xFF;
    ASSERT_TRUE(WriteFileBytes(m_temp.Path() / "x.bmp", other));
    fs::rename(m_temp.Path() / "x.bmp", File("hA121.bmp"));
    Convert("&hA121;");
    EXPECT_EQ(Written(), 3);
    EXPECT_TRUE(ReadFileBytes(File("hA121.bmp")) == bmp);
}

TEST_F(CGaijiImagesTest, DrawnAgainWhenItsSourceChanges)
{
    Convert("&hA121;");
    ASSERT_EQ(Drawn(), 1);
    struct Case
    {
        const char* szName;
        // A plain function pointer, so the lambdas can't capture and get the fixture as their
        // argument.
        void (*change)(CGaijiImagesTest&);
        int nHeight;   // of the bitmap written after the change
    };
    // The changes add up and their order matters: the third one replaces the 24-dot font, which is
    // in use only because the second one set the size to 24.
    const Case kCases[] = {
        {"other colours", [](CGaijiImagesTest& t) { t.m_webkit.SetBMPColor(200, 0, 0, 0, 0, 50); }, 16},
        {"a size that takes the 24-dot font", [](CGaijiImagesTest& t) { t.m_options.nFontSize = 24; }, 24},
        {"another font file in the slot",
         [](CGaijiImagesTest& t) {
             t.Font("O24", MakeTestFont(12, 24, 0xA121, 20), t.m_other24);
             t.m_book.media.pFontReader[2] = &t.m_other24;
         },
         24},
    };
    long nDrawn = Drawn();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        c.change(*this);
        Convert("&hA121;");
        EXPECT_EQ(Drawn(), ++nDrawn);
        const std::vector<uint8_t> bmp = ReadFileBytes(File("hA121.bmp"));
        ASSERT_GE(bmp.size(), size_t(MonoBmp::kHeaderSize));
        // Byte 22 is the low byte of the height in a BMP header, enough for heights under 256.
        EXPECT_EQ(bmp[22], c.nHeight);
    }
    // Palette entries are stored blue, green, red, so offset 2 is the red value, still 200 from
    // the first case.
    EXPECT_EQ(ReadFileBytes(File("hA121.bmp"))[MonoBmp::kPaletteForeground + 2], 200);
    // Another data folder: its own file.
    const fs::path data2 = m_temp.Path() / "data2";
    m_options.szDataPath = ToU16Path(data2);
    Convert("&hA121;");
    EXPECT_EQ(Drawn(), ++nDrawn);
    EXPECT_TRUE(fs::exists(data2 / "files" / "000" / "hA121.bmp"));
}
