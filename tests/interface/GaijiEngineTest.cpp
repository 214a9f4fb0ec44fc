// External characters through the engine object, over built books and the
// real map file of the chimei subbook: fonts of every size drawn dot for
// dot as the BMP images named in the pages, mapped codes as characters
// (combining marks accepted once a group is selected), and the map cache
// read by a later engine in place of the map file until the file is newer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "html/GaijiHtml.h"
#include "interface/CDictionary.h"
#include "reader/MonoBmp.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using namespace qxtest;

namespace {

std::string Narrow(const char16_t* p, int len)
{
    std::string out;
    for (int i = 0; p && i < len; ++i)
        out += p[i] < 0x80 ? char(p[i]) : '?';
    return out;
}

void WriteText(const fs::path& path, const std::string& text)
{
    ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
}

// One engine over a data folder and a folder of books.
struct Engine
{
    CDictionary e;
    Engine(const fs::path& data, const fs::path& books)
    {
        e.InitializeDictionary();
        e.SetDataPath(data.u16string().c_str());
        e.SetDictionaryPath(books.u16string().c_str());
    }
    ~Engine() { e.FinalizeDictionary(); }
    std::string Page(uint32_t nPage)
    {
        int len = 0;
        const char16_t* p = e.GetTextByAddr(0, nPage, 0, &len);
        return Narrow(p, len);
    }
};

// A subbook named dir whose text is narrow A121, A122, A125, then wide
// A123, A124.
uint32_t AddGaijiText(CSubbookBuilder& sb)
{
    return sb.Text().AddArea(0x00, CTextBytes()
                                       .Esc(0x02)
                                       .Esc(0x04)
                                       .Jis(0xA121)
                                       .Jis(0xA122)
                                       .Jis(0xA125)
                                       .Esc(0x05)
                                       .Jis(0xA123)
                                       .Jis(0xA124)
                                       .Esc(0x03)
                                       .Data());
}

}  // namespace

// Narrow and wide fonts of 16, 24, 30 and 48 dots: each font size of the
// options takes the font its glyph height asks for (32 takes the 30-dot
// fonts), and the bitmap of an unmapped code is that font's glyph dot for
// dot, in the engine's bitmap colours; mapped codes are characters and need
// no bitmap.
TEST(GaijiEngine, FontsOfEverySizeDrawnDotForDot)
{
    CTempDir tmp;
    CBookBuilder book(CBookBuilder::kEPWING);
    CSubbookBuilder& sb = book.AddSubbook("GAI", "Gaiji");
    for (int slot = 0; slot < 8; ++slot)
        sb.Font(slot, "F" + std::to_string(slot),
                MakeTestFont(kFontSizes[size_t(slot)][0], kFontSizes[size_t(slot)][1], 0xA121, 20));
    const uint32_t nPage = AddGaijiText(sb);
    ASSERT_TRUE(book.Write(tmp.Path() / "books" / "b"));
    WriteText(tmp.Path() / "books" / "b" / "GAI.map", "hA121\tu3042\nzA123\tu00E9\nhA125\tu0065,u0301\n");
    const fs::path data = tmp.Path() / "data";
    Engine g(data, tmp.Path() / "books");
    ASSERT_EQ(g.e.SelectGroup(u"g.grp", true), 1);

    struct Case
    {
        int nFontSize;
        int nNarrowSlot, nWideSlot;   // the fonts drawn from
    };
    const Case kCases[] = {{16, 0, 1}, {24, 2, 3}, {32, 4, 5}, {48, 6, 7}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nFontSize);
        g.e.SetFontSize(c.nFontSize);
        const std::string html = g.Page(nPage);
        const std::string s = std::to_string(c.nFontSize);
        const std::string files = "src=\"file://" + (data / "files" / "000").string() + "/";
        const std::string half = std::to_string(c.nFontSize / 2);
        EXPECT_EQ(html, "<div class=\"GAI\">&#12354;<img height=\"" + s + "\" width=\"" + half + "\" " + files +
                            "hA122.bmp\"/>&#101;&#769;&#233;<img height=\"" + s + "\" width=\"" + s + "\" " +
                            files + "zA124.bmp\"/><!-- EOF --></div>");
        for (const auto& [szFile, nSlot, nGlyph] :
             {std::tuple{"hA122.bmp", c.nNarrowSlot, 1}, std::tuple{"zA124.bmp", c.nWideSlot, 3}}) {
            SCOPED_TRACE(szFile);
            const uint8_t w = kFontSizes[size_t(nSlot)][0], h = kFontSizes[size_t(nSlot)][1];
            const std::vector<uint8_t> glyph = MakeTestGlyph(w, h, uint32_t(nGlyph));
            EXPECT_TRUE(ReadFileBytes(data / "files" / "000" / szFile) == MakeMonoBmp(w, h, glyph.data()));
        }
    }
    EXPECT_FALSE(fs::exists(data / "files" / "000" / "hA121.bmp"));
    EXPECT_FALSE(fs::exists(data / "files" / "000" / "zA123.bmp"));

    // The engine's bitmap colours reach the next bitmaps it writes.
    g.e.SetFontSize(16);
    g.e.SetBMPColor(200, 10, 20, 0, 0, 50);
    g.Page(nPage);
    const std::vector<uint8_t> glyph = MakeTestGlyph(kFontSizes[0][0], kFontSizes[0][1], 1);
    std::vector<uint8_t> want = MakeMonoBmp(kFontSizes[0][0], kFontSizes[0][1], glyph.data());
    BMP_COLOURS colours;
    colours.fgR = 200, colours.fgG = 10, colours.fgB = 20, colours.bgR = 0, colours.bgG = 0, colours.bgB = 50;
    SetBmpColours(want, colours);
    EXPECT_TRUE(ReadFileBytes(data / "files" / "000" / "hA122.bmp") == want);
}

// The real map of the chimei subbook (a lower-case file name) beside a
// book whose subbook is named chimei: merged and cached by the first
// engine; a later engine reads the cache while the map file is away, and
// parses the file again once it is newer than its cached copy.
TEST(GaijiEngine, RealChimeiMapCachedAndParsedAgainWhenTouched)
{
    QX_REQUIRE_FIXTURE("epwing/basic/chimei.map");
    CTempDir tmp;
    CBookBuilder book(CBookBuilder::kEPWING);
    const uint32_t nPage = AddGaijiText(book.AddSubbook("CHIMEI", "Chimei"));
    const fs::path root = tmp.Path() / "books" / "b";
    ASSERT_TRUE(book.Write(root));
    fs::copy_file(FixturePath("epwing/basic/chimei.map"), root / "chimei.map");
    fs::permissions(root / "chimei.map", fs::perms::owner_write, fs::perm_options::add);
    const fs::path data = tmp.Path() / "data";
    // A121 is U+00E1, A122 U+00E0, A125 U+0251 U+0300; the wide codes are
    // not in the map (its fonts are absent: images without files).
    const std::string kMapped = "&#225;&#224;&#593;&#768;";
    {
        Engine g(data, tmp.Path() / "books");
        ASSERT_EQ(g.e.SelectGroup(u"g.grp", true), 1);
        EXPECT_NE(g.Page(nPage).find(kMapped), std::string::npos) << g.Page(nPage);
    }
    ASSERT_TRUE(fs::exists(data / "GaijiMap.db"));
    fs::rename(root / "chimei.map", tmp.Path() / "chimei.map");
    {
        Engine g(data, tmp.Path() / "books");
        ASSERT_EQ(g.e.SelectGroup(u"g.grp", true), 1);
        EXPECT_NE(g.Page(nPage).find(kMapped), std::string::npos) << "from the cache: " << g.Page(nPage);
    }
    // The file back with A121 mapped otherwise and a newer time.
    const std::vector<uint8_t> bytes = ReadFileBytes(tmp.Path() / "chimei.map");
    std::string text(bytes.begin(), bytes.end());
    const std::string kOld = "hA121\tu00E1\t", kNew = "hA121\tu3042\t";
    const size_t nAt = text.find(kOld);
    ASSERT_NE(nAt, std::string::npos);
    text.replace(nAt, kOld.size(), kNew);
    WriteText(root / "chimei.map", text);
    fs::last_write_time(root / "chimei.map", fs::last_write_time(data / "GaijiMap.db") + std::chrono::seconds(10));
    {
        Engine g(data, tmp.Path() / "books");
        ASSERT_EQ(g.e.SelectGroup(u"g.grp", true), 1);
        EXPECT_NE(g.Page(nPage).find("&#12354;&#224;"), std::string::npos) << "parsed again: " << g.Page(nPage);
    }
}
