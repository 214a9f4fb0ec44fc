// CEBReaderTest.cpp -- opening book files into a reader: the real EPWING
// books, then books built for each case (names, index tables, data files,
// fonts), areas, reopening and closing.
#include "reader/CEBReader.h"

#include <cstring>
#include <functional>
#include <string>

#include "reader/BookLayout.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

// Paths are handed over as UTF-16 because OpenBook, OpenFontFile and GetPath all deal in
// std::u16string.
std::u16string U16(const std::filesystem::path& p)
{
    return p.u16string();
}

const char kLabelText[] = "[00]\x96\x7B\x95\xB6";   // [00]本文
const char kLabelHeadings[] =                         // [05]前方一致表記形見出し
    "[05]\x91\x4F\x95\xFB\x88\xEA\x92\x76\x95\x5C\x8B\x4C\x8C\x60\x8C\xA9\x8F\x6F\x82\xB5";
const char kLabelIndex[] =                            // [91]前方一致表記形INDEX
    "[91]\x91\x4F\x95\xFB\x88\xEA\x92\x76\x95\x5C\x8B\x4C\x8C\x60INDEX";

// A book with one EPWING subbook "A" whose text file has one text area.
CBookBuilder OneAreaBook(CBookBuilder::Layout layout = CBookBuilder::kEPWING)
{
    // The index table takes page 1, so the area begins on page 2, and its first word is 1F02,
    // which ReopenAndClose reads back. The layout decides the path to open: A/DATA/HONMON for
    // EPWING, A/START for EB.
    CBookBuilder book(layout);
    book.AddSubbook("A", "A").Text().AddArea(0x00, CTextBytes().Esc(0x02).Ascii("A").Esc(0x03).Data());
    return book;
}

}  // namespace

// The expected table is shared by plain and ebzip copies of two books, so compression must not
// show in anything the reader reports. The last path names the .ebz file outright.
TEST(CEBReader, RealEpwingBooksOpen)
{
    const char* kFiles[] = {"epwing/basic/test/DATA/HONMON", "epwing/basic/chimei/DATA/HONMON",
                            "epwing/ebzip/test/DATA/HONMON", "epwing/ebzip/chimei/DATA/HONMON",
                            "epwing/ebzip/test/DATA/HONMON.ebz"};
    for (const char* szFile : kFiles) {
        SCOPED_TRACE(szFile);
        QX_REQUIRE_FIXTURE(std::filesystem::path(szFile).parent_path().string());
        CEBReader r;
        ASSERT_EQ(r.OpenBook(U16(FixturePath(szFile)), 1, 1), 1);
        EXPECT_EQ(r.IsOpened(), 1);
        EXPECT_EQ(r.GetType(), kDictTypeEPWING);
        EXPECT_EQ(r.IsSebxa(), 0);
        EXPECT_EQ(r.GetBookFile().GetBookType(), 0x20);
        EXPECT_EQ(r.GetBookFile().GetEntryCount(), 3);
        ASSERT_EQ(r.Areas().GetCount(), 3);
        struct Want
        {
            uint32_t id, first, count;
            uint8_t validity;
            uint8_t style[3];
            const char* szLabel;
        };
        // The areas follow one another without a gap: text on page 2, headings on page 3, index on
        // pages 4 and 5. Page 1 holds the index table and belongs to no area.
        const Want kWant[] = {
            {0x00, 2, 1, 1, {0x41, 0x55, 0x40}, kLabelText},
            {0x05, 3, 1, 1, {0x41, 0x55, 0x40}, kLabelHeadings},
            {0x91, 4, 2, 2, {0x41, 0x55, 0x40}, kLabelIndex},
        };
        for (int i = 0; i < 3; ++i) {
            const AREA_INFO* a = r.Areas().GetArea(i);
            EXPECT_EQ(a->id, kWant[i].id);
            EXPECT_EQ(a->firstPage, kWant[i].first);
            EXPECT_EQ(a->pageCount, kWant[i].count);
            EXPECT_EQ(a->validity, kWant[i].validity);
            EXPECT_EQ(std::memcmp(a->style, kWant[i].style, 3), 0) << "area " << i;
            EXPECT_STREQ(a->label, kWant[i].szLabel);
        }
        // The last page is first page plus count less one, here 4 + 2 - 1 = 5. The lookups below
        // probe both sides of that range: page 5 is still in the index area, page 6 is in none.
        EXPECT_EQ(r.Areas().GetLastPage(), 5u);
        EXPECT_EQ(r.FindAreaById(0x91), r.Areas().GetArea(2));
        EXPECT_EQ(r.FindArea(2, 0), r.Areas().GetArea(0));
        EXPECT_EQ(r.FindArea(5, 100), r.Areas().GetArea(2));
        EXPECT_EQ(r.FindArea(1, 0), nullptr);
        EXPECT_EQ(r.FindArea(6, 0), nullptr);
        // The first text bytes: 1F02 (text begins), 1F09 0001 (entry start).
        ASSERT_EQ(r.Cursor().SetPage(2), 1);
        // SetPage puts the cursor at the start of the page and each ReadWord moves it on by two
        // bytes, so the three reads must stay in this order.
        EXPECT_EQ(r.Cursor().ReadWord(), 0x1F02);
        EXPECT_EQ(r.Cursor().ReadWord(), 0x1F09);
        EXPECT_EQ(r.Cursor().ReadWord(), 0x0001);
    }
}

TEST(CEBReader, RealEbzipPagesEqualPlainPages)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    QX_REQUIRE_FIXTURE("epwing/ebzip/test/DATA/HONMON.ebz");
    for (const char* szBook : {"test", "chimei"}) {
        SCOPED_TRACE(szBook);
        CEBReader plain, zipped;
        ASSERT_EQ(plain.OpenBook(U16(FixturePath(std::string("epwing/basic/") + szBook + "/DATA/HONMON")), 1, 1), 1);
        ASSERT_EQ(zipped.OpenBook(U16(FixturePath(std::string("epwing/ebzip/") + szBook + "/DATA/HONMON")), 1, 1), 1);
        // Pages 1 to 5 run from the index table to the last index page of these books. SetPage is
        // asserted because a failed move would leave the buffers with nothing worth comparing; the
        // comparison itself goes on, so several differing pages can be reported in one run.
        for (uint32_t nPage = 1; nPage <= 5; ++nPage) {
            uint8_t a[2048], b[2048];
            ASSERT_EQ(plain.Cursor().SetPage(nPage), 1);
            ASSERT_EQ(zipped.Cursor().SetPage(nPage), 1);
            plain.Cursor().ReadBytes(a, sizeof(a));
            zipped.Cursor().ReadBytes(b, sizeof(b));
            EXPECT_EQ(std::memcmp(a, b, sizeof(a)), 0) << "page " << nPage;
        }
    }
}

// One book and one attempt to open it. The book already has subbook A from OneAreaBook when build
// gets it, so an empty build is enough for the cases that open A, and the others add a subbook B
// beside it.
struct OpenCase
{
    const char* szName;
    std::function<void(CBookBuilder&)> build;
    const char* szOpen;       // path below the book root
    uint32_t nIndexPage;
    // Stands for two results: what OpenBook returns and what IsOpened says afterwards.
    int nExpect;
    // Checked for failed opens too. A missing HONMON9 still gives the EPWING type and a missing
    // HONMONG the data type, so the type follows from the file name and not from a successful
    // read.
    int nType;
};

TEST(CEBReader, OpenBookByFileName)
{
    const OpenCase kCases[] = {
        {"EPWING HONMON", [](CBookBuilder&) {}, "A/DATA/HONMON", 1, 1, kDictTypeEPWING},
        {"lower-case honmon opened as HONMON", [](CBookBuilder& b) { b.Names(CBookBuilder::kNamesLower); },
         "A/DATA/HONMON", 1, 1, kDictTypeEPWING},
        {"lower-case path given", [](CBookBuilder& b) { b.Names(CBookBuilder::kNamesLower); },
         "a/data/honmon", 1, 1, kDictTypeEPWING},
        {"HONMON;1 on disk", [](CBookBuilder& b) { b.Names(CBookBuilder::kNamesVersion); },
         "A/DATA/HONMON", 1, 1, kDictTypeEPWING},
        {"HONMON. on disk", [](CBookBuilder& b) { b.Names(CBookBuilder::kNamesDot); },
         "A/DATA/HONMON", 1, 1, kDictTypeEPWING},
        {"HONMON;1 given", [](CBookBuilder& b) { b.Names(CBookBuilder::kNamesVersion); },
         "A/DATA/HONMON;1", 1, 1, kDictTypeEPWING},
        {"HONMON2", [](CBookBuilder& b) { b.AddSubbook("B", "B").TextFileName("DATA/HONMON2").Text().AddArea(0, {1}); },
         "B/DATA/HONMON2", 1, 1, kDictTypeEPWING},
        {"only HONMON.ebz", [](CBookBuilder& b) { b.AddSubbook("B", "B").TextAsEbz().Text().AddArea(0, {1}); },
         "B/DATA/HONMON", 1, 1, kDictTypeEPWING},
        {"index table at page 3",
         [](CBookBuilder& b) { b.AddSubbook("B", "B").IndexPage(3).Text().AddArea(0, {1}); },
         "B/DATA/HONMON", 3, 1, kDictTypeEPWING},
        {"index table looked for at the wrong page",
         [](CBookBuilder& b) { b.AddSubbook("B", "B").IndexPage(3).Text().AddArea(0, {1}); },
         "B/DATA/HONMON", 1, 0, kDictTypeEPWING},
        {"index page 0 read as 1", [](CBookBuilder&) {}, "A/DATA/HONMON", 0, 1, kDictTypeEPWING},
        {"missing text file", [](CBookBuilder&) {}, "A/DATA/HONMON9", 1, 0, kDictTypeEPWING},
        {"count 0 fails", [](CBookBuilder& b) { b.AddSubbook("B", "B").Text().EntryCount(0).AddArea(0, {1}); },
         "B/DATA/HONMON", 1, 0, kDictTypeEPWING},
        {"count 256 fails", [](CBookBuilder& b) { b.AddSubbook("B", "B").Text().EntryCount(256).AddArea(0, {1}); },
         "B/DATA/HONMON", 1, 0, kDictTypeEPWING},
        {"count 255 opens, its table running over three pages",
         [](CBookBuilder& b) {
             // A table for 255 entries does not fit on page 1, so three pages are set aside for it
             // and the first area starts on page 4 instead of page 2.
             CTextFileBuilder& t = b.AddSubbook("B", "B").Text().ReserveTablePages(3);
             for (int i = 0; i < 255; ++i)
                 t.AddArea(uint8_t(i), {uint8_t(i)});
         },
         "B/DATA/HONMON", 1, 1, kDictTypeEPWING},
        {"count beyond the end of the file fails",
         [](CBookBuilder& b) {
             // The count sits in bytes 0 and 1 of the table, high byte first, so setting byte 1
             // alone gives 200. NoTextFile keeps the builder from writing its own text file, and
             // the bare page is stored under that name.
             std::vector<uint8_t> page(2048, 0);
             page[1] = 200;   // 200 entries need a second page the file lacks
             b.AddSubbook("B", "B").NoTextFile().File("DATA/HONMON", page);
         },
         "B/DATA/HONMON", 1, 0, kDictTypeEPWING},
        {"EB START", [](CBookBuilder&) {}, "A/START", 1, 1, kDictTypeEB},
        {"only START.ebz", [](CBookBuilder& b) { b.AddSubbook("B", "B").TextAsEbz().Text().AddArea(0, {1}); },
         "B/START", 1, 1, kDictTypeEB},
        {"data file HONMONG",
         [](CBookBuilder& b) { b.AddSubbook("B", "B").File("DATA/HONMONG", std::vector<uint8_t>(5000, 7)); },
         "B/DATA/HONMONG", 1, 1, kDictTypeData},
        {"sound file HONMONS ignores the index page",
         [](CBookBuilder& b) { b.AddSubbook("B", "B").File("DATA/HONMONS", std::vector<uint8_t>(4096, 7)); },
         "B/DATA/HONMONS", 9, 1, kDictTypeData},
        {"missing data file", [](CBookBuilder&) {}, "A/DATA/HONMONG", 1, 0, kDictTypeData},
    };
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.szName);
        // The path to open also chooses the layout of the whole book: a path with START needs an
        // EB book, the others an EPWING one. A new case whose path holds START for another reason
        // would be built in the wrong layout.
        const bool bEB = std::string(c.szOpen).find("START") != std::string::npos;
        CBookBuilder book = OneAreaBook(bEB ? CBookBuilder::kEB : CBookBuilder::kEPWING);
        // Has to run before Write, since naming style, extra subbooks and raw files are settings
        // of the builder that take effect when the book is written.
        c.build(book);
        CTempDir dir;
        ASSERT_TRUE(book.Write(dir.Path()));
        CEBReader r;
        EXPECT_EQ(r.OpenBook(U16(dir.Path() / c.szOpen), c.nIndexPage, 0), c.nExpect);
        EXPECT_EQ(r.IsOpened(), c.nExpect);
        EXPECT_EQ(r.GetType(), c.nType);
        // A failed open must leave the cursor without a file. That matters most where the file
        // does exist, as with a count of 0 or a wrong index page: page 1 is there on disk, yet it
        // must not be readable.
        if (!c.nExpect) {
            EXPECT_EQ(r.Cursor().SetPage(1), 0);
        }
    }
}

// Two lists with different limits: the book file keeps the whole table of 255 entries, while the
// area list stops at kMaxAreas. Entries from index 53 on can be reached through GetEntry but have
// no area.
TEST(CEBReader, ManyEntriesKeepTheFirst53Areas)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    CTextFileBuilder& t = book.AddSubbook("B", "B").Text().ReserveTablePages(3);
    for (int i = 0; i < 255; ++i)
        t.AddArea(uint8_t(i), {uint8_t(i)});
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "B/DATA/HONMON"), 1, 0), 1);
    EXPECT_EQ(r.GetBookFile().GetEntryCount(), 255);
    EXPECT_EQ(r.GetBookFile().GetEntry(254)->id, 254);
    // The table takes pages 1 to 3 and the one-byte areas take a page each, so entry i starts on
    // page 4 + i, and entry 254 on page 258.
    EXPECT_EQ(r.GetBookFile().GetEntry(254)->firstPage, 4u + 254);
    ASSERT_EQ(r.Areas().GetCount(), CAreaList::kMaxAreas);
    // Ids were given out as the loop index, so id 52 at index 52 shows that the first entries were
    // kept, in table order.
    EXPECT_EQ(r.Areas().GetArea(52)->id, 52u);
}

TEST(CEBReader, EntriesWithoutPagesMakeNoArea)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    CTextFileBuilder& t = book.AddSubbook("B", "B").Text();
    // The values after the id are first page and page count. First page 0 is what drops this
    // entry, even though it claims 5 pages.
    t.AddEntry({0x01, 0, 5, 0, {0, 0, 0}});
    t.AddArea(0x00, {1, 2});
    t.AddEntry({0xFF, 9, 1, 0, {0, 0, 0}});
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "B/DATA/HONMON"), 1, 0), 1);
    ASSERT_EQ(r.Areas().GetCount(), 2);
    EXPECT_EQ(r.Areas().GetArea(0)->id, 0u);
    EXPECT_EQ(r.FindAreaById(0x01), nullptr);
    EXPECT_EQ(r.Areas().GetComplexGroupCount(), 1);
    // The group is given as an index into the area list, not into the table. The 0xFF entry is
    // third in the table, but with the first entry dropped it becomes area 1.
    EXPECT_EQ(r.Areas().GetComplexGroup(0), 1);
    EXPECT_EQ(r.Areas().GetLastPage(), 9u);
}

TEST(CEBReader, DataFileArea)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    // 3 * 2048 + 100 bytes: the 100 bytes after the third page do not count as a page, so the area
    // below has 3.
    book.AddSubbook("B", "B").File("DATA/HONMONG", std::vector<uint8_t>(3 * 2048 + 100, 1));
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "B/DATA/HONMONG"), 1, 0), 1);
    ASSERT_EQ(r.Areas().GetCount(), 1);
    const AREA_INFO* a = r.Areas().GetArea(0);
    // A data file has no index table, so its single area is made up by the reader. Table ids are
    // one byte wide, so this id cannot be confused with one of them.
    EXPECT_EQ(a->id, 0xFFFFFFFFu);
    EXPECT_EQ(a->firstPage, 1u);
    EXPECT_EQ(a->pageCount, 3u);
    EXPECT_STREQ(a->label, "HONMONG");
    // Areas from page 1 are never found by address.
    EXPECT_EQ(r.FindArea(2, 0), nullptr);
}

// Codes run from 0x21 to 0x7E in the low byte, 94 to a row, and then go on at 0x21 of the next
// row. So 95 characters from 0xA121 end at 0xA221, and 156 from 0x0121 fill one row and leave 62,
// ending at 0x0221 + 61 = 0x025E.
TEST(CEBReader, EBFontsAndEbgMode)
{
    struct Case
    {
        const char* szName;
        uint16_t nNarrowFirst;
        uint16_t nCount;
        // Where the first code decides the mode, some cases start from the opposite value, so that
        // a flag left untouched would fail: 0xA121 has to clear a set flag and 0x0121 has to set a
        // clear one.
        int bEBGBefore;
        int bEBGAfter;
        // 0 means the last code is not checked.
        uint16_t nNarrowLast;
    };
    const Case kCases[] = {
        {"JIS narrow font", 0xA121, 10, 1, 0, 0xA12A},
        {"narrow font of 95 characters ends on the next row", 0xA121, 95, 0, 0, 0xA221},
        {"narrow font of 94 characters ends at the row end", 0xA121, 94, 0, 0, 0xA17E},
        {"EBG narrow font at 0x0121", 0x0121, 10, 0, 1, 0x012A},
        {"EBG narrow font ending late in its second row", 0x0121, 156, 0, 1, 0x025E},
        {"EBG narrow font ending at the end of its first row", 0x0121, 94, 0, 1, 0x017E},
        {"first code between the ranges keeps the flag set", 0x2121, 1, 1, 1, 0},
        {"first code between the ranges keeps the flag clear", 0x2121, 1, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CBookBuilder book(CBookBuilder::kEB);
        CTextFileBuilder& t = book.AddSubbook("A", "A").Text();
        t.AddArea(0x00, {1});
        // The wide font starts at 0xA121 in every case, yet the flag stays set when the narrow
        // font starts at 0x2121. Only the narrow font's first code decides the EBG mode.
        t.AddFontArea(0xF1, 16, 16, 0xA121, 3, {});
        t.AddFontArea(0xF2, 8, 16, c.nNarrowFirst, c.nCount, {});
        CTempDir dir;
        ASSERT_TRUE(book.Write(dir.Path()));
        CEBReader r;
        r.SetEBG(c.bEBGBefore);
        ASSERT_EQ(r.OpenBook(U16(dir.Path() / "A/START"), 1, 0), 1);
        EXPECT_EQ(r.IsEBG(), c.bEBGAfter);
        // Record 0 is the narrow font and record 1 the wide one, although the wide area comes
        // first in the table.
        FONT_INFO n = r.GetFont(0), w = r.GetFont(1);
        EXPECT_EQ(n.width, 8);
        EXPECT_EQ(n.height, 16);
        EXPECT_EQ(n.firstCode, c.nNarrowFirst);
        EXPECT_EQ(n.count, c.nCount);
        if (c.nNarrowLast) {
            EXPECT_EQ(n.lastCode, c.nNarrowLast);
        }
        EXPECT_EQ(n.page, r.FindAreaById(0xF2)->firstPage);
        EXPECT_EQ(w.width, 16);
        EXPECT_EQ(w.count, 3);
        EXPECT_EQ(w.lastCode, 0xA123);
        // There are two records; an index past them gives a font of width 0.
        EXPECT_EQ(r.GetFont(2).width, 0);
    }
}

// A font header of no characters (a zeroed or damaged font page) names no
// codes, so the decoder takes none of the text for gaiji.
TEST(CEBReader, FontOfNoCharactersNamesNoCodes)
{
    struct Case
    {
        const char* szName;
        uint16_t nFirst;
    };
    const Case kCases[] = {
        {"header of zeros", 0x0000},
        {"JIS first code, count 0", 0xA121},
        {"EBG first code, count 0", 0x0121},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CBookBuilder book(CBookBuilder::kEB);
        CTextFileBuilder& t = book.AddSubbook("A", "A").Text();
        t.AddArea(0x00, {1});
        t.AddFontArea(0xF2, 8, 16, c.nFirst, 0, {});
        CTempDir dir;
        ASSERT_TRUE(book.Write(dir.Path()));
        CEBReader r;
        ASSERT_EQ(r.OpenBook(U16(dir.Path() / "A/START"), 1, 0), 1);
        // With count 0 there is no last code to work out. First code plus count less one would
        // turn the zeroed header into 0xFFFF in 16 bits, a range covering every code, so 0 is
        // required instead.
        EXPECT_EQ(r.GetFont(0).lastCode, 0);

        // The same header again, now at the start of a font file of its own. An empty font is no
        // reason to refuse the file: it opens, and it must name no codes here either.
        std::filesystem::path font = dir.Path() / "GAI16H";
        ASSERT_TRUE(WriteFileBytes(font, MakeFontData(8, 16, c.nFirst, 0, {})));
        CEBReader f;
        ASSERT_EQ(f.OpenFontFile(U16(font)), 1);
        EXPECT_EQ(f.GetFont(0).lastCode, 0);
    }
}

TEST(CEBReader, FontFiles)
{
    CTempDir dir;
    std::filesystem::path font = dir.Path() / "GAI16H";
    ASSERT_TRUE(WriteFileBytes(font, MakeFontData(8, 16, 0xA121, 100, {{0xFF}})));
    CEBReader r;
    ASSERT_EQ(r.OpenFontFile(U16(font)), 1);
    EXPECT_EQ(r.GetType(), kDictTypeGaiji);
    FONT_INFO f = r.GetFont(0);
    EXPECT_EQ(f.width, 8);
    EXPECT_EQ(f.height, 16);
    EXPECT_EQ(f.count, 100);
    EXPECT_EQ(f.firstCode, 0xA121);
    // 100 characters fill the row 0xA121 to 0xA17E with 94 and leave 6 for the next one, 0xA221 to
    // 0xA226.
    EXPECT_EQ(f.lastCode, 0xA226);
    EXPECT_EQ(f.page, 1u);
    ASSERT_EQ(r.Areas().GetCount(), 1);
    // One page for the header and one for the dots: 100 characters of 16 bytes are 1600 bytes,
    // which fit in 2048. The first byte of page 2 is therefore the 0xFF of the first character.
    EXPECT_EQ(r.Areas().GetArea(0)->pageCount, 2u);
    // A font file's reader takes no further fonts.
    EXPECT_EQ(r.AddFont(8, 16, 1, 0xA121, 0xA121), 0);
    ASSERT_EQ(r.Cursor().SetPage(2), 1);
    EXPECT_EQ(r.Cursor().ReadByte(), 0xFF);

    CEBReader missing;
    EXPECT_EQ(missing.OpenFontFile(U16(dir.Path() / "NONE")), 0);
    EXPECT_EQ(missing.IsOpened(), 0);
    // Too short for the block reader.
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "TINY", {1, 2, 3}));
    EXPECT_EQ(missing.OpenFontFile(U16(dir.Path() / "TINY")), 0);
}

TEST(CEBReader, AddFontChoosesTheRecordBySize)
{
    CBookBuilder book = OneAreaBook();
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    EXPECT_EQ(r.AddFont(8, 16, 1, 0xA121, 0xA121), 0);   // not a book yet
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "A/DATA/HONMON"), 1, 0), 1);
    struct Case
    {
        const char* szName;
        int w, h, nSlot;
    };
    // A font is narrow when its height exceeds its width by more than 2: 16x18 differs by 2 and
    // goes to record 1, 16x19 differs by 3 and goes to record 0.
    const Case kCases[] = {
        {"8x16 narrow", 8, 16, 0}, {"16x16 wide", 16, 16, 1}, {"12x24 narrow", 12, 24, 0},
        {"24x24 wide", 24, 24, 1}, {"16x18 narrow (difference 2 is wide)", 16, 18, 1},
        {"16x19 narrow", 16, 19, 0},
    };
    // The cases share one reader, so from the third on each AddFont replaces a font that an
    // earlier case left in the same record.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(r.AddFont(c.w, c.h, 5, 0xB121, 0xB125), 1);
        FONT_INFO f = r.GetFont(c.nSlot);
        EXPECT_EQ(f.width, c.w);
        EXPECT_EQ(f.height, c.h);
        EXPECT_EQ(f.count, 5);
        EXPECT_EQ(f.firstCode, 0xB121);
        EXPECT_EQ(f.lastCode, 0xB125);
        // AddFont is given no page; the record gets page 1, the same as for a font file opened by
        // itself.
        EXPECT_EQ(f.page, 1u);
    }
}

TEST(CEBReader, ReopenAndClose)
{
    CBookBuilder book = OneAreaBook();
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "A/DATA/HONMON"), 1, 0), 1);
    ASSERT_EQ(r.AddFont(8, 16, 5, 0xA121, 0xA125), 1);
    // Close lets go of the file but keeps the path and the added fonts, which is why Reopen can do
    // its work without arguments.
    EXPECT_EQ(r.Close(), 1);
    EXPECT_EQ(r.IsOpened(), 0);
    EXPECT_EQ(r.Cursor().SetPage(2), 0);
    ASSERT_EQ(r.Reopen(), 1);
    EXPECT_EQ(r.IsOpened(), 1);
    EXPECT_EQ(r.Areas().GetCount(), 1);
    EXPECT_EQ(r.GetFont(0).count, 5);   // fonts added by the owner stay
    ASSERT_EQ(r.Cursor().SetPage(2), 1);
    EXPECT_EQ(r.Cursor().ReadWord(), 0x1F02);

    std::filesystem::remove(dir.Path() / "A/DATA/HONMON");
    // Reopen goes back to the disk. The reader was open before this call, and the failure leaves
    // it closed rather than on its old contents.
    EXPECT_EQ(r.Reopen(), 0);
    EXPECT_EQ(r.IsOpened(), 0);
}

// The file name F says nothing about its kind, so Reopen has to remember that the file was opened
// as a font and read its header again; treated as a book it would not come back with the gaiji
// type.
TEST(CEBReader, ReopenFontFile)
{
    CTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "F", MakeFontData(16, 16, 0xA121, 4, {})));
    CEBReader r;
    ASSERT_EQ(r.OpenFontFile(U16(dir.Path() / "F")), 1);
    ASSERT_EQ(r.Reopen(), 1);
    EXPECT_EQ(r.GetType(), kDictTypeGaiji);
    EXPECT_EQ(r.GetFont(0).count, 4);
}

TEST(CEBReader, FindArea)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    CTextFileBuilder& t = book.AddSubbook("A", "A").Text();
    t.AddArea(0x00, std::vector<uint8_t>(3 * 2048, 1));   // pages 2-4
    t.AddArea(0x91, std::vector<uint8_t>(2048, 1));       // page 5
    t.AddEntry({0x01, 1, 10, 0, {0, 0, 0}});               // from page 1: never found
    // Covers pages 4 to 7, so it shares page 4 with the text and page 5 with the index. On both
    // the area earlier in the table wins, and page 6 is the first one this entry gets.
    t.AddEntry({0x02, 4, 4, 0, {0, 0, 0}});                // overlaps, later in the table
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "A/DATA/HONMON"), 1, 0), 1);
    struct Case
    {
        const char* szName;
        uint32_t nPage;
        int nOffset;
        // Index in the area list. It equals the position in the table here, because all four
        // entries have a first page other than 0 and so make an area.
        int nArea;    // -1: none
    };
    const Case kCases[] = {
        {"first page of the text", 2, 0, 0},
        {"last page of the text", 4, 2047, 0},
        {"offset 2048 counts as the next page", 4, 2048, 1},
        {"index area", 5, 0, 1},
        {"past the index area, in the later overlapping entry", 6, 0, 3},
        {"page 1 holds only an area from page 1", 1, 0, -1},
        {"after every area", 8, 0, -1},
        {"page 0", 0, 0, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // Pointers are compared, so FindArea has to return the list's own element and not a copy.
        EXPECT_EQ(r.FindArea(c.nPage, c.nOffset), c.nArea < 0 ? nullptr : r.Areas().GetArea(c.nArea));
    }
    // Index 3 also shows that the entry from page 1 does take its place in the list, at index 2;
    // it is just passed over by the search by address.
    EXPECT_EQ(r.FindAreaById(0x02), r.Areas().GetArea(3));
    EXPECT_EQ(r.FindAreaById(0x03), nullptr);
}

TEST(CEBReader, TableHeaderAndDisplayInformationKept)
{
    CBookBuilder book(CBookBuilder::kEPWING);
    CTextFileBuilder& t = book.AddSubbook("A", "A").Text();
    // The values are picked to differ from what other books here hold, such as type 0x20 in the
    // real ones, so a default cannot pass for a value read from the file.
    t.BookType(0x50).Treatment(2).HeaderByte(15, 0x77);
    t.DisplayInfo({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x99});
    t.AddArea(0x00, {1});
    t.AddArea(0x01, {1});
    CTempDir dir;
    ASSERT_TRUE(book.Write(dir.Path()));
    CEBReader r;
    ASSERT_EQ(r.OpenBook(U16(dir.Path() / "A/DATA/HONMON"), 1, 0), 1);
    const CBookFile& f = r.GetBookFile();
    EXPECT_EQ(f.GetBookType(), 0x50);
    EXPECT_EQ(f.GetHeader()[0], 0);
    // Byte 1 is the low byte of the entry count: the two areas are counted, the display
    // information is not.
    EXPECT_EQ(f.GetHeader()[1], 2);
    EXPECT_EQ(f.GetHeader()[4], 2);
    EXPECT_EQ(f.GetHeader()[15], 0x77);
    EXPECT_EQ(f.GetDisplayInfo()[0], 1);
    EXPECT_EQ(f.GetDisplayInfo()[4], 1);
    // Bytes 0, 4 and 15 are the ones set above; the last of them shows that the 16 bytes were kept
    // to the end.
    EXPECT_EQ(f.GetDisplayInfo()[15], 0x99);
    EXPECT_EQ(f.IsEpwing(), 1);
    EXPECT_EQ(f.GetPath(), U16(dir.Path() / "A/DATA/HONMON"));
}
