// Tests of the media of book entries in pages, through the page builder
// with real readers over built books: gaiji from the map and from the
// fonts (EB areas and EPWING font files of several heights), pictures from
// the main and graphics readers, sounds (PCM, MPEG in RIFF, CD-ROM XA,
// named sounds), movies, and names from the book that try to leave their
// folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gaiji/CGaijiMap.h"
#include "html/CWebkit.h"
#include "library/CColorTbl.h"
#include "library/CEBXOpt.h"
#include "reader/CEBReader.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

using namespace qxtest;
namespace fs = std::filesystem;

namespace {

// The bytes of a text, without its terminating 0.
std::vector<uint8_t> TextBytes(const char* sz)
{
    return std::vector<uint8_t>(sz, sz + std::strlen(sz));
}

// Page numbers in the tags count from 1, so page 2 starts at byte 2048 of a book file.
constexpr size_t kPage = 2048;

// Puts a question mark for each unit outside ASCII. The pages write such characters as numeric
// entities, so the expected texts can be plain ASCII.
std::string Narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// Reads a little-endian value, as BMP and WAV headers store them. The caller must make sure that
// four bytes are there, which the tests do by asserting the size first.
uint32_t Get32(const std::vector<uint8_t>& b, size_t n)
{
    return uint32_t(b[n]) | (uint32_t(b[n + 1]) << 8) | (uint32_t(b[n + 2]) << 16) | (uint32_t(b[n + 3]) << 24);
}

// Converts tagged text with a book whose readers, maps and folders each test sets up for itself,
// then compares the page and the files left in the data folder. Gaiji bitmaps go to the numbered
// folder of the book, here "files/003", while pictures and sounds go to "files" itself. The
// readers are held by pointer, so they must live until the last conversion.
class CMediaTagsTest : public ::testing::Test
{
protected:
    CMediaTagsTest() : m_webkit(&m_options)
    {
        m_data = m_temp.Path() / "data";
        fs::create_directories(m_data / "files" / "003");
        m_options.szDataPath = ToU16Path(m_data);
        m_book.nDictNo = 3;
        m_book.szDir = "TEST";
    }

    // The gaiji map and the colour table are optional and null for most tests. The page is read up
    // to its first 0, and the buffer is filled with zeros beforehand.
    std::string Convert(const std::string& tagged, CGaijiMap* pMap = nullptr, CColorTbl* pColors = nullptr)
    {
        std::vector<char16_t> out(16384, 0);
        m_webkit.ConvertBook(m_book, 0, tagged.data(), int(tagged.size()), out.data(), int(out.size()), nullptr,
                             pColors, pMap);
        return Narrow(out.data());
    }
    std::string D() const { return m_data.string(); }

    CTempDir m_temp;
    fs::path m_data;
    CEBXOpt m_options;
    CWebkit m_webkit;
    WEBKIT_BOOK m_book;
};

// An EB book whose START holds a text area, both fonts and a monochrome
// picture area 0xD1; its colour pictures are in HONMONG, its sound in SOUND.
struct EBBook
{
    // Declared before the readers, so it is destroyed after them and the folder outlasts the open
    // files.
    CTempDir dir;
    CEBReader main, graphics, sound;
    uint32_t nPicture = 0;
    EBBook()
    {
        CBookBuilder book(CBookBuilder::kEB);
        CSubbookBuilder& sb = book.AddSubbook("A", "A");
        CTextFileBuilder& t = sb.Text();
        t.AddArea(0x00, {1});
        t.AddArea(0xF1, MakeTestFont(16, 16, 0xA121, 10));
        t.AddArea(0xF2, MakeTestFont(8, 16, 0xA121, 10));
        // Two rows of 16 dots, two bytes a row. The builder chooses the page of the area, so it is
        // kept for the tests that write it into a tag.
        nPicture = t.AddArea(0xD1, {0x80, 0x01, 0xFF, 0xFF});
        // Colour samples: "D 1" on the first page, "RED" on the second.
        std::vector<uint8_t> samples(2 * kPage, 0);
        // The names are stored in EBCDIC, not ASCII, and must be converted before they can be
        // looked up in a colour table.
        const uint8_t d1[] = {0xC4, 0x40, 0xF1};
        const uint8_t red[] = {0xD9, 0xC5, 0xC4};
        std::copy(std::begin(d1), std::end(d1), samples.begin());
        std::copy(std::begin(red), std::end(red), samples.begin() + long(kPage));
        t.AddArea(0xE0, samples);
        std::vector<uint8_t> honmong(2 * kPage, 0);
        // A picture block is the word "data", a four-byte little-endian length and then the
        // picture. It lies at byte 16 of page 2, which a tag writes as 00000002:0010.
        const uint8_t block[] = {'d', 'a', 't', 'a', 6, 0, 0, 0, 'B', 'M', 1, 2, 3, 4};
        std::copy(std::begin(block), std::end(block), honmong.begin() + long(kPage + 16));
        const uint8_t png[] = {'d', 'a', 't', 'a', 4, 0, 0, 0, 0x89, 'P', 'N', 'G'};
        // Byte 100 of page 2, or 00000002:0064 in a tag, as offsets there are hexadecimal.
        std::copy(std::begin(png), std::end(png), honmong.begin() + long(kPage + 100));
        sb.File("HONMONG", honmong);
        // The sound is laid out in raw sectors of 2352 bytes, but the file has to be whole pages.
        // The extra page before the division makes it round up: 44404 bytes become 21 pages, or
        // 43008 bytes, enough for the 42356 needed.
        std::vector<uint8_t> snd((17 * 2352 + 68 + 18 * 128 + kPage) / kPage * kPage, 0);
        // Fills sector 16 with 18 sound groups of 128 bytes, each with 16 parameter bytes and 28
        // rows of four bytes. Every row holds two 4-bit samples a byte, eight in all; the first is
        // 1 and the others are 0.
        for (int g = 0; g < 18; ++g)
            for (int k = 0; k < 28; ++k)
                snd[16 * 2352 + 68 + size_t(g) * 128 + 16 + 4 * size_t(k)] = 0x01;
        sb.File("SOUND", snd);
        // The ASSERT macros can't be used in a constructor, so a failure here is reported but the
        // test goes on.
        EXPECT_TRUE(book.Write(dir.Path()));
        EXPECT_EQ(main.OpenBook((dir.Path() / "A" / "START").u16string(), 1, 0), 1);
        EXPECT_EQ(graphics.OpenBook((dir.Path() / "A" / "HONMONG").u16string(), 1, 0), 1);
        EXPECT_EQ(sound.OpenBook((dir.Path() / "A" / "SOUND").u16string(), 1, 0), 1);
    }
    // Hands out pointers to the readers of this object, which therefore has to outlive the
    // conversions made with the book.
    void Into(WEBKIT_BOOK& b)
    {
        b.nType = kDictTypeEB;
        b.szFolder = dir.Path().u16string();
        b.media.pReader = &main;
        b.media.pGraphicReader = &graphics;
        b.media.pSoundReader = &sound;
    }
};

}  // namespace

TEST_F(CMediaTagsTest, EBGaijiBitmapsFromFontAreas)
{
    EBBook eb;
    eb.Into(m_book);
    // The element takes its size from the option, 20 high and 10 or 20 wide, while the bitmap
    // keeps the 16 dots of the font and is scaled when shown.
    m_options.nFontSize = 20;
    m_webkit.SetBMPColor(0x10, 0x20, 0x30, 0xF0, 0xE0, 0xD0);
    EXPECT_EQ(Convert("&hA123;&zA125;"),
              "<div class=\"TEST\"><img height=\"20\" width=\"10\" src=\"file://" + D() +
                  "/files/003/hA123.bmp\"/><img height=\"20\" width=\"20\" src=\"file://" + D() +
                  "/files/003/zA125.bmp\"/></div>");
    const std::vector<uint8_t> h = ReadFileBytes(m_data / "files" / "003" / "hA123.bmp");
    // 62 bytes of header and two-colour palette, then 16 rows. A row of 8 dots needs one byte but
    // is padded to four.
    ASSERT_EQ(h.size(), 62u + 16 * 4);
    EXPECT_EQ(Get32(h, 18), 8u);
    EXPECT_EQ(Get32(h, 22), 16u);
    EXPECT_EQ(h[54], 0xD0);   // background blue, green, red
    EXPECT_EQ(h[56], 0xF0);
    EXPECT_EQ(h[58], 0x30);   // foreground
    EXPECT_EQ(h[60], 0x10);
    // BMP rows run from bottom to top, so the top row is the sixteenth one stored. Code 0xA123 is
    // glyph 2 of a font that starts at 0xA121.
    EXPECT_EQ(h[62 + 15 * 4], MakeTestGlyph(8, 16, 2)[0]);   // top row last
    const std::vector<uint8_t> z = ReadFileBytes(m_data / "files" / "003" / "zA125.bmp");
    // As large as the narrow bitmap, since rows of two bytes are padded to four as well.
    ASSERT_EQ(z.size(), 62u + 16 * 4);
    EXPECT_EQ(Get32(z, 18), 16u);
    // A code outside the font writes the image element but no file.
    Convert("&hA221;");
    // The font holds ten codes from 0xA121 on, so 0xA221 lies past its end.
    EXPECT_FALSE(fs::exists(m_data / "files" / "003" / "hA221.bmp"));
}

TEST_F(CMediaTagsTest, EpwingGlyphHeightFollowsFontSizeAndFonts)
{
    CTempDir dir;
    CEBReader main, narrow16, narrow24, wide16;
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "N16", MakeTestFont(8, 16, 0xA121, 5)));
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "N24", MakeTestFont(12, 24, 0xA121, 5)));
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "W16", MakeTestFont(16, 16, 0xA121, 5)));
    ASSERT_EQ(narrow16.OpenFontFile((dir.Path() / "N16").u16string()), 1);
    ASSERT_EQ(narrow24.OpenFontFile((dir.Path() / "N24").u16string()), 1);
    ASSERT_EQ(wide16.OpenFontFile((dir.Path() / "W16").u16string()), 1);
    m_book.nType = kDictTypeEPWING;
    // Slots 0 and 1 hold the narrow and the wide font of 16 dots, slot 2 the narrow one of 24. No
    // wide 24-dot font is set, which the last case relies on.
    m_book.media.pFontReader[0] = &narrow16;
    m_book.media.pFontReader[1] = &wide16;
    m_book.media.pFontReader[2] = &narrow24;
    struct Case
    {
        const char* szName;
        int nFontSize;
        const char* szEntity;
        const char* szFile;
        uint32_t nWidth, nHeight;
    };
    // A size without a font of its own falls back to a smaller font of the same width class. The
    // 12-dot glyphs give bitmaps 16 dots wide, as each of their rows fills two whole bytes. Every
    // case uses another code and so reads its own file.
    const Case kCases[] = {
        {"size 20: 16-dot narrow glyph", 20, "&hA121;", "hA121.bmp", 8, 16},
        {"size 30: the 24-dot narrow font", 30, "&hA122;", "hA122.bmp", 16, 24},
        {"size 50: no 48 or 32 font, 24 dots", 50, "&hA123;", "hA123.bmp", 16, 24},
        {"wide at 24 dots falls back to the 16-dot wide font", 30, "&zA124;", "zA124.bmp", 16, 16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        m_options.nFontSize = c.nFontSize;
        Convert(c.szEntity);
        const std::vector<uint8_t> bmp = ReadFileBytes(m_data / "files" / "003" / c.szFile);
        ASSERT_GE(bmp.size(), 62u);
        EXPECT_EQ(Get32(bmp, 18), c.nWidth);
        EXPECT_EQ(Get32(bmp, 22), c.nHeight);
    }
}

TEST_F(CMediaTagsTest, GaijiFromTheMap)
{
    // Each line is a code, a tab and the characters in hexadecimal, joined by commas if there are
    // several. The file is named after the book's folder, the name FindMap is given below.
    ASSERT_TRUE(WriteFileBytes(m_data / "GAIJI" / "TEST.MAP",
                               TextBytes("hA121\tu00E1\nhA122\tnull\nzA121\tu304B,u309A\n"
                                                               "cA121\tu4E00\nhA124\tu0251,u0301\n")));
    CGaijiMap map(ToU16Path(m_data));
    m_book.media.pGaijiRec = map.FindMap("TEST");
    ASSERT_NE(m_book.media.pGaijiRec, nullptr);
    m_options.bUseUnicode = 1;
    // 0x00E1 is 225, and zA121 gives two characters, 0x304B and 0x309A, or 12363 and 12442. A code
    // mapped to "null" leaves nothing between the bars. The c code missing from the map stays in
    // the page as text with its ampersand escaped.
    EXPECT_EQ(Convert("&hA121;|&hA122;|&zA121;|&cA121;|&cA122;", &map),
              "<div class=\"TEST\">&#225;||&#12363;&#12442;|&#19968;|&amp;cA122;</div>");
    // A combining mark is not accepted until the map allows it.
    EXPECT_NE(Convert("&hA124;", &map).find("hA124.bmp"), std::string::npos);
    // Takes effect on the map already in use, so the same code now becomes text: 0x0251 is 593 and
    // 0x0301 is 769.
    map.AllowCombining(1);
    EXPECT_EQ(Convert("&hA124;", &map), "<div class=\"TEST\">&#593;&#769;</div>");
    // Without the option the map is not used for h and z, still for c.
    m_options.bUseUnicode = 0;
    // The book has no font here, and the image element is written all the same, with the default
    // height of 16.
    EXPECT_EQ(Convert("&hA121;&cA121;", &map),
              "<div class=\"TEST\"><img height=\"16\" width=\"8\" src=\"file://" + D() +
                  "/files/003/hA121.bmp\"/>&#19968;</div>");
}

TEST_F(CMediaTagsTest, Pictures)
{
    EBBook eb;
    eb.Into(m_book);
    char szMono[64], szName[16];
    // The tag is built at run time because the page of the picture isn't known before. It gives
    // the place as page and offset and the size as 16 by 2 dots.
    std::snprintf(szMono, sizeof szMono, "</FIG[%08X:0000](0016*0002:0)>", unsigned(eb.nPicture));
    // Eight digits for the page and four for the offset, 12 characters and the ending 0 in a
    // buffer of 16.
    std::snprintf(szName, sizeof szName, "%08X0000", unsigned(eb.nPicture));
    const std::string url = "file://" + D() + "/files/";
    // A monochrome picture of the main reader's area 0xD1, outside a map.
    EXPECT_EQ(Convert(std::string("<FIG>") + szMono),
              "<div class=\"TEST\"><p class=\"resizeimage\"><a href=\"javascript:void(0)\" "
              "onclick=\"window.external.notify('image," + url + szName + ".bmp')\"><img src=\"" + url + szName +
                  ".bmp\"/></a></p></div>");
    const std::vector<uint8_t> mono = ReadFileBytes(m_data / "files" / (std::string(szName) + ".bmp"));
    // Two rows of two bytes, each padded to four.
    ASSERT_EQ(mono.size(), 62u + 8);
    EXPECT_EQ(mono[62], 0xFF);   // the second row first
    EXPECT_EQ(mono[66], 0x80);
    // Colour pictures of the graphics reader, named by their bytes.
    EXPECT_EQ(Convert("<MAP></FIG[00000002:0010](0000*0000:1)><INL></INL[00000002:0064](0000*0000:1)></MAP>"),
              "<div class=\"TEST\"><map name=\"gmap\"><p><img usemap=\"#gmap\" src=\"" + url +
                  "000000020010.bmp\"/></p><img usemap=\"#gmap\" src=\"" + url + "000000020064.png\"/></map></div>");
    // The file holds the six bytes that the block's length counts, without the word "data" and the
    // length itself.
    EXPECT_TRUE(ReadFileBytes(m_data / "files" / "000000020010.bmp") ==
                (std::vector<uint8_t>{'B', 'M', 1, 2, 3, 4}));
    // Nothing there: no element and no file.
    EXPECT_EQ(Convert("</INL[00000002:0200](0000*0000:1)>"), "<div class=\"TEST\"></div>");
    // Pages count from 1, so page 0 can't hold a picture.
    EXPECT_EQ(Convert("</FIG[00000000:0000](0016*0002:0)>"), "<div class=\"TEST\"></div>");
}

TEST_F(CMediaTagsTest, EBSoundsFromXaSectors)
{
    EBBook eb;
    eb.Into(m_book);
    const std::string url = "file://" + D() + "/files/";
    EXPECT_EQ(Convert("<WAV>w</WAV[00000010:0000][00000010:0000](1:0:0:0:0)>"),
              "<div class=\"TEST\"><a href=\"javascript:void(0)\" onclick=\"window.external.notify('mediaPlayer," +
                  url + "000000100000.wav')\">w<img src=\"" + url + "sound.png\" /></a></div>");
    const std::vector<uint8_t> w = ReadFileBytes(m_data / "files" / "000000100000.wav");
    // A 44-byte header and 18 groups of 28 rows of 8 samples, 4032 samples of two bytes each.
    ASSERT_EQ(w.size(), 44u + 8064);
    // The 4-bit sample 1 moves to the top of a 16-bit sample: 1 shifted left by 12 is 4096. The
    // zero parameter bytes add no further scaling.
    EXPECT_EQ(int16_t(w[44] | (w[45] << 8)), 4096);
    // A map area of the same frames.
    EXPECT_EQ(Convert("<AREA COORDS=270,100,000,000 SOUND=[00000010:00000010]>"),
              "<div class=\"TEST\"><area href=\"javascript:void(0)\" onclick=\"window.external.notify('mediaPlayer," +
                  url + "00000010.wav')\"  shape=\"rect\" coords=\"240,92,256,108\"  ></div>");
    // An area's tag gives pages without offsets, so the name has eight digits and doesn't clash
    // with the twelve-digit file written above.
    EXPECT_TRUE(fs::exists(m_data / "files" / "00000010.wav"));
}

TEST_F(CMediaTagsTest, EpwingWavesAndMpeg)
{
    CTempDir dir;
    // Filler bytes that match none of the signatures, so a sound taken from them can only be raw
    // samples.
    std::vector<uint8_t> honmons(4 * kPage, 0x11);
    // Without the header flag the book holds the chunks after "WAVE" itself.
    const uint8_t riff[] = {'d', 'a', 't', 'a', 4, 0, 0, 0, 0xFF, 0xF3, 0x55, 0x66};
    std::copy(std::begin(riff), std::end(riff), honmons.begin() + long(2 * kPage));
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "HONMONS", honmons));
    CEBReader sound;
    ASSERT_EQ(sound.OpenBook((dir.Path() / "HONMONS").u16string(), 1, 0), 1);
    // The main reader needs a real book to open, but its text plays no part in the sounds, which
    // come from the other reader.
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "A").Text().AddArea(0x00, {1});
    ASSERT_TRUE(book.Write(dir.Path() / "book"));
    CEBReader main;
    ASSERT_EQ(main.OpenBook((dir.Path() / "book" / "A" / "DATA" / "HONMON").u16string(), 1, 0), 1);
    m_book.nType = kDictTypeEPWING;
    m_book.media.pReader = &main;
    m_book.media.pSoundReader = &sound;
    const std::string url = "file://" + D() + "/files/";
    // PCM with a header: 16 bytes from page 2.
    EXPECT_NE(Convert("<WAV>w</WAV[00000002:0000][00000002:000F](1:1:0:0:1)>").find(url + "000000020000.wav"),
              std::string::npos);
    const std::vector<uint8_t> pcm = ReadFileBytes(m_data / "files" / "000000020000.wav");
    // The end offset in the tag is inclusive: 0000 to 000F is 16 bytes.
    ASSERT_EQ(pcm.size(), 44u + 16);
    // Byte 24 of a WAV header holds the sample rate. The filler in the book has none, so the
    // header is made up by the page builder.
    EXPECT_EQ(Get32(pcm, 24), 22050u);
    // The book's own RIFF holding MPEG audio: the payload as mp3.
    EXPECT_NE(Convert("<WAV>w</WAV[00000003:0000][00000003:000B](1:0:0:0:0)>").find(url + "000000030000.mp3"),
              std::string::npos);
    // The eight bytes of chunk name and length are left out, and the link and the file both take
    // the ending mp3.
    EXPECT_TRUE(ReadFileBytes(m_data / "files" / "000000030000.mp3") == (std::vector<uint8_t>{0xFF, 0xF3, 0x55, 0x66}));
}

TEST_F(CMediaTagsTest, NamedSoundsAndMoviesStayInTheirFolders)
{
    CTempDir dir;
    // A line gives an offset and a length in SOUNDDATA, then the number of the sound: number 7 is
    // three bytes from offset 4.
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "Sounds" / "WaveFile.map",
                               TextBytes("4:3\t7\n0:2\t1\n")));
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "SOUND" / "SOUNDDATA", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "BOOK.IDX", {0}));
    CEBReader main;
    // The argument is the path of the index file, and the map is looked for in the "Sounds" folder
    // beside it. Both files therefore have to be written before this call.
    main.Sound().LoadSoundMap(dir.Path() / "BOOK.IDX");
    ASSERT_EQ(main.Sound().HaveSoundMap(), 1);
    m_book.nType = kDictTypeEPWING;
    m_book.szFolder = dir.Path().u16string();
    m_book.media.pReader = &main;
    const std::string url = "file://" + D() + "/files/";
    EXPECT_EQ(Convert(" <SND>s</SND[00000007]>"),
              "<div class=\"TEST\"> <a href=\"javascript:void(0)\" onclick=\"window.external.notify('mediaPlayer," +
                  url + "00000007.wav')\">s<img src=\"" + url + "sound.png\" /></a></div>");
    // Offset 4 and length 3 of "abcdefgh" give "efg".
    EXPECT_TRUE(ReadFileBytes(m_data / "files" / "00000007.wav") == (std::vector<uint8_t>{'e', 'f', 'g'}));
    // A name that climbs out of "files" is linked inside it (padded to the
    // eight characters of the link).
    const std::string html = Convert(" <SND>s</SND[../../x]>");
    // Slashes and a leading dot turn into underscores, which leaves a single file name that can't
    // change the folder; the other dots may stay.
    EXPECT_NE(html.find(url + "_._.._x .wav"), std::string::npos);
    // The two places the unchanged name could reach from "files": one level up is the data folder,
    // two levels up the folder above it.
    EXPECT_FALSE(fs::exists(m_data / "x.wav"));
    EXPECT_FALSE(fs::exists(m_temp.Path() / "x.wav"));
    // Movies: the subbook's MOVIE folder when the subbook folder exists.
    fs::create_directories(dir.Path() / "TEST");
    // The link points to the book's own folder, not to the data folder. The name is cleaned in the
    // same way, so "../M0001" becomes "_._M0001".
    EXPECT_EQ(Convert("<MOV>m</MOV[../M0001]>"),
              "<div class=\"TEST\"><a href=\"javascript:void(0)\" onclick=\"window.external.notify('moviePlayer,file://" +
                  dir.Path().string() + "/TEST/MOVIE/_._M0001')\">m<img src=\"" + url + "movie.png\" /></a></div>");
}

TEST_F(CMediaTagsTest, ColourChartsByTheirSampleNames)
{
    EBBook eb;
    eb.Into(m_book);
    CColorTbl colours;
    const char kTable[] = "RED,255,0,0\nD 1,1,2,3\n";
    // The length leaves out the 0 that ends the array.
    colours.ParseText(kTable, sizeof kTable - 1);
    const std::string kDiv = "<div style=\"background-color:#";
    const std::string kSize = ";width:32px;height:16px; \" ></div>";
    // A chart's number picks a page of the sample area, and the name found there picks the colour,
    // so the order of the table doesn't matter. Chart 2 reads "RED" and gives FF0000, chart 1
    // reads "D 1" and gives 010203. Chart 3 has no sample page and comes out white.
    EXPECT_EQ(Convert("<COLCHART=2><COLCHART=1><COLCHART=3>", nullptr, &colours),
              "<div class=\"TEST\">" + kDiv + "FF0000" + kSize + kDiv + "010203" + kSize + kDiv + "FFFFFF" +
                  kSize + "</div>");
}

TEST_F(CMediaTagsTest, ExternalPictureFiles)
{
    CTempDir dir;
    // The same name in two subfolders, so the first case shows that B is taken before C.
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "B" / "PIC1.JPG", {1}));
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "C" / "PIC1.JPG", {2}));
    m_book.nType = kDictTypeEPWING;
    m_book.bSingleFile = 1;
    m_book.szFolder = dir.Path().u16string();
    const std::string d = dir.Path().string();
    struct Case
    {
        const char* szName;
        const char* szTag;
        std::string path;
    };
    // The images folder doesn't exist on disk: a picture that isn't found still gets a link, and
    // none of the cases needs a reader.
    const Case kCases[] = {
        {"first subfolder holding it", "<IMG src=\"PIC1.JPG\"></IMG>", d + "/B/PIC1.JPG"},
        {"none holds it: the images folder", "<IMG src=\"PIC2.JPG\"></IMG>", d + "/images/PIC2.JPG"},
        {"a name that climbs out stays inside", "<IMG src=\"../../etc/x\"></IMG>", d + "/images/_._.._etc_x"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(Convert(c.szTag), "<div class=\"TEST\"><p class=\"resizeimage\"><img src=\"" + c.path +
                                        "\"/></p></div>");
    }
}

// Colour pictures of every kind the graphics file holds, each written under
// the name of its kind: a JPEG stream, and "data" blocks of BMP, PNG, GIF
// (a gif only as a block picture) and anything else (jpg).
TEST_F(CMediaTagsTest, ColourPicturesOfEveryKind)
{
    CTempDir dir;
    std::vector<uint8_t> honmong(3 * kPage, 0);
    // Positions count from the start of page 2, so they are the offsets the tags below use.
    auto put = [&](size_t nPos, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), honmong.begin() + long(kPage + nPos));
    };
    // A JPEG stream carries no total length, so its end has to be found by walking it. The segment
    // E0 has length 4, which counts its own two bytes and AA BB; after the DA marker the data runs
    // up to FF D9.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0xAA,
                                       0xBB, 0xFF, 0xDA, 0x11, 0x22, 0xFF, 0xD9};
    put(0x000, jpeg);
    put(0x100, {'d', 'a', 't', 'a', 6, 0, 0, 0, 'G', 'I', 'F', '8', '9', 'a'});
    put(0x200, {'d', 'a', 't', 'a', 3, 0, 0, 0, 'B', 'M', 7});
    put(0x300, {'d', 'a', 't', 'a', 5, 0, 0, 0, 0x89, 'P', 'N', 'G', 1});
    put(0x400, {'d', 'a', 't', 'a', 2, 0, 0, 0, 'x', 'y'});
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "HONMONG", honmong));
    CEBReader main, graphics;
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "A").Text().AddArea(0x00, {1});
    ASSERT_TRUE(book.Write(dir.Path() / "book"));
    ASSERT_EQ(main.OpenBook((dir.Path() / "book" / "A" / "DATA" / "HONMON").u16string(), 1, 0), 1);
    ASSERT_EQ(graphics.OpenBook((dir.Path() / "HONMONG").u16string(), 1, 0), 1);
    m_book.nType = kDictTypeEPWING;
    m_book.media.pReader = &main;
    m_book.media.pGraphicReader = &graphics;
    const std::string url = "file://" + D() + "/files/";
    struct Case
    {
        const char* szName;
        const char* szTag;
        const char* szFile;
        std::vector<uint8_t> bytes;
    };
    // The same GIF bytes get the ending gif from a FIG tag and jpg from an INL tag, with the
    // content unchanged. The ending otherwise follows the first bytes of the picture, not anything
    // in the tag.
    const Case kCases[] = {
        {"JPEG stream, block", "</FIG[00000002:0000](0000*0000:1)>", "000000020000.jpg", jpeg},
        {"GIF block", "</FIG[00000002:0100](0000*0000:1)>", "000000020100.gif", {'G', 'I', 'F', '8', '9', 'a'}},
        {"GIF inline is named jpg", "</INL[00000002:0100](0000*0000:1)>", "000000020100.jpg",
         {'G', 'I', 'F', '8', '9', 'a'}},
        {"BMP inline", "</INL[00000002:0200](0000*0000:1)>", "000000020200.bmp", {'B', 'M', 7}},
        {"PNG block", "</FIG[00000002:0300](0000*0000:1)>", "000000020300.png", {0x89, 'P', 'N', 'G', 1}},
        {"anything else is jpg", "</FIG[00000002:0400](0000*0000:1)>", "000000020400.jpg", {'x', 'y'}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        const std::string html = Convert(c.szTag);
        EXPECT_NE(html.find("src=\"" + url + c.szFile + "\""), std::string::npos) << html;
        // An exact match also shows that the length in the block was kept to, as the bytes after
        // it are zeros.
        EXPECT_TRUE(ReadFileBytes(m_data / "files" / c.szFile) == c.bytes);
    }
}

// EPWING sounds: PCM without a header (the book holds the chunks after
// "WAVE"), and a sound whose start page a sound map names, which plays the
// mapped file.
TEST_F(CMediaTagsTest, EpwingPcmWithoutHeaderAndMappedFiles)
{
    CTempDir dir;
    std::vector<uint8_t> honmons(4 * kPage, 0x11);
    const uint8_t chunks[] = {'f', 'm', 't', ' ', 0x10, 0, 0, 0};
    std::copy(std::begin(chunks), std::end(chunks), honmons.begin() + long(kPage));   // page 2
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "HONMONS", honmons));
    CEBReader sound;
    ASSERT_EQ(sound.OpenBook((dir.Path() / "HONMONS").u16string(), 1, 0), 1);
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "A").Text().AddArea(0x00, {1});
    ASSERT_TRUE(book.Write(dir.Path() / "book"));
    CEBReader main;
    ASSERT_EQ(main.OpenBook((dir.Path() / "book" / "A" / "DATA" / "HONMON").u16string(), 1, 0), 1);
    m_book.nType = kDictTypeEPWING;
    m_book.media.pReader = &main;
    m_book.media.pSoundReader = &sound;
    const std::string url = "file://" + D() + "/files/";
    // Offsets 0000 to 0007 take exactly the eight bytes of the chunk head placed on page 2.
    EXPECT_NE(Convert("<WAV>w</WAV[00000002:0000][00000002:0007](1:0:0:0:0)>").find(url + "000000020000.wav"),
              std::string::npos);
    // The length in the RIFF header is 12: four bytes for "WAVE" and eight from the book.
    std::vector<uint8_t> want = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E'};
    want.insert(want.end(), std::begin(chunks), std::end(chunks));
    EXPECT_TRUE(ReadFileBytes(m_data / "files" / "000000020000.wav") == want);

    // The main reader's sound map sends a sound starting on page 42 to its file.
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "Sounds" / "WaveFile.map", TextBytes("ABCD0001\t42\n")));
    const std::vector<uint8_t> mapped = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 1, 2, 3, 4};
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "Sounds" / "ABCD0001", mapped));
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "BOOK.IDX", {0}));
    // Loaded after the first conversion, so that the sound above still came from the sound reader.
    main.Sound().LoadSoundMap(dir.Path() / "BOOK.IDX");
    ASSERT_EQ(main.Sound().HaveSoundMap(), 1);
    EXPECT_NE(Convert("<WAV>w</WAV[0000002A:0000][0000002A:0010](1:1:0:0:1)>").find(url + "0000002A0000.wav"),
              std::string::npos);
    // The mapped file is copied whole, and the range in the tag doesn't cut it. Page 42 lies far
    // past the four pages of the sound file, so the bytes can't have come from there.
    EXPECT_TRUE(ReadFileBytes(m_data / "files" / "0000002A0000.wav") == mapped);
}
