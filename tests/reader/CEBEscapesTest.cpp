// CEBEscapesTest.cpp -- every escape code of book text, in EPWING and EB-family
// books, decoded from a text area built for the case; graphic menus read from
// a menu area; codes inside graphic-menu areas; the extensions of S-EBXA books.
#include "reader/CEBEscapes.h"

#include <string>
#include <vector>

#include "DecoderTestBook.h"
#include "storage/ZioWriters.h"

using namespace decodertest;
using qxtest::CTextBytes;

namespace {

// kJisA is the two-byte code put into a test text and A is what the decoder must give back for it.
// The conversion is the usual JIS to Shift_JIS arithmetic: 0x2422 has an even row, so the lead
// byte is 0x82 and the trail byte is 0x22 + 0x7E = 0xA0.
constexpr uint16_t kJisA = 0x2422;         // あ
const std::string A = "\x82\xA0";          // its Shift_JIS form
// The decoder supplies this anchor itself when a picture has no text between its begin and end
// codes.
const std::string kArrowFig = "\x81\xA8\x90\x7D";   // →図

CTextBytes T() { return CTextBytes(); }

// Full-width JIS forms of ASCII letters, digits and signs used below.
uint16_t Jis(char c)
{
    // The low byte of the full-width code equals the ASCII code in all three ranges, e.g. '7'
    // (0x37) gives 0x2337 and 'D' (0x44) gives 0x2344.
    if (c >= '0' && c <= '9')
        return uint16_t(0x2330 + (c - '0'));
    if (c >= 'A' && c <= 'Z')
        return uint16_t(0x2341 + (c - 'A'));
    if (c >= 'a' && c <= 'z')
        return uint16_t(0x2361 + (c - 'a'));
    switch (c) {
    case ':': return 0x2127;
    case '/': return 0x213F;
    case '.': return 0x2125;
    case '_': return 0x2132;
    case '&': return 0x2175;
    case '<': return 0x2163;
    // Any character not handled above silently becomes the full-width space 0x2121, so a test that
    // needs another sign must add it to the switch first.
    default: return 0x2121;
    }
}

// Appends to t in place and returns the same object, so calls can be nested or chained. It may be
// handed a temporary such as T().Esc(0x0B), because that object lives until the end of the full
// expression and the case tables copy its bytes before then.
CTextBytes& JisText(CTextBytes& t, const std::string& s)
{
    for (char c : s)
        t.Jis(Jis(c));
    return t;
}

// One row of the table: the bytes put at the start of the text and the exact Shift_JIS output with
// tags. szName is not owned, so it has to be a string literal or otherwise outlive the run.
struct EscCase
{
    const char* szName;
    Family family;
    std::vector<uint8_t> text;
    std::string expect;
};

void RunCases(const std::vector<EscCase>& cases)
{
    for (const EscCase& c : cases) {
        // The cases share the assertions below, so the trace is what tells which row failed.
        SCOPED_TRACE(c.szName);
        // Each case gets a book of its own, so a bold, narrow or no-newline state left open by one
        // text cannot leak into the next.
        CTestBook book(c.family, c.text);
        // A book that fails to open returns from RunCases and the remaining rows are not run,
        // while a wrong decoding in the next line is recorded and the loop goes on.
        ASSERT_TRUE(book.IsOpen());
        EXPECT_EQ(Decode(book.Reader(), book.At(0)), c.expect);
    }
}

// Builds the begin code of a movie with the fixed fields around the file name. The name starts 20
// bytes after the code (2 + 5 * 2 + 2 * 4), so dropping or resizing one of the zero fields would
// make the decoder read the name from the wrong place. A name of eight characters takes 16 bytes
// here.
std::vector<uint8_t> MovieCode(const std::string& name)
{
    CTextBytes t;
    t.Esc(0x39).Bcd(1, 2);
    for (int i = 0; i < 5; ++i)
        t.Bcd(0, 2);
    t.Bcd(0, 4).Bcd(0, 4);
    JisText(t, name);
    t.Bcd(0, 2).Bcd(0, 4).Bcd(0, 2);
    return t.Data();
}

}  // namespace

TEST(CEBEscapes, CodesOfBothFamilies)
{
    std::vector<EscCase> cases;
    for (Family f : {kEB, kEPWING}) {
        const bool bEpw = f == kEPWING;
        // Stores the row for the family of the current pass, so a code that behaves alike in both
        // needs a single call. Where the families differ, the caller picks the expected text with
        // bEpw.
        auto add = [&](const char* szName, const CTextBytes& t, const std::string& expect) {
            cases.push_back({szName, f, t.Data(), expect});
        };
        add("body begin and end", T().Esc(0x02).Jis(kJisA).Esc(0x03), "<BODY>" + A + "</BODY>");
        add("nothing is read after the body end", T().Esc(0x03).Jis(kJisA), "</BODY>");
        add("subscript", T().Esc(0x06).Jis(kJisA).Esc(0x07), "<SUB>" + A + "</SUB>");
        add("superscript", T().Esc(0x0E).Jis(kJisA).Esc(0x0F), "<SUP>" + A + "</SUP>");
        // The argument is a BCD word and the tag has two digits. 0x0005 gives 05, whereas 0x0100
        // (100) has too many digits and 0x00A0 is not BCD. In those two cases the tag is left out
        // but the argument is still consumed, so the text after it stays aligned.
        add("indent", T().Esc(0x09, {0x00, 0x05}), "<INDENT=05>");
        add("indent of 100 is not written", T().Esc(0x09, {0x01, 0x00}).Jis(kJisA), A);
        add("malformed indent is not written", T().Esc(0x09, {0x00, 0xA0}).Jis(kJisA), A);
        add("line break", T().Jis(kJisA).Esc(0x0A).Jis(kJisA), A + "\r\n" + A);
        add("table end", T().Esc(0x0C), "</TABLE>");
        add("no-break region writes nothing", T().Esc(0x10).Jis(kJisA).Esc(0x11), A);
        add("keyword", T().Jis(kJisA).Esc(0x41, {0x01, 0x00}).Jis(kJisA).Esc(0x61),
            A + "<HEAD>" + A + "</HEAD>");
        // The target follows the end code, hence its place in the closing tag. Page and offset are
        // written in hexadecimal: 6699 is 0x1A2B and 256 is 0x0100.
        add("link", T().Esc(0x42).Jis(kJisA).Esc(0x62).Address(6699, 256),
            "<LINK>" + A + "</LINK[00001A2B:0100]>");
        add("menu candidate", T().Esc(0x43).Jis(kJisA).Esc(0x63).Address(17, 2),
            "<MENU>" + A + "</MENU[00000011:0002]>");
        add("picture without anchor gets the arrow",
            T().Esc(0x44).Bcd(0, 2).Bcd(100, 4).Bcd(200, 4).Esc(0x64).Address(20, 0),
            "<FIG>" + kArrowFig + "</FIG[00000014:0000](0200*0100:0)>");
        // The text gives 100 before 200, but the tag has them the other way round, 0200*0100. The
        // colour picture below keeps the order of its text, 320 then 240, and ends in 1 instead of
        // 0.
        add("picture with anchor",
            T().Esc(0x44).Bcd(0, 2).Bcd(100, 4).Bcd(200, 4).Jis(kJisA).Esc(0x64).Address(20, 0),
            "<FIG>" + A + "</FIG[00000014:0000](0200*0100:0)>");
        add("colour picture without anchor",
            T().Esc(0x4D).Bcd(1, 2).Bcd(0, 2).Bcd(0, 2).Bcd(0, 2).Bcd(320, 2).Bcd(240, 2)
                .Address(40, 0).Esc(0x6D),
            "<FIG>" + kArrowFig + "</FIG[00000028:0000](0320*0240:1)>");
        // Here the address comes with the begin code, yet the tag needs it at the end, so the
        // decoder has to keep it until 0x1F6B.
        add("link by address", T().Esc(0x4B).Address(30, 6).Jis(kJisA).Esc(0x6B),
            "<LINK>" + A + "</LINK[0000001E:0006]>");
        add("map", T().Esc(0x4C, {0x00, 0x01}).Esc(0x6C), "<MAP></MAP>");
        // Four of the fields reach the tag as coordinates: 10, 20, 30 and 40, padded to three
        // digits. The values 1, 2 and 3 before them and the zero fields after them are passed
        // over, and page 50 becomes 0x32.
        add("area of a colour picture",
            T().Esc(0x4F).Bcd(1, 2).Bcd(2, 2).Bcd(3, 2).Bcd(10, 2).Bcd(20, 2).Bcd(30, 2).Bcd(40, 2)
                .Bcd(0, 4).Bcd(0, 2).Bcd(0, 4).Bcd(0, 2).Address(50, 8).Esc(0x6F),
            "<AREA COORDS=010,020,030,040 HREF=[00000032:0008]>");
        // The character and the line break before 0x1F5C must vanish, while the same character
        // after it is kept. This shows that skipping stops at the end code.
        add("inline picture skips its codes",
            T().Esc(0x3C).Bcd(1, 2).Bcd(2, 2).Word(0).Word(0).Word(0).Word(0).Address(16, 32)
                .Jis(kJisA).Esc(0x0A).Esc(0x5C).Jis(kJisA),
            "<INL></INL[00000010:0020](0000*0000:1)>" + A);
        add("movie", T().Bytes(MovieCode("AB_D0001")).Jis(kJisA).Esc(0x59),
            "<MOV>\x81\xA8" + A + "</MOV[AB_D0001]>");
        // 0x1FE1 has no argument, so the decoder must remember whether 0x1FE0 opened italic (1) or
        // bold (2) to write the matching closing tag.
        add("italic decoration", T().Esc(0xE0, {0x00, 0x01}).Jis(kJisA).Esc(0xE1), "<I>" + A + "</I>");
        add("bold decoration", T().Esc(0xE0, {0x00, 0x02}).Jis(kJisA).Esc(0xE1), "<B>" + A + "</B>");
        add("unknown code writes nothing", T().Esc(0x99).Esc(0x15).Esc(0x3A).Jis(kJisA), A);
        add("BCD2 arguments are skipped", T().Esc(0x1E, {0x12, 0x34}).Esc(0x1F, {0x12, 0x34}).Jis(kJisA), A);
        add("filler codes are skipped and others dropped",
            T().Word(0).Word(0x0102).Word(0x8080).Word(0xFF41).Jis(kJisA), A);

        // Codes that differ by family.
        add("0x1F12 underline or bold", T().Esc(0x12).Jis(kJisA).Esc(0x13),
            bEpw ? "<B>" + A + "</B>" : "<U>" + A + "</U>");
        add("0x1F1A italic or tab", T().Esc(0x1A, {0x00, 0x05}).Esc(0x1B, {0x00, 0x01}),
            bEpw ? "<TAB=05>" : "<I></I>");
        add("EB bold 0x1F16 and 0x1FA0", T().Esc(0x16).Esc(0x17).Esc(0xA0).Esc(0xA1),
            bEpw ? "" : "<B></B><B></B>");
        add("EB underline 0x1F27-0x1F2C",
            T().Esc(0x27).Esc(0x28).Esc(0x29).Esc(0x2A).Esc(0x2B).Esc(0x2C),
            bEpw ? "" : "<U></U><U></U><U></U>");
        // In EPWING books 0x1F1C and 0x1F1D each swallow one word. 0xA121 therefore disappears,
        // 0xB122 is read as a plain wide gaiji, and the character after 0x1F1D is lost as an
        // argument. In EB books both words lie inside the region and the character survives.
        add("EB third-kind gaiji", T().Esc(0x1C).Word(0xA121).Word(0xB122).Esc(0x1D).Jis(kJisA),
            bEpw ? "&zB122;" : "&cA121;&cB122;" + A);
        // The line break between 0x1FFE and 0x1FFF is dropped in EB books and the one after the
        // region is kept. EPWING gives the two codes no such effect, so both breaks appear.
        add("EB no-newline region", T().Esc(0xFE).Esc(0x0A).Esc(0xFF).Esc(0x0A),
            bEpw ? "\r\n\r\n" : "\r\n");
        add("EB picture with kind and size",
            T().Esc(0x31).Word(1).Bcd(320, 2).Bcd(240, 2).Jis(kJisA).Esc(0x51).Address(40, 0),
            bEpw ? "<FIG>" + A : "<FIG>" + A + "</FIG[00000028:0000](0320*0240:1)>");
        // The times are BCD minute, second and frame, turned into frames at 75 a second, with one
        // taken off the start. 0:02:00 gives 150 - 1 = 149 = 0x95, and 0:03:00 gives 225 = 0xE1.
        add("EB CD-DA sound",
            T().Esc(0x33).Jis(kJisA).Esc(0x53).Word(0).Bcd(0, 1).Bcd(2, 1).Bcd(0, 1).Bcd(0, 1)
                .Bcd(3, 1).Bcd(0, 1),
            bEpw ? "<WAV>" + A
                 : "<WAV>" + A + "</WAV[00000095:0000][000000E1:0000](1:0:0:0:0)>");
        // In EPWING the closing tag is built from the arguments of 0x1F4A: 12 supplies its last
        // digit 2, 1234 is split into 1:2:3:4, and the start and end addresses follow in
        // hexadecimal (100 is 0x64). EB books still write the closing tag, but with zero addresses
        // and 1:0:0:0:0.
        add("sound end 0x1F6A",
            T().Esc(0x4A).Bcd(12, 2).Bcd(1234, 2).Address(20, 0).Address(21, 100).Esc(0x6A),
            bEpw ? "<WAV></WAV[00000014:0000][00000015:0064](2:1:2:3:4)>"
                 : "<WAV></WAV[00000000:0000][00000000:0000](1:0:0:0:0)>");
        // The word 0x2422 is an argument of 0x1F45 in EB books and is skipped. In EPWING the code
        // has no argument, so the same word is ordinary text.
        add("map with a word", T().Esc(0x45, {0x24, 0x22}).Esc(0x65),
            bEpw ? "<MAP>" + A + "</MAP>" : "<MAP></MAP>");
    }

    // EPWING only.
    auto epw = [&](const char* szName, const CTextBytes& t, const std::string& expect) {
        cases.push_back({szName, kEPWING, t.Data(), expect});
    };
    // What follows 0x1F0B decides its meaning in EPWING: hexadecimal digits make a Unicode value,
    // and an escape code makes it a table begin. 0x1F0C closes either one. The value is written in
    // upper case with at least four digits, so e9 becomes 00E9 and 1F600 keeps five.
    epw("Unicode value of five digits",
        JisText(T().Esc(0x0B), "1F600").Esc(0x0C), "&u1F600;");
    epw("Unicode value in lower case", JisText(T().Esc(0x0B), "e9").Esc(0x0C), "&u00E9;");
    epw("table region when an escape follows", T().Esc(0x0B).Esc(0x06).Esc(0x07).Esc(0x0C),
        "<TABLE><SUB></SUB></TABLE>");
    epw("bold is not opened twice", T().Esc(0x12).Esc(0x12).Jis(kJisA).Esc(0x13), "<B>" + A + "</B>");
    // Both kinds of bold share one state, so nesting them must give a single pair of tags.
    epw("bold decoration inside bold",
        T().Esc(0x12).Esc(0xE0, {0x00, 0x02}).Jis(kJisA).Esc(0xE1).Esc(0x13), "<B>" + A + "</B>");
    // The digits sit in the low bytes of the 0x1Exx words, so 0x1E01 and 0x1E23 join to 0123,
    // written as 123. 0x1F15 ends the list.
    epw("colour chart", T().Esc(0x14).Bytes({0x1E, 0x01, 0x1E, 0x23, 0x1F, 0x15}).Jis(kJisA),
        "<COLCHART=123>" + A);
    epw("colour chart 0 writes nothing", T().Esc(0x14).Bytes({0x1E, 0x00, 0x1F, 0x15}).Jis(kJisA), A);
    epw("tab of 100 is not written", T().Esc(0x1A, {0x01, 0x00}).Jis(kJisA), A);
    epw("hyperlink", JisText(T().Esc(0x3B), "http://a.b").Esc(0x06).Esc(0x0A).Jis(kJisA).Esc(0x5B),
        "<A href=\"http://a.b\">" + A + "</A>");
    // 0x23A1 goes through the normal arithmetic here: 0xA1 + 0x20 gives the trail byte 0xC1. For
    // 0x21E1 in the next case the same sum is 0x101, which does not fit a byte, and the code is
    // dropped.
    epw("GB 2312 code is an ordinary character", T().Jis(0x2321).Jis(0x23A1), "\x82\x40\x82\xC1");
    epw("a code without Shift_JIS form is dropped", T().Jis(0x21E1).Jis(kJisA), A);
    epw("wide gaiji", T().Jis(0xA121), "&zA121;");
    epw("gaiji in a narrow passage", T().Esc(0x04).Jis(0xA121).Esc(0x05), "&hA121;");
    // Narrow letters and signs come out as ASCII, so & and < must be escaped to keep them apart
    // from tags and gaiji references. 0x213C and the kana have no ASCII form and stay two bytes
    // wide. The last letter shows that 0x1F05 restores full width.
    epw("characters of a narrow passage",
        T().Esc(0x04).Jis(Jis('A')).Jis(Jis('&')).Jis(Jis('<')).Jis(0x213C).Jis(kJisA).Esc(0x05).Jis(Jis('A')),
        "A&amp;&lt;\x81\x5B" + A + "\x82\x60");

    // EB family only.
    auto eb = [&](const char* szName, const CTextBytes& t, const std::string& expect) {
        cases.push_back({szName, kEB, t.Data(), expect});
    };
    // A high bit in the second byte alone marks a GB 2312 character in EB books. The reference
    // sets it in the first byte as well: 0x23A1 becomes A3A1 and 0x21A2 becomes A1A2, while 0x2321
    // is converted as usual.
    eb("GB 2312 character", T().Jis(0x2321).Jis(0x23A1).Jis(0x21A2), "\x82\x40&gA3A1;&gA1A2;");
    // Without Unicode values in this family, 0x1F0B writes nothing, the digit is plain full-width
    // text and 0x1F0C is simply a table end.
    eb("no Unicode digits in EB books", JisText(T().Esc(0x0B), "1").Esc(0x0C), "\x82\x50</TABLE>");
    eb("no hyperlinks in EB books", JisText(T().Esc(0x3B), "h").Esc(0x0A), "\x82\x88\r\n");
    RunCases(cases);
}

// 0x1F36 names its target by the id of an area, not by an address, so the decoder must look up the
// page where that area starts. The book holds area 0x91 alone, which makes 0x90 test the fallback
// and 0x92 the failed lookup.
TEST(CEBEscapes, EBAreaToAnIndex)
{
    struct Case
    {
        const char* szName;
        uint16_t id;
        bool bFound;
    };
    const Case kCases[] = {
        {"area by id", 0x91, true},
        {"0x90 falls back to 0x91", 0x90, true},
        {"missing area writes nothing", 0x92, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        uint32_t nIndexPage = 0;
        // The callback runs while the book is being built and stores the page given to the area,
        // so the expected tag can be formatted only after this statement.
        CTestBook book(kEB, T().Esc(0x36).Bcd(5, 2).Bcd(6, 2).Word(c.id).Jis(kJisA).Data(), 0x00,
                       [&](qxtest::CTextFileBuilder& f) { nIndexPage = f.AddArea(0x91, {0, 0}); });
        ASSERT_TRUE(book.IsOpen());
        char area[64];
        std::snprintf(area, sizeof area, "<AREA COORDS=005,006,000,000 HREF=[%08X:0000]>", nIndexPage);
        EXPECT_EQ(Decode(book.Reader(), book.At(0)), (c.bFound ? std::string(area) : "") + A);
    }
}

// A graphic menu at the address of 0x1F52: the picture of 0x1F31 and four
// kinds of areas, written after the closing picture tag.
TEST(CEBEscapes, EBGraphicMenu)
{
    for (uint8_t code : {uint8_t(0x52), uint8_t(0x5F)}) {
        SCOPED_TRACE(code);
        uint32_t nMenuPage = 0, nIndexPage = 0;
        // The link label inside the menu is not expected in the output, unlike in a text that is
        // itself in a menu area. Each area gives two coordinates, and the tag fills the other two
        // with 000.
        std::vector<uint8_t> menu =
            T().Esc(0x45).Word(0).Word(0)
                .Esc(0x31).Word(0).Bcd(320, 2).Bcd(240, 2).Esc(0x51).Address(77, 16)
                .Esc(0x42).Bcd(10, 2).Bcd(20, 2).Jis(kJisA).Esc(0x62).Address(100, 2)
                .Esc(0x33).Bcd(30, 2).Bcd(40, 2).Esc(0x53).Word(0).Bcd(0, 1).Bcd(2, 1).Bcd(0, 1)
                    .Bcd(0, 1).Bcd(3, 1).Bcd(0, 1)
                .Esc(0x36).Bcd(50, 2).Bcd(60, 2).Word(0x91)
                .Esc(0x32).Bcd(70, 2).Bcd(80, 2).Esc(0x52).Address(101, 4)
                .Esc(0x65).Data();
        CTestBook book(kEB, T().Jis(kJisA).Esc(code).Address(3, 0).Jis(kJisA).Data(), 0x00,
                       [&](qxtest::CTextFileBuilder& f) {
                           // The menu has to be added before the index area, because the text
                           // refers to it by the fixed page 3. The assertion below stops the test
                           // if the layout of the builder moves it.
                           nMenuPage = f.AddArea(0x10, menu);
                           nIndexPage = f.AddArea(0x91, {0, 0});
                       });
        ASSERT_TRUE(book.IsOpen());
        ASSERT_EQ(nMenuPage, 3u) << "the text refers to the menu on page 3";
        char index[80];
        std::snprintf(index, sizeof index, "<AREA COORDS=050,060,000,000 HREF=[%08X:0000]>", nIndexPage);
        // Size and address come from the picture inside the menu (77 is 0x4D, 16 is 0x10), not
        // from the address after the code. The last field depends on the code in the text: 0 for
        // 0x1F52 and 1 for 0x1F5F.
        std::string expect = A + "</FIG[0000004D:0010](0320*0240:" + (code == 0x52 ? "0" : "1") + ")>" +
                             "<AREA COORDS=010,020,000,000 HREF=[00000064:0002]>" +
                             "<AREA COORDS=030,040,000,000 SOUND=[00000095:000000E1]>" + index +
                             "<AREA COORDS=070,080,000,000 HREF=[00000065:0004]>" + A;
        EXPECT_EQ(Decode(book.Reader(), book.At(0)), expect);
    }
}

// When the menu gives no usable picture, the closing tag falls back to the address from the text,
// page 3, with a size of zero. Areas completed before the damage are kept, an area without its
// closing code is dropped, and the text after the reference is decoded in each case.
TEST(CEBEscapes, EBGraphicMenuDamaged)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> menu;
        std::string expect;
    };
    const Case kCases[] = {
        {"menu without its begin code", T().Esc(0x31).Word(0).Bcd(1, 2).Bcd(1, 2).Data(),
         A + "</FIG[00000003:0000](0000*0000:0)>" + A},
        {"menu without its end code",
         T().Esc(0x45).Word(0).Word(0).Esc(0x42).Bcd(1, 2).Bcd(2, 2).Esc(0x62).Address(9, 0).Data(),
         A + "</FIG[00000003:0000](0000*0000:0)><AREA COORDS=001,002,000,000 HREF=[00000009:0000]>" + A},
        {"area without its closing code",
         T().Esc(0x45).Word(0).Word(0).Esc(0x42).Bcd(1, 2).Bcd(2, 2).Esc(0x65).Data(),
         A + "</FIG[00000003:0000](0000*0000:0)>" + A},
        {"menu without its end code before pages of zeros",
         [] {
             std::vector<uint8_t> v = T().Esc(0x45).Word(0).Word(0).Data();
             // Three pages of 2048 bytes with no end code: the search for 0x1F65 has to give up by
             // itself and still return to the text.
             v.resize(3 * 2048, 0);
             return v;
         }(),
         A + "</FIG[00000003:0000](0000*0000:0)>" + A},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEB, T().Jis(kJisA).Esc(0x52).Address(3, 0).Jis(kJisA).Data(), 0x00,
                       [&](qxtest::CTextFileBuilder& f) { f.AddArea(0x10, c.menu); });
        ASSERT_TRUE(book.IsOpen());
        EXPECT_EQ(Decode(book.Reader(), book.At(0)), c.expect);
    }
}

// Text inside a graphic-menu area: begin codes carry coordinates, end codes
// write area tags, and the menu end ends the text.
TEST(CEBEscapes, TextInAMenuArea)
{
    struct Case
    {
        const char* szName;
        Family family;
        std::vector<uint8_t> text;
        std::string expect;
    };
    const Case kCases[] = {
        {"link area", kEB, T().Esc(0x42).Bcd(5, 2).Bcd(6, 2).Jis(kJisA).Esc(0x62).Address(9, 2).Data(),
         A + "<AREA COORDS=005,006,000,000 HREF=[00000009:0002]>"},
        {"picture-menu area", kEB, T().Esc(0x32).Bcd(5, 2).Bcd(6, 2).Esc(0x52).Address(9, 2).Data(),
         "<AREA COORDS=005,006,000,000 HREF=[00000009:0002]>"},
        {"sound area", kEB,
         T().Esc(0x33).Bcd(5, 2).Bcd(6, 2).Esc(0x53).Word(0).Bcd(0, 1).Bcd(0, 1).Bcd(1, 1)
             .Bcd(0, 1).Bcd(0, 1).Bcd(2, 1).Data(),
         "<AREA COORDS=005,006,000,000 SOUND=[00000000:00000002]>"},
        {"EB menu end ends the text", kEB, T().Jis(kJisA).Esc(0x65).Jis(kJisA).Data(), A},
        {"0x1F6C ends the text", kEPWING, T().Jis(kJisA).Esc(0x6C).Jis(kJisA).Data(), A},
        {"EPWING link area", kEPWING,
         T().Esc(0x42).Bcd(5, 2).Bcd(6, 2).Jis(kJisA).Esc(0x62).Address(9, 2).Data(),
         A + "<AREA COORDS=005,006,000,000 HREF=[00000009:0002]>"},
        {"EPWING picture begin writes nothing", kEPWING, T().Esc(0x32).Jis(kJisA).Data(), A},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // The id 0x10 puts the text itself into a menu area. The other tests pass 0x00 or leave
        // the default.
        CTestBook book(c.family, c.text, 0x10);
        ASSERT_TRUE(book.IsOpen());
        EXPECT_EQ(Decode(book.Reader(), book.At(0)), c.expect);
    }
}

// An S-EBXA book (index file and compressed data file, written by the block
// reader's test writers) with the given text on its first text page.
TEST(CEBEscapes, SebxaExtensions)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> text;
        std::string expect;
    };
    // Each helper call below appends to these objects in place, so the statements build the texts
    // and their results can be ignored.
    CTextBytes img, col, other, sound, noEnd, link;
    JisText(JisText(img.Esc(0xE2).Word(7), "IMG:"), "PIC00001.JPG").Esc(0xE3).Jis(kJisA);
    // The swatch reverses the three colour bytes: FF8000 in the text becomes 0080FF in the tag.
    JisText(JisText(col.Esc(0xE2).Word(7), "COL:C"), "FF8000").Esc(0xE3).Jis(kJisA);
    // The word after 0x1FE2 selects the kind of extension. With 3 instead of 7 everything up to
    // 0x1FE3 is skipped, even though the content starts with IMG: as in the picture case.
    JisText(other.Esc(0xE2).Word(3), "IMG:").Jis(kJisA).Esc(0xE3).Jis(kJisA);
    JisText(sound.Jis(0xA427), "AB_D0001").Jis(0xA428).Jis(kJisA);
    // The first character stands where 0xA428 is expected. The decoder has to read it to notice
    // that, then give it back, which is why two characters are expected and not one.
    JisText(noEnd.Jis(0xA427), "AB_D0001").Jis(kJisA).Jis(kJisA);
    JisText(link.Esc(0x3B), "h").Esc(0x0A).Esc(0x5B);
    const Case kCases[] = {
        {"picture file", img.Data(), "\x81\xA8<IMG src=\"PIC00001.JPG\"></IMG>" + A},
        {"colour swatch", col.Data(), "<COL=0080FF>\x81\xA1</COL>" + A},
        {"other extension is skipped", other.Data(), A},
        {"sound file", sound.Data(), " <SND>\x81\xA8</SND[AB_D0001]>" + A},
        {"sound without its end code is dropped, the code after it kept", noEnd.Data(), A + A},
        {"no hyperlinks in S-EBXA books", link.Data(), "\x82\x88\r\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        qxtest::CTempDir dir;
        qxtest::SebxaComponent text;
        text.name = "HONMON.DAT";
        text.indexId = 0x00;
        text.firstPage = 2;
        qxtest::Page page = c.text;
        // Pads the text to a full page. The zero words after it are filler codes and add nothing
        // to the output.
        page.resize(2048, 0);
        text.pages = {page};
        std::filesystem::path idx = qxtest::WriteSebxa(dir.Path(), "BOOK.IDX", {text});
        CEBReader r;
        ASSERT_EQ(r.OpenBook(idx.u16string(), 1, 1), 1);
        ASSERT_EQ(r.IsSebxa(), 1);
        ADDRPTR at;
        // Must equal firstPage above, since the text starts on the first page of the component.
        at.page = 2;
        EXPECT_EQ(Decode(r, at), c.expect);
    }
}
