// CEBTextScanTest.cpp -- text scans across page boundaries, byte patterns,
// progress and stop; menu pages; the complex-search definition and the
// search names; and the searches of the real EPWING books.
#include <gtest/gtest.h>

#include "tests/reader/IndexTestBook.h"

using namespace indextest;
using qxtest::CIndexBuilder;
using qxtest::CTextBytes;

namespace {

// A text area of three pages whose entries start with 1F09 0001 1F41 0100;
// the addresses of the keyword codes and of the indent codes are kept.
struct TEXT_BOOK
{
    CIndexBook book;
    uint32_t nText = 0;
    std::vector<ADDRPTR> keywords, indents;

    TEXT_BOOK()
    {
        CTextBytes t;
        std::vector<size_t> kw, in;
        // Writes an entry's opening and notes two positions in it: the indent code's and, four
        // bytes later, the keyword code's. Letters take two bytes, so the opening of FIRST is 4 +
        // 4 + 10 + 2 + 2 = 22 bytes.
        auto Entry = [&](const char* szHead) {
            in.push_back(t.Size());
            t.Esc(0x09, {0x00, 0x01});
            kw.push_back(t.Size());
            t.Esc(0x41, {0x01, 0x00}).Ascii(szHead).Esc(0x61).Esc(0x0A);
        };
        Entry("FIRST");
        // From 22 bytes on, each X adds two, so the padding stops at exactly 2042. NEEDLE then
        // fills 2042 to 2053, three letters on either side of the boundary at 2048.
        while (t.Size() < 2048 - 6)
            t.Ascii("X");
        t.Ascii("NEEDLE");                                   // across the page boundary
        Entry("SECOND");
        t.Ascii("NEE").Esc(0x0A).Ascii("DLE");               // a line break inside
        Entry("THIRD");
        t.Ascii("NE").Esc(0x04).Ascii("EDLE").Esc(0x05);     // an escape inside
        Entry("FOURTH");
        t.Ascii("NNEEDLE");                                  // a false start
        Entry("FIFTH");
        t.Ascii("needle");                                   // full-width lower case
        Entry("SIXTH");
        t.Ascii("lazy");                                     // ｚ, the last lower-case letter
        // The filler takes the text at least 100 bytes into a third page. The progress test relies
        // on this area being three pages long.
        while (t.Size() < 2 * 2048 + 100)
            t.Ascii("Y");
        t.Esc(0x03);
        nText = book.File().AddArea(0x00, t.Data());
        // Positions can become addresses only here, because At adds the start page that AddArea
        // has just returned.
        for (size_t p : kw)
            keywords.push_back(At(p));
        for (size_t p : in)
            indents.push_back(At(p));
    }
    // Splits a byte position into a page and an offset of 0 to 2047. SECOND starts at position
    // 2054, which gives page nText + 1, offset 6; its keyword code follows at offset 10.
    ADDRPTR At(size_t nPos) const
    {
        ADDRPTR a;
        a.page = nText + uint32_t(nPos / 2048);
        a.offs = int16_t(nPos % 2048);
        return a;
    }
};

struct PROGRESS
{
    // The counts of pages start at -1, a value no scan is expected to report, so a callback that
    // never ran cannot pass for one that reported 0.
    int nCalls = 0;
    int nTotal = -1;
    int nDone = -1;
    CEBReader* pStopAt = nullptr;
};

// Keeps just the latest numbers and counts the calls. With pStopAt set, it asks for the stop from
// inside the running scan, at the first call.
void OnProgress(void* pContext, int, int nTotal, int nDone)
{
    PROGRESS* p = static_cast<PROGRESS*>(pContext);
    ++p->nCalls;
    p->nTotal = nTotal;
    p->nDone = nDone;
    if (p->pStopAt)
        p->pStopAt->Index().Stop();
}

// Removes the tags of tagged text.
std::string Untagged(const char* sz)
{
    std::string out;
    bool bTag = false;
    // Walks byte by byte, which also holds for Shift-JIS: its trail bytes start at 0x40, above
    // both '<' and '>'. Line ends go as well, so "<b>AB</b>\r\n" gives "AB".
    for (const char* p = sz; *p; ++p) {
        if (*p == '<')
            bTag = true;
        else if (*p == '>')
            bTag = false;
        else if (!bTag && *p != '\r' && *p != '\n')
            out += *p;
    }
    return out;
}

}  // namespace

TEST(CEBTextScan, ScanText)
{
    TEXT_BOOK tb;
    ASSERT_TRUE(tb.book.Open());
    CEBReader& r = tb.book.Reader();
    const auto& kw = tb.keywords;
    struct Case
    {
        const char* szName;
        const char* szQuery;
        // A hit is the address of the keyword code that opens the entry, not the place of the
        // match. NEEDLE at position 2042 is therefore expected as kw[0], at offset 4 of the first
        // page.
        std::vector<ADDRPTR> expect;
    };
    // A query that starts with # is taken as hex digits in pairs. #1F4101 is three bytes, an odd
    // number yet valid, while #1F4 leaves half a byte over and finds nothing.
    const Case kCases[] = {
        {"across a page, escapes, false starts, lower case", "needle", {kw[0], kw[2], kw[3], kw[4]}},
        {"a line break reads as a space", "nee dle", {kw[1]}},
        {"byte pattern of keyword starts", "#1F41", kw},
        {"odd byte pattern", "#1F4101", kw},
        {"heading text", "second", {kw[1]}},
        {"not in the text", "missing", {}},
        {"not a byte pattern: odd digits", "#1F4", {}},
        {"full-width z in the text folds", "LAZY", {kw[5]}},
        {"full-width z in the query folds", "\x82\x8C\x82\x81\x82\x9A\x82\x99", {kw[5]}},
    };
    for (const Case& c : kCases) {
        // Hits stay in the index from one scan to the next, so each case has to start by clearing
        // them.
        r.Index().ClearHits();
        r.Index().ScanText(c.szQuery, nullptr, nullptr, 0, 0);
        EXPECT_EQ(Delivered(r), c.expect) << c.szName;
    }
}

TEST(CEBTextScan, ConditionsStopCodeProgressAndStop)
{
    TEXT_BOOK tb;
    ASSERT_TRUE(tb.book.Open());
    CEBReader& r = tb.book.Reader();
    // AND: the second scan raises the hits it finds again.
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().ScanText("needle", nullptr, nullptr, 0, 0), 4);
    // There is no ClearHits before this scan, as it works on the four hits of the first. Only
    // FOURTH holds NNEEDLE, so only its hit reaches the level that Delivered asks for.
    r.Index().ScanText("nneedle", nullptr, nullptr, 1, 1);
    EXPECT_EQ(Delivered(r, 1), std::vector<ADDRPTR>{tb.keywords[3]});
    // A configured stop code marks the entry starts.
    r.Decoder().SetStopCode(0x1F09, 0x0001);
    r.Index().ClearHits();
    r.Index().ScanText("second", nullptr, nullptr, 0, 0);
    // With the stop code set, the same entry is reported from its 1F09 code, four bytes before the
    // keyword code: offset 6 of the second page and not 10.
    EXPECT_EQ(Delivered(r), std::vector<ADDRPTR>{tb.indents[1]});
    // The decoder keeps a stop code until it is replaced, so it is cleared before the scans below.
    r.Decoder().SetStopCode(0, 0);
    // Progress: once per page and once at the end.
    PROGRESS progress;
    r.Index().ClearHits();
    r.Index().ScanText("needle", OnProgress, &progress, 0, 0);
    // Three pages and the closing call make four. The closing call also explains why the last
    // nDone equals nTotal.
    EXPECT_EQ(progress.nCalls, 4);
    EXPECT_EQ(progress.nTotal, 3);
    EXPECT_EQ(progress.nDone, 3);
    // Stop from the callback ends the scan before the first page.
    PROGRESS stopping;
    stopping.pStopAt = &r;
    r.Index().ClearHits();
    // The first page has a match that runs into the second, so a result of 0 shows that the stop
    // took effect before anything was matched.
    EXPECT_EQ(r.Index().ScanText("needle", OnProgress, &stopping, 0, 0), 0);
}

TEST(CEBTextScan, Menu)
{
    CIndexBook book;
    // The pages are out of order on purpose, so that sorted hits would be noticed. Offset 2048 is
    // one past the last offset of a page and has to come out as page 52, offset 0.
    std::vector<qxtest::MENU_ITEM> items = {{"ONE", Addr(52, 30)}, {"TWO", Addr(50, 10)}, {"THREE", Addr(51, 2048)}};
    uint32_t nMenu = book.File().AddArea(0x01, qxtest::MenuBytes(items));
    uint32_t nText = book.File().AddArea(0x00, CTextBytes().Ascii("TEXT").Esc(0x03).Data());
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    EXPECT_EQ(r.Index().HaveMenu(), 1);
    ASSERT_EQ(r.Index().ParseMenu(nMenu, 0), 3);
    CItemList list;
    ASSERT_EQ(r.Index().DeliverHits(&list, 0, 0), 3);
    const HIT_ITEM* h = list.GetHits();
    EXPECT_EQ(h[0].text.page, 52u) << "the menu's order is kept";
    EXPECT_EQ(h[1].text.page, 50u);
    EXPECT_EQ(h[2].text.page, 52u) << "offset 2048 is the next page";
    EXPECT_EQ(h[2].text.offs, 0);
    EXPECT_EQ(h[0].head.offs, 0);
    // The sum is the length of the first item, 18 bytes, of which one 6 is the three two-byte
    // letters of ONE. The second item's heading follows directly.
    EXPECT_EQ(h[1].head.offs, 2 + 6 + 2 + 6 + 2) << "the heading starts at its 1F43";
    EXPECT_EQ(r.Index().ParseMenu(nText, 0), 0) << "not a menu area";
}

TEST(CEBTextScan, ComplexDefinitionAndSearchNames)
{
    CIndexBook book;
    // Two headings and three areas make the five entries counted below: --ＡＢ, 0x91, 0x01, --ＣＤ and
    // 0xA1, in this order. Headings carry id 0, which tells them from areas.
    std::vector<qxtest::COMPLEX_GROUP> groups = {
        {Key("ＡＢ"), {{0x91, 100, 4}, {0x01, 200, 1}}},
        {Key("ＣＤ"), {{0xA1, 300, 2}}},
    };
    book.File().AddArea(0xFF, qxtest::ComplexDefinition(groups));
    // The empty second name keeps its place, so the third is still found at index 2. An index past
    // the stored names gives an empty string too.
    book.File().AddArea(0x16, qxtest::SearchNamesPage({Key("ＮＡＭＥ"), {}, Key("ＬＯＮＧＥＲＮＡＭＥＯＦＴＥＮ")}));
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    EXPECT_EQ(r.Index().HaveComplexSearch(), 1);
    ASSERT_EQ(r.Index().SelectComplexGroup(0), 5);
    const CAreaList& areas = r.Areas();
    ASSERT_EQ(areas.GetComplexCount(), 5);
    EXPECT_EQ(areas.GetComplexArea(0)->id, 0u);
    EXPECT_EQ(std::string(areas.GetComplexArea(0)->label), "--" + Sjis("ＡＢ"));
    EXPECT_EQ(areas.GetComplexArea(1)->id, 0x91u);
    EXPECT_EQ(areas.GetComplexArea(1)->firstPage, 100u);
    EXPECT_EQ(areas.GetComplexArea(1)->pageCount, 4u);
    EXPECT_EQ(std::string(areas.GetComplexArea(1)->label), "[91]" + Sjis("前方一致表記形INDEX"));
    EXPECT_EQ(areas.GetComplexArea(1)->style[2], 0xC0);
    EXPECT_EQ(std::string(areas.GetComplexArea(3)->label), "--" + Sjis("ＣＤ"));
    // The last page comes from the area that starts at page 300 and has two pages: 300 + 2 - 1 =
    // 301.
    EXPECT_EQ(r.Areas().GetLastPage(), 301u) << "complex areas raise the last page";
    // The definition's two groups are both listed by selection 0, so 1 is already out of range,
    // just as -1 is.
    EXPECT_EQ(r.Index().SelectComplexGroup(1), 0) << "one complex group only";
    EXPECT_EQ(r.Index().SelectComplexGroup(-1), 0);

    EXPECT_EQ(std::string(r.Index().GetSearchName(0)), Sjis("ＮＡＭＥ"));
    EXPECT_EQ(std::string(r.Index().GetSearchName(1)), "");
    EXPECT_EQ(std::string(r.Index().GetSearchName(2)), Sjis("ＬＯＮＧＥＲＮＡＭＥＯＦＴＥＮ"));
    EXPECT_EQ(std::string(r.Index().GetSearchName(10)), "");
}

// The real EPWING books (index 0x91, style 41 55 40, validity 2): every
// heading is found by a forward search for its first characters, and an
// exact search for the whole heading finds it alone.
TEST(CEBTextScan, RealBooksFindEveryHeading)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    for (const char* szBook : {"epwing/basic/test/DATA/HONMON", "epwing/basic/chimei/DATA/HONMON"}) {
        CEBReader r;
        ASSERT_EQ(r.OpenBook(qxtest::FixturePath(szBook).u16string(), 1, 0), 1) << szBook;
        ASSERT_EQ(r.Index().HaveWordSearch(), 1);
        const AREA_INFO* pIndex = r.FindAreaById(0x91);
        ASSERT_NE(pIndex, nullptr);
        EXPECT_EQ(pIndex->style[0], 0x41);
        const AREA_INFO* pHeads = r.FindAreaById(0x05);
        ASSERT_NE(pHeads, nullptr);
        // The headings, one after another from the area's first heading.
        std::vector<std::pair<ADDRPTR, std::string>> headings;
        ADDRPTR at;
        at.page = pHeads->firstPage;
        at.offs = 2;
        // The bound of 20 keeps the walk finite if no empty heading turns up. The three headings
        // required below show that it ended at an empty one and not at the bound.
        for (int i = 0; i < 20; ++i) {
            r.Cursor().SetPage(at.page);
            r.Cursor().SetOffset(at.offs);
            char buf[2048];
            size_t n = 0;
            r.Decoder().ReadHeading(buf, sizeof(buf), &n);
            std::string text = Untagged(buf);
            if (text.empty())
                break;
            headings.push_back({at, text});
            // GetTextEnd gives the place where the heading just read ended, so the walk needs no
            // heading lengths. It has to follow ReadHeading.
            at = r.Decoder().GetTextEnd();
        }
        ASSERT_EQ(headings.size(), 3u) << szBook;
        for (const auto& [head, text] : headings) {
            r.Index().ClearHits();
            // Four bytes are two characters of two-byte text, so the cut does not split one. Other
            // headings may share this beginning, hence at least one hit.
            ASSERT_GE(r.Index().WordSearch(text.substr(0, 4).c_str(), 0, 0, 0), 1) << szBook << ": " << Utf8(text);
            CItemList list;
            int n = r.Index().DeliverHits(&list, 0, 0);
            bool bFound = false;
            // The heading may stand anywhere among the forward hits, so all of them are compared
            // by heading address.
            for (int i = 0; i < n; ++i)
                bFound = bFound || list.GetHits()[i].head == head;
            EXPECT_TRUE(bFound) << szBook << ": forward " << Utf8(text);
            r.Index().ClearHits();
            ASSERT_EQ(r.Index().WordSearch(text.c_str(), 1, 0, 0), 1) << szBook << ": exact " << Utf8(text);
            ASSERT_EQ(r.Index().DeliverHits(&list, 0, 0), 1);
            EXPECT_EQ(list.GetHits()[0].head, head) << szBook << ": exact " << Utf8(text);
        }
    }
}

// EBG books: one-byte text compared without regard to case, and index keys
// that are the folded query itself.
TEST(CEBTextScan, EbgBook)
{
    CIndexBook book(true);
    CTextBytes t;
    t.Esc(0x02).Bytes({'a', 'b', 'c', ' '}).Esc(0x03);
    const size_t nSecond = t.Size();
    // The leading x puts the match at offset 11, an odd one that a scan in two-byte steps would
    // pass over. The mixed case checks the folding at the same time.
    t.Esc(0x02).Bytes({'x', 'N', 'e', 'E', 'd', 'l', 'E'}).Esc(0x03);
    uint32_t nText = book.File().AddArea(0x00, t.Data());
    CIndexBuilder ix(0x91);
    // The key is stored in capitals, so the lower-case queries below find it only after they have
    // been folded.
    ix.Add({'N', 'E', 'E', 'D', 'L', 'E'}, Addr(nText, uint16_t(nSecond)), Addr(nText, uint16_t(nSecond)));
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    book.File().AddFontArea(0xF2, 8, 16, 0x0121, 4, {});
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    // Checked before the searches, since everything below depends on one-byte text.
    ASSERT_EQ(r.IsEBG(), 1);
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().ScanText("needle", nullptr, nullptr, 0, 0), 1);
    std::vector<ADDRPTR> hits = Delivered(r);
    ASSERT_EQ(hits.size(), 1u);
    // The first entry is 2 + 4 + 2 = 8 bytes long, so the hit has offset 8, not the 11 where the
    // match begins.
    EXPECT_EQ(hits[0].offs, int16_t(nSecond)) << "the entry starts at its 1F02";
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().WordSearch("need", 0, 0, 0), 1);
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().WordSearch("needle", 1, 0, 0), 1);
}
