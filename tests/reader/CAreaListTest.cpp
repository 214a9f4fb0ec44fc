// CAreaListTest.cpp -- index style bytes of areas, as read from a built
// index table and as changed by override triples.
#include "reader/CAreaList.h"

#include <array>
#include <cstring>

#include "reader/CEBReader.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

using namespace qxtest;

namespace {

using Style = std::array<uint8_t, 3>;

// A missing area gives EE EE EE, which no case expects, so the comparison fails with a readable
// value instead of reading through null.
Style StyleOf(const AREA_INFO* a)
{
    return a ? Style{a->style[0], a->style[1], a->style[2]} : Style{0xEE, 0xEE, 0xEE};
}

}  // namespace

// Each case writes a book with a single area, opens it and looks the area up by id, so the bytes
// pass through the real index table.
TEST(CAreaList, StyleBytesFromTheIndexTable)
{
    struct Case
    {
        const char* szName;
        uint8_t nTreatment;
        uint8_t id;
        uint8_t validity;
        Style stored;
        Style expect;
    };
    // Treatment 1 or validity 1 gives defaults, which depend on the id: zeros for 0x30, 0x70 and
    // 0x90, but 41 55 40 for 0x40 and 0x91. The other rows keep the stored bytes, where some ids
    // lose bits 0x0C of the first byte: FF becomes F3 for 0x91, and 0C becomes 00 for 0x60.
    const Case kCases[] = {
        {"validity 1: defaults for a kana index", 0, 0x90, 1, {1, 2, 3}, {0, 0, 0}},
        {"validity 1: defaults for 0x70", 0, 0x70, 1, {1, 2, 3}, {0, 0, 0}},
        {"validity 1: defaults for other ids", 0, 0x91, 1, {1, 2, 3}, {0x41, 0x55, 0x40}},
        {"treatment 1: defaults whatever the flag", 1, 0x30, 2, {1, 2, 3}, {0, 0, 0}},
        {"treatment 1: defaults for 0x40", 1, 0x40, 0, {1, 2, 3}, {0x41, 0x55, 0x40}},
        {"stored bytes, first byte masked for 0x91", 0, 0x91, 2, {0xFF, 0x12, 0x34}, {0xF3, 0x12, 0x34}},
        {"stored bytes, masked for 0x60", 2, 0x60, 0, {0x0C, 1, 2}, {0x00, 1, 2}},
        {"stored bytes, not masked for 0x90", 0, 0x90, 0, {0xFF, 0x12, 0x34}, {0xFF, 0x12, 0x34}},
        {"stored bytes, not masked for 0x71", 0, 0x71, 2, {0x0C, 0, 0}, {0x0C, 0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CBookBuilder book(CBookBuilder::kEPWING);
        CTextFileBuilder& t = book.AddSubbook("A", "A").Text();
        t.Treatment(c.nTreatment);
        t.AddArea(c.id, {1}, c.validity, c.stored);
        // Declared before the reader, so the reader is destroyed first, while the directory object
        // still exists.
        CTempDir dir;
        ASSERT_TRUE(book.Write(dir.Path()));
        CEBReader r;
        ASSERT_EQ(r.OpenBook((dir.Path() / "A/DATA/HONMON").u16string(), 1, 0), 1);
        EXPECT_EQ(StyleOf(r.FindAreaById(c.id)), c.expect);
    }
}

TEST(CAreaList, OverrideTriples)
{
    // The bytes of the two triples and of kStored all differ, so the result shows which source was
    // used.
    const uint8_t kFirst[3] = {0x01, 0x02, 0x03};
    const uint8_t kSecond[3] = {0x04, 0x05, 0x06};
    const uint8_t kNone[3] = {0xFF, 0xFF, 0xFF};
    // One 0xFF cancels the whole triple: the area keeps all three stored bytes, with neither a mix
    // nor the second triple in their place.
    const uint8_t kPartial[3] = {0x01, 0xFF, 0x03};
    struct Case
    {
        const char* szName;
        uint8_t nTreatment;
        uint8_t id;
        uint8_t validity;
        const uint8_t* pFirst;
        const uint8_t* pSecond;
        Style expect;
    };
    // 0x10 has none of the bits 0x0C that are masked for some ids, so the stored bytes read back
    // unchanged for 0x91 too.
    const Style kStored = {0x10, 0x20, 0x30};
    // Validity 2 lets a triple in and validity 0 does not, unless the treatment byte is 2, which
    // admits the 0x72 area despite its 0. Treatment 1 leaves the defaults in place even with
    // validity 2.
    const Case kCases[] = {
        {"kana index takes the second triple", 0, 0x90, 2, kFirst, kSecond, {4, 5, 6}},
        {"word index takes the first triple", 0, 0x91, 2, kFirst, kSecond, {1, 2, 3}},
        {"cross index takes the first triple", 0, 0x81, 2, kFirst, kSecond, {1, 2, 3}},
        {"all valid by the treatment byte", 2, 0x72, 0, kFirst, kSecond, {1, 2, 3}},
        {"validity 0 keeps the stored bytes", 0, 0x91, 0, kFirst, kSecond, {0x10, 0x20, 0x30}},
        {"treatment 1 never overrides", 1, 0x91, 2, kFirst, kSecond, {0x41, 0x55, 0x40}},
        {"triple of 0xFF is no override", 0, 0x91, 2, kNone, kNone, {0x10, 0x20, 0x30}},
        {"a triple with one 0xFF is no override", 0, 0x91, 2, kPartial, kSecond, {0x10, 0x20, 0x30}},
        {"text area is not an index", 0, 0x00, 2, kFirst, kSecond, {0x10, 0x20, 0x30}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CBookBuilder book(CBookBuilder::kEPWING);
        CTextFileBuilder& t = book.AddSubbook("A", "A").Text();
        t.Treatment(c.nTreatment);
        t.AddArea(c.id, {1}, c.validity, kStored);
        CTempDir dir;
        ASSERT_TRUE(book.Write(dir.Path()));
        CEBReader r;
        ASSERT_EQ(r.OpenBook((dir.Path() / "A/DATA/HONMON").u16string(), 1, 0), 1);
        // Comes after OpenBook, so the triples must reach areas that are already loaded; the
        // lookup follows the change.
        r.SetIndexStyle(c.pFirst, c.pSecond);
        EXPECT_EQ(StyleOf(r.FindAreaById(c.id)), c.expect);
    }
}

TEST(CAreaList, LaterOverridesReplaceEarlierOnes)
{
    // Profiles read again hand their triples to a reader that holds the
    // earlier ones: the areas take the new triples, or the book's bytes.
    const uint8_t kFirst[3] = {0x01, 0x02, 0x03};
    const uint8_t kOther[3] = {0x07, 0x08, 0x09};
    const uint8_t kNone[3] = {0xFF, 0xFF, 0xFF};
    struct Case
    {
        const char* szName;
        uint8_t id;
        // Passed as both triples, so the kana area 0x90 and the word area 0x91 see the same
        // change.
        const uint8_t* pThen;
        Style expect;
    };
    const Style kStored = {0x10, 0x20, 0x30};
    const Case kCases[] = {
        {"override removed gives the stored bytes", 0x91, kNone, {0x10, 0x20, 0x30}},
        {"kana override removed gives the stored bytes", 0x90, kNone, {0x10, 0x20, 0x30}},
        {"override changed gives the new triple", 0x91, kOther, {7, 8, 9}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CBookBuilder book(CBookBuilder::kEPWING);
        // Validity 2 makes the area open to overrides; with 0 the stored bytes would show in each
        // case.
        book.AddSubbook("A", "A").Text().AddArea(c.id, {1}, 2, kStored);
        CTempDir dir;
        ASSERT_TRUE(book.Write(dir.Path()));
        CEBReader r;
        ASSERT_EQ(r.OpenBook((dir.Path() / "A/DATA/HONMON").u16string(), 1, 0), 1);
        r.SetIndexStyle(kFirst, kFirst);
        // The second call must start from the book's bytes, not from the result of the first. With
        // FF FF FF the area returns to 10 20 30, so those bytes have to outlive the first
        // override.
        r.SetIndexStyle(c.pThen, c.pThen);
        EXPECT_EQ(StyleOf(r.FindAreaById(c.id)), c.expect);
    }
}

TEST(CAreaList, OverridesSetBeforeOpeningApplyAtOpen)
{
    QX_REQUIRE_FIXTURE("epwing/basic/test/DATA/HONMON");
    const uint8_t kFirst[3] = {0x00, 0x00, 0x00};
    const uint8_t kSecond[3] = {0x41, 0x41, 0x41};
    CEBReader r;
    // Set while no book is open: the reader must keep the triples and apply them when OpenBook
    // loads the areas.
    r.SetIndexStyle(kFirst, kSecond);
    ASSERT_EQ(r.OpenBook(FixturePath("epwing/basic/test/DATA/HONMON").u16string(), 1, 1), 1);
    // Area 0x91 has validity flag 2, so the profile's first triple applies.
    EXPECT_EQ(StyleOf(r.FindAreaById(0x91)), (Style{0, 0, 0}));
    // Area 0x00 is not an index and takes neither triple; the 0x55 in the middle tells its bytes
    // from the second triple, 41 41 41.
    EXPECT_EQ(StyleOf(r.FindAreaById(0x00)), (Style{0x41, 0x55, 0x40}));
}

TEST(CAreaList, ComplexAreasFoundAfterTheTableAreas)
{
    CAreaList list;
    const uint8_t kStyle[3] = {0, 0, 0};
    // Covers pages 2 to 4: three pages from page 2.
    list.Add(0x00, 2, 3, "[00]", 0, kStyle, 0);
    AREA_INFO complex;
    complex.id = 0x91;
    complex.firstPage = 4;
    // Covers pages 4 to 7, so page 4 belongs to both areas and page 6 to the complex one alone.
    complex.pageCount = 4;
    ASSERT_EQ(list.AddComplexArea(complex), 0);
    // On the shared page the table area wins.
    EXPECT_EQ(list.FindArea(4, 0)->id, 0x00u);
    EXPECT_EQ(list.FindArea(6, 0)->id, 0x91u);
    // Stays at the end of the table area; the complex area, which runs to page 7, does not count.
    EXPECT_EQ(list.GetLastPage(), 4u);
    list.ClearComplex();
    // Page 6 belongs to no area once the complex ones are gone, and the lookup answers null.
    EXPECT_EQ(list.FindArea(6, 0), nullptr);
}
