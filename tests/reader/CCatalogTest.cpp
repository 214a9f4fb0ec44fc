// CCatalogTest.cpp -- catalog files: the real EPWING books of the fixtures,
// then CATALOG, CATALOGS and S-EBXA index files built for each case.
#include "reader/CCatalog.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "reader/BookLayout.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

// Gives a path in the UTF-16 form that ReadCatalog and ReadSsedInfo take. Expected catalog paths
// go through it too, so both sides of a path comparison are built the same way.
std::u16string U16(const std::filesystem::path& p)
{
    return p.u16string();
}

// "TEST" and "地名" in Shift_JIS, as the fixture catalogs hold them in JIS.
const char kTestTitle[] = "\x82\x73\x82\x64\x82\x72\x82\x73";
const char kChimeiTitle[] = "\x92\x6E\x96\xBC";

}  // namespace

// Both fixtures must give the same two subbooks, whichever way their books are stored, so one set
// of expectations serves both. GetCatalogPath has to return the directory passed in with the file
// name CATALOGS joined to it.
TEST(CCatalog, RealEpwingCatalogs)
{
    for (const char* szBook : {"epwing/basic", "epwing/ebzip"}) {
        SCOPED_TRACE(szBook);
        QX_REQUIRE_FIXTURE(std::string(szBook) + "/CATALOGS");
        CCatalog cat;
        ASSERT_EQ(cat.ReadCatalog(U16(FixturePath(szBook)), 1), 2);
        EXPECT_EQ(cat.GetKind(), kCatalogEPWING);
        EXPECT_EQ(cat.IsSingleFile(), 0);
        EXPECT_EQ(cat.GetCatalogPath(), U16(FixturePath(std::string(szBook) + "/CATALOGS")));
        // Directory names keep the blank padding of their 8-byte field: "test" comes back with
        // four blanks. A caller that builds a path from one has to trim it first.
        EXPECT_STREQ(cat.GetDirName(0), "test    ");
        EXPECT_STREQ(cat.GetDirName(1), "chimei  ");
        EXPECT_STREQ(cat.GetTitle(0), kTestTitle);
        EXPECT_STREQ(cat.GetTitle(1), kChimeiTitle);
        for (int i = 0; i < 2; ++i) {
            const SUBBOOK_INFO* s = cat.GetSubbook(i);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->bookType, 0x20);
            EXPECT_EQ(s->charCode, 1);
            EXPECT_EQ(s->indexPage, 1u);
            EXPECT_STREQ(s->fontNames[kFontNarrow16], "");
        }
        // Index 2 is one past the last subbook and -1 lies before the first. The getters that
        // return pointers answer null for such an index, while GetBookType answers 0, so a 0 from
        // it does not prove that the subbook exists.
        EXPECT_EQ(cat.GetSubbook(2), nullptr);
        EXPECT_EQ(cat.GetTitle(-1), nullptr);
        EXPECT_EQ(cat.GetBookType(2), 0);
        EXPECT_EQ(cat.GetBookType(0), 0x20);
    }
}

// The second argument of ReadCatalog chooses the kind of catalog, 1 for EPWING and 0 for EB.
// Asking for EB in a directory that has CATALOGS must fail with no subbooks rather than fall back
// to the EPWING file.
TEST(CCatalog, RealCatalogAsEBCatalogIsMissing)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    CCatalog cat;
    EXPECT_EQ(cat.ReadCatalog(U16(FixturePath("epwing/basic")), 0), 0);
    EXPECT_EQ(cat.GetSubbook(0), nullptr);
}

// One row of the table below. build fills the builder before the book is written, nExpect is both
// the return value of ReadCatalog and the later GetCount, and check may be null where the count
// alone settles the case.
struct CatalogCase
{
    const char* szName;
    CBookBuilder::Layout layout;
    std::function<void(CBookBuilder&)> build;
    int nExpect;
    std::function<void(const CCatalog&)> check;
};

TEST(CCatalog, BuiltCatalogs)
{
    const CatalogCase kCases[] = {
        {"EB, 60 subbooks give 50", CBookBuilder::kEB,
         [](CBookBuilder& b) {
             // The catalog lists 60 subbooks but an EB catalog keeps 50, so valid indexes run from
             // 0 to 49: S49 is the last one kept and index 50 gives null.
             for (int i = 0; i < 60; ++i)
                 b.AddSubbook("S" + std::to_string(i), "T" + std::to_string(i));
         },
         50,
         [](const CCatalog& c) {
             EXPECT_STREQ(c.GetDirName(49), "S49     ");
             EXPECT_EQ(c.GetSubbook(50), nullptr);
         }},
        {"EPWING, 20 subbooks give 12", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             // EPWING has the lower limit of 12, so of S0 to S19 the last one kept is S11. The
             // surplus is dropped and does not make the read fail.
             for (int i = 0; i < 20; ++i)
                 b.AddSubbook("S" + std::to_string(i), "T");
         },
         12, [](const CCatalog& c) { EXPECT_STREQ(c.GetDirName(11), "S11     "); }},
        {"EB record fields", CBookBuilder::kEB,
         [](CBookBuilder& b) { b.AddSubbook("EIWA", "AB").BookType(0x21); },
         1,
         [](const CCatalog& c) {
             const SUBBOOK_INFO* s = c.GetSubbook(0);
             EXPECT_EQ(s->bookType, 0x21);
             EXPECT_EQ(s->charCode, 0);
             EXPECT_EQ(s->indexPage, 1u);
             // The title "AB" is stored as the JIS codes 0x2341 and 0x2342 and converted to
             // Shift_JIS 0x8260 and 0x8261.
             EXPECT_STREQ(s->title, "\x82\x60\x82\x61");
             // rawTitle keeps the unconverted JIS bytes. Comparing 5 bytes takes in the NUL of the
             // literal, so this also checks that the raw title ends after its two characters.
             EXPECT_EQ(std::memcmp(s->rawTitle, "\x23\x41\x23\x42", 5), 0);
             EXPECT_STREQ(s->dirName, "EIWA    ");
             EXPECT_EQ(c.IsEBG(), 0);
         }},
        {"EB, LANGUAGE byte 1 of 1 marks EBG", CBookBuilder::kEB,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             b.Language({0, 1});
         },
         1, [](const CCatalog& c) { EXPECT_EQ(c.IsEBG(), 1); }},
        {"EB, LANGUAGE byte 1 of 2 does not", CBookBuilder::kEB,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             // The first value is 1 here, yet the book must not count as EBG. Together with the
             // case before, where {0, 1} does, this shows that the second value decides and the
             // first is ignored.
             b.Language({1, 2});
         },
         1, [](const CCatalog& c) { EXPECT_EQ(c.IsEBG(), 0); }},
        {"EB, lower-case names", CBookBuilder::kEB,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             b.Language({0, 1});
             // The flag is checked as well as the count because a reader that found the lower-case
             // catalog but missed the lower-case LANGUAGE file would still return 1 subbook.
             b.Names(CBookBuilder::kNamesLower);
         },
         1, [](const CCatalog& c) { EXPECT_EQ(c.IsEBG(), 1); }},
        {"EPWING, lower-case catalogs", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             b.Names(CBookBuilder::kNamesLower);
         },
         1, nullptr},
        {"EPWING, CATALOGS;1", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             // The ";1" is the file version suffix of ISO 9660 discs, which can survive when a
             // disc is copied. The trailing dot in the next case comes from the same naming
             // scheme, for a name without an extension.
             b.Names(CBookBuilder::kNamesVersion);
         },
         1, nullptr},
        {"EPWING, CATALOGS.", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             b.Names(CBookBuilder::kNamesDot);
         },
         1, nullptr},
        {"missing catalog", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             b.NoCatalog();
         },
         0, nullptr},
        {"count 0", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             b.AddSubbook("A", "A");
             // The subbook record is still in the file, but the count word says 0. The count word
             // decides, so the record must not be reported.
             b.SubbookCount(0);
         },
         0, [](const CCatalog& c) { EXPECT_EQ(c.GetSubbook(0), nullptr); }},
        {"index page byte 0 gives 1", CBookBuilder::kEPWING,
         [](CBookBuilder& b) { b.AddSubbook("A", "A").RecordIndexByte(0); },
         1, [](const CCatalog& c) { EXPECT_EQ(c.GetSubbook(0)->indexPage, 1u); }},
        {"index page byte 0x80 gives 1", CBookBuilder::kEPWING,
         [](CBookBuilder& b) { b.AddSubbook("A", "A").RecordIndexByte(0x80); },
         1, [](const CCatalog& c) { EXPECT_EQ(c.GetSubbook(0)->indexPage, 1u); }},
        {"index page byte 0x7F kept", CBookBuilder::kEPWING,
         [](CBookBuilder& b) { b.AddSubbook("A", "A").RecordIndexByte(0x7F); },
         1, [](const CCatalog& c) { EXPECT_EQ(c.GetSubbook(0)->indexPage, 0x7Fu); }},
        {"font names in slot order", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             CSubbookBuilder& s = b.AddSubbook("A", "A");
             const char* kNames[] = {"GAI16H", "GAI16F", "GAI24H", "GAI24F",
                                     "GAI30H", "GAI30F", "GAI48H", "GAI48F"};
             // The loop index is both the font slot and the position in kNames, so the array needs
             // one name for each of the kFontSlots slots, in slot order. A new slot needs a new
             // name here.
             for (int i = 0; i < kFontSlots; ++i)
                 s.Font(i, kNames[i], {});
         },
         1,
         [](const CCatalog& c) {
             const SUBBOOK_INFO* s = c.GetSubbook(0);
             EXPECT_STREQ(s->fontNames[kFontNarrow16], "GAI16H  ");
             EXPECT_STREQ(s->fontNames[kFontWide16], "GAI16F  ");
             EXPECT_STREQ(s->fontNames[kFontNarrow24], "GAI24H  ");
             EXPECT_STREQ(s->fontNames[kFontWide30], "GAI30F  ");
             EXPECT_STREQ(s->fontNames[kFontNarrow48], "GAI48H  ");
             EXPECT_STREQ(s->fontNames[kFontWide48], "GAI48F  ");
         }},
        {"extension record read when char code is above 1", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             // Only subbook A gets an extension record. B keeps the default char code, and its
             // extName1 must stay empty, which shows that A's values do not carry over to the next
             // subbook.
             b.AddSubbook("A", "A").CharCode(2).Extension("HONMONG", "HONMONS", "NAME3", 7, 0x11, 0x12);
             b.AddSubbook("B", "B");
         },
         2,
         [](const CCatalog& c) {
             const SUBBOOK_INFO* s = c.GetSubbook(0);
             EXPECT_EQ(s->charCode, 2);
             EXPECT_STREQ(s->extName1, "HONMONG ");
             EXPECT_STREQ(s->extName2, "HONMONS ");
             EXPECT_STREQ(s->extName3, "NAME3   ");
             EXPECT_EQ(s->extKind, 7);
             EXPECT_EQ(s->dataKind, 0x11);
             EXPECT_EQ(s->textKind, 0x12);
             EXPECT_STREQ(c.GetSubbook(1)->extName1, "");
         }},
        {"extension records of 12 subbooks beyond the first page", CBookBuilder::kEPWING,
         [](CBookBuilder& b) {
             // Each subbook stores its own number as textKind, so reading 11 from the last one
             // proves that its own extension record was found and not a neighbour's.
             for (int i = 0; i < 12; ++i)
                 b.AddSubbook("S" + std::to_string(i), "T").CharCode(2).Extension("X", "Y", "Z", 1, 2, uint8_t(i));
         },
         12,
         [](const CCatalog& c) {
             EXPECT_EQ(c.GetSubbook(11)->textKind, 11);
             EXPECT_STREQ(c.GetSubbook(11)->extName1, "X       ");
         }},
        {"no extension record for char code 1", CBookBuilder::kEPWING,
         [](CBookBuilder& b) { b.AddSubbook("A", "A").Extension("HONMONG", "", "", 1, 0x11, 0x11); },
         1, [](const CCatalog& c) { EXPECT_EQ(c.GetSubbook(0)->textKind, 0); }},
    };
    for (const CatalogCase& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir dir;
        CBookBuilder book(c.layout);
        c.build(book);
        ASSERT_TRUE(book.Write(dir.Path()));
        CCatalog cat;
        // The layout of the case also selects the kind of catalog to look for, so the builder and
        // the reader agree on the file name and the record format.
        EXPECT_EQ(cat.ReadCatalog(U16(dir.Path()), c.layout == CBookBuilder::kEPWING), c.nExpect);
        EXPECT_EQ(cat.GetCount(), c.nExpect);
        // The kind is expected even in the cases that return 0, such as the missing catalog: it
        // follows from the request and not from a successful read.
        EXPECT_EQ(cat.GetKind(), c.layout == CBookBuilder::kEPWING ? kCatalogEPWING : kCatalogEB);
        if (c.check)
            c.check(cat);
    }
}

TEST(CCatalog, DamagedCatalogFiles)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> data;
        int nExpect;
    };
    std::vector<uint8_t> page(BookLayout::kPageSize, 0);
    // The count is a big-endian word at the start of the file, so a 3 in byte 1 announces three
    // subbooks.
    page[1] = 3;
    // Forty bytes pass the 32-byte minimum but cannot hold three records. The expected result is
    // still 3: records cut off by the end of the file are counted and do not make the read fail.
    std::vector<uint8_t> shortFile(page.begin(), page.begin() + 40);
    const Case kCases[] = {
        {"empty file", {}, 0},
        {"shorter than 32 bytes", {0, 1, 0, 0}, 0},
        {"records cut off by the end of the file", shortFile, 3},
        {"count word 0xFFFF", std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         12},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.Path() / "CATALOGS", c.data));
        CCatalog cat;
        // The count word 0xFFFF sits in a file of exactly 32 bytes, the shortest length accepted,
        // and is cut to the EPWING limit of 12. The 4-byte file announces one subbook but is
        // refused for its length.
        EXPECT_EQ(cat.ReadCatalog(U16(dir.Path()), 1), c.nExpect);
    }
}

namespace {

// An S-EBXA index header with a title and font records.
std::vector<uint8_t> SsedInfo(const std::string& title, const std::vector<std::pair<uint8_t, std::string>>& records)
{
    using namespace BookLayout;
    std::vector<uint8_t> out(kSsedHeaderSize, 0);
    std::memcpy(out.data(), kSsedMagic, kSsedMagicSize);
    // The length byte holds the full title size, while the copy below stops before the record
    // count byte. A title that is too long therefore gives a header whose length claims more than
    // was copied, without damaging the count.
    out[kSsedTitleLength] = uint8_t(title.size());
    std::memcpy(out.data() + kSsedTitle, title.data(), std::min<size_t>(title.size(), kSsedRecordCount - kSsedTitle));
    out[kSsedRecordCount] = uint8_t(records.size());
    for (const auto& r : records) {
        std::vector<uint8_t> rec(kSsedRecordSize, 0);
        rec[kSsedRecordKind] = r.first;
        // As with the title, the stored length is that of the whole name even if the copy has to
        // be cut to the record. The 10-byte name in the cases below depends on this to reach the
        // reader with a length above 8.
        rec[kSsedNameLength] = uint8_t(r.second.size());
        std::memcpy(rec.data() + kSsedName, r.second.data(), std::min<size_t>(r.second.size(), kSsedRecordSize - kSsedName));
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

}  // namespace

TEST(CCatalog, SsedInfoFiles)
{
    struct Case
    {
        const char* szName;
        const char* szFile;
        std::vector<uint8_t> data;
        int nExpect;
        std::function<void(const SUBBOOK_INFO&)> check;
    };
    std::vector<uint8_t> badMagic = SsedInfo("T", {});
    // Everything else in this header is valid, so a refusal can only come from the comparison of
    // the magic, which has to reach its eighth byte.
    badMagic[7] = 'X';
    std::vector<uint8_t> cut = SsedInfo("T", {{0xF2, "NARROW"}, {0xF1, "WIDE"}});
    // Taking 10 bytes off the end damages only the second record. The reader must keep NARROW from
    // the whole first record, leave the wide font empty and still return 1.
    cut.resize(cut.size() - 10);
    const Case kCases[] = {
        {"title, fonts and directory name", "KOJIEN.IDX",
         SsedInfo("Title", {{0xF1, "W16"}, {0xF2, "N16"}, {0x10, "OTHER"}, {0xF7, "W48"}, {0xF8, "N48"}}), 1,
         [](const SUBBOOK_INFO& s) {
             // The record kind selects the font slot: 0xF1 is wide 16, 0xF2 narrow 16, 0xF7 wide
             // 48 and 0xF8 narrow 48. Kind 0x10 is no font and is passed over without stopping the
             // records behind it. Unlike catalog names, these come back without blank padding.
             EXPECT_STREQ(s.title, "Title");
             EXPECT_STREQ(s.fontNames[kFontWide16], "W16");
             EXPECT_STREQ(s.fontNames[kFontNarrow16], "N16");
             EXPECT_STREQ(s.fontNames[kFontWide48], "W48");
             EXPECT_STREQ(s.fontNames[kFontNarrow48], "N48");
             EXPECT_STREQ(s.fontNames[kFontWide24], "");
             // The directory name is taken from the file name without its extension, in the case
             // it has on disk, and is cut to 8 bytes when longer.
             EXPECT_STREQ(s.dirName, "KOJIEN");
             EXPECT_EQ(s.bookType, 0);
             EXPECT_EQ(s.charCode, 1);
             EXPECT_EQ(s.indexPage, 1u);
         }},
        {"long base name cut to 8 bytes", "ABCDEFGHIJK.IDX", SsedInfo("T", {}), 1,
         [](const SUBBOOK_INFO& s) { EXPECT_STREQ(s.dirName, "ABCDEFGH"); }},
        {"name longer than 8 bytes cut", "A.IDX", SsedInfo("T", {{0xF3, "ABCDEFGHIJ"}}), 1,
         [](const SUBBOOK_INFO& s) { EXPECT_STREQ(s.fontNames[kFontWide24], "ABCDEFGH"); }},
        {"records cut short stop early", "A.IDX", cut, 1,
         [](const SUBBOOK_INFO& s) {
             EXPECT_STREQ(s.fontNames[kFontNarrow16], "NARROW");
             EXPECT_STREQ(s.fontNames[kFontWide16], "");
         }},
        {"title length above 80 cut to 80", "A.IDX",
         [] {
             // The title runs over the record count byte, which then asks for
             // records the file does not have.
             std::vector<uint8_t> v = SsedInfo("", {});
             // The fill sets the record count byte to 'A', which is 65, although no record
             // follows. The read must still succeed, with the title cut from the claimed 200 bytes
             // to 80.
             std::fill(v.begin() + BookLayout::kSsedTitle, v.end(), 'A');
             v[BookLayout::kSsedTitleLength] = 200;
             return v;
         }(),
         1, [](const SUBBOOK_INFO& s) { EXPECT_EQ(std::string(s.title), std::string(80, 'A')); }},
        {"magic broken", "A.IDX", badMagic, 0, nullptr},
        {"header cut short", "A.IDX", std::vector<uint8_t>(cut.begin(), cut.begin() + 100), 0, nullptr},
        {"lower-case file name", "kojien.idx", SsedInfo("T", {}), 1,
         [](const SUBBOOK_INFO& s) { EXPECT_STREQ(s.dirName, "kojien"); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.Path() / c.szFile, c.data));
        CCatalog cat;
        EXPECT_EQ(cat.ReadSsedInfo(U16(dir.Path() / c.szFile)), c.nExpect);
        EXPECT_EQ(cat.GetCount(), c.nExpect);
        EXPECT_EQ(cat.GetKind(), kCatalogEPWING);
        // The kind and the single-file mark are expected even when the magic is broken or the
        // header is cut short, so neither one tells a caller that the read succeeded. Only the
        // return value or the count does.
        EXPECT_EQ(cat.IsSingleFile(), 1);
        // The subbook is tested for null so that a failed read is reported by the expectations
        // above and the loop goes on to the next case.
        if (c.check && cat.GetSubbook(0))
            c.check(*cat.GetSubbook(0));
    }
}

TEST(CCatalog, SsedInfoMissingFile)
{
    CTempDir dir;
    CCatalog cat;
    EXPECT_EQ(cat.ReadSsedInfo(U16(dir.Path() / "NONE.IDX")), 0);
}

// A catalog object can be used again, and a failed read must not leave the two subbooks or the
// path of the earlier one visible. The state therefore has to be cleared before the new file is
// looked for, not after it has been opened.
TEST(CCatalog, RereadClearsEarlierRecords)
{
    CTempDir dir;
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "A");
    book.AddSubbook("B", "B");
    ASSERT_TRUE(book.Write(dir.Path()));
    CCatalog cat;
    ASSERT_EQ(cat.ReadCatalog(U16(dir.Path()), 1), 2);
    EXPECT_EQ(cat.ReadCatalog(U16(dir.Path() / "nothing"), 1), 0);
    EXPECT_EQ(cat.GetSubbook(0), nullptr);
    EXPECT_TRUE(cat.GetCatalogPath().empty());
}

TEST(CCatalog, CompressedCatalogsOpen)
{
    CTempDir dir;
    CBookBuilder book(CBookBuilder::kEPWING);
    book.AddSubbook("A", "A");
    // The index page 3 differs from the default of 1, so reading it back from the second subbook
    // shows that the unpacked bytes were used beyond the first record.
    book.AddSubbook("B", "B").RecordIndexByte(3);
    // Only the packed catalog is written, not the whole book, so the reader cannot succeed by
    // finding a plain CATALOGS file beside it.
    ASSERT_TRUE(WriteFileBytes(dir.Path() / "catalogs.ebz", MakeEbz(book.CatalogBytes())));
    CCatalog cat;
    ASSERT_EQ(cat.ReadCatalog(U16(dir.Path()), 1), 2);
    EXPECT_EQ(cat.GetSubbook(1)->indexPage, 3u);
    // The path names the file actually opened, with its lower-case spelling and .ebz extension,
    // and not the standard name that was searched for.
    EXPECT_EQ(cat.GetCatalogPath(), U16(dir.Path() / "catalogs.ebz"));
}
