// CEBDecoderTest.cpp -- decoding book text into tagged text: where entries
// start and end (stop codes, stop count, continuous reading, page limits),
// headings, the move back to the start of a phrase, characters and gaiji,
// profile settings, the output limit, next and previous entries, damaged
// text, and the real EPWING books (plain and EBZip) read entry by entry.
#include "reader/CEBDecoder.h"

#include <random>
#include <string>
#include <vector>

#include "DecoderTestBook.h"
#include "reader/CodeRule.h"

using namespace decodertest;
using qxtest::CTextBytes;

namespace {

constexpr uint16_t kJisA = 0x2422;   // あ
constexpr uint16_t kJisI = 0x2424;   // い
constexpr uint16_t kJisU = 0x2426;   // う
const std::string A = "\x82\xA0";
const std::string I = "\x82\xA2";
const std::string U = "\x82\xA4";

CTextBytes T() { return CTextBytes(); }

// One entry as EPWING books write them: indent 1, keyword 0x0100, the
// heading, line break.
CTextBytes& Entry(CTextBytes& t, uint16_t jis)
{
    return t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Jis(jis).Esc(0x61).Esc(0x0A);
}

CTextBytes& Entry(CTextBytes&& t, uint16_t jis)
{
    return Entry(t, jis);
}

const std::string kEntryEnd = "</HEAD>\r\n<INDENT=01>";

std::string EntryText(const std::string& head)
{
    return "<HEAD>" + head + kEntryEnd;
}

bool operator==(const ADDRPTR& a, const std::pair<uint32_t, int>& b)
{
    return a.page == b.first && a.offs == b.second;
}

}  // namespace

// The example of the format's documentation, byte for byte: the stop code is
// the keyword of the first entry, and the text ends at the next one.
TEST(CEBDecoder, WorkedExample)
{
    const std::vector<uint8_t> bytes = {0x1F, 0x09, 0x00, 0x01, 0x1F, 0x41, 0x01, 0x00, 0x24, 0x22, 0x1F,
                                        0x61, 0x1F, 0x0A, 0x1F, 0x09, 0x00, 0x01, 0x1F, 0x41, 0x01, 0x00};
    CTestBook book(kEPWING, bytes);
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(Decode(book.Reader(), book.At(0)),
              "<INDENT=01><HEAD>\x82\xA0</HEAD>\r\n<INDENT=01><PAGE>");
    EXPECT_TRUE(book.Reader().Decoder().GetTextStart() == book.At(0));
    EXPECT_TRUE(book.Reader().Decoder().GetTextEnd() == book.At(18));
    EXPECT_TRUE(book.Reader().Decoder().NextTextAddress() == book.At(18));
}

TEST(CEBDecoder, WhereEntriesEnd)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> text;
        int nStart;
        int nStopCount;
        uint16_t stop[2];
        std::string expect;
        int nEnd;
    };
    CTextBytes three;
    Entry(Entry(Entry(three, kJisA), kJisI), kJisU);
    const Case kCases[] = {
        {"stop code of the entry's keyword", three.Data(), 0, 1, {0, 0},
         "<INDENT=01>" + EntryText(A) + "<PAGE>", 18},
        {"stop count 2 runs over one stop code", three.Data(), 0, 2, {0, 0},
         "<INDENT=01>" + EntryText(A) + EntryText(I) + "<PAGE>", 32},
        {"stop count 0 counts as 1", three.Data(), 0, 0, {0, 0},
         "<INDENT=01>" + EntryText(A) + "<PAGE>", 18},
        {"start at a keyword", three.Data(), 18, 1, {0, 0}, EntryText(I) + "<PAGE>", 32},
        {"configured stop code at the start", three.Data(), 0, 1, {0x1F09, 0x0001},
         "<INDENT=01>" + std::string("<HEAD>") + A + "</HEAD>\r\n<PAGE>", 14},
        {"configured stop code not at the start", three.Data(), 4, 1, {0x1F09, 0x0001},
         "<HEAD>" + A + "</HEAD>\r\n<PAGE>", 14},
        {"no stop code at the start: indent 1 ends the entry",
         T().Jis(kJisA).Esc(0x0A).Esc(0x09, {0x00, 0x01}).Jis(kJisI).Data(), 0, 1, {0, 0},
         A + "\r\n<PAGE>", 4},
        {"a stop code before any text does not end the entry",
         Entry(T().Esc(0x02), kJisA).Esc(0x09, {0x00, 0x01}).Data(), 0, 1, {0, 0},
         "<BODY><PAGE><INDENT=01><HEAD>" + A + "</HEAD>\r\n<PAGE>", 16},
        {"keyword with another number is no stop code",
         T().Esc(0x41, {0x01, 0x00}).Jis(kJisA).Esc(0x41, {0x02, 0x00}).Jis(kJisI)
             .Esc(0x41, {0x01, 0x00}).Data(),
         0, 1, {0, 0}, "<HEAD>" + A + "<HEAD>" + I + "<PAGE>", 12},
        {"body end", T().Esc(0x41, {0x01, 0x00}).Jis(kJisA).Esc(0x03).Data(), 0, 1, {0, 0},
         "<HEAD>" + A + "</BODY>", 6},
        {"end of the area", T().Esc(0x41, {0x01, 0x00}).Jis(kJisA).Data(), 0, 1, {0, 0},
         "<HEAD>" + A, 2048},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, c.text);
        ASSERT_TRUE(book.IsOpen());
        book.Reader().Decoder().SetStopCount(c.nStopCount);
        book.Reader().Decoder().SetStopCode(c.stop[0], c.stop[1]);
        EXPECT_EQ(Decode(book.Reader(), book.At(c.nStart)), c.expect);
        EXPECT_TRUE(book.Reader().Decoder().GetTextStart() == book.At(c.nStart));
        ADDRPTR end = book.Reader().Decoder().GetTextEnd();
        EXPECT_EQ(end.page, book.At(c.nEnd).page);
        EXPECT_EQ(end.offs, book.At(c.nEnd).offs);
    }
}

// Indent codes take part in the stop rule only in the text area.
TEST(CEBDecoder, IndentStopsOnlyInTheTextArea)
{
    std::vector<uint8_t> text = T().Jis(kJisA).Esc(0x09, {0x00, 0x01}).Jis(kJisI).Data();
    CTestBook inText(kEPWING, text, 0x00);
    CTestBook inMenu(kEPWING, text, 0x01);
    ASSERT_TRUE(inText.IsOpen() && inMenu.IsOpen());
    EXPECT_EQ(Decode(inText.Reader(), inText.At(0)), A + "<PAGE>");
    EXPECT_EQ(Decode(inMenu.Reader(), inMenu.At(0)), A + "<INDENT=01>" + I);
}

// Continuous reading: entries separated by "<PAGE>", up to the first stop
// code beyond the page limit. One entry starts each page.
TEST(CEBDecoder, ContinuousReadingWithAPageLimit)
{
    CTextBytes t;
    const uint16_t kHeads[6] = {0x2330, 0x2331, 0x2332, 0x2333, 0x2334, 0x2335};   // ０..５
    for (uint16_t h : kHeads)
        Entry(t, h).PadToPage();
    CTestBook book(kEPWING, t.Data());
    ASSERT_TRUE(book.IsOpen());
    auto head = [](int i) { return std::string("\x82") + char(0x4F + i); };

    std::string four = "<INDENT=01>";
    for (int i = 0; i < 4; ++i)
        four += EntryText(head(i)) + "<PAGE>";
    EXPECT_EQ(Decode(book.Reader(), book.At(0), 8192, 0, 4), four);
    EXPECT_TRUE(book.Reader().Decoder().GetTextEnd() == book.At(4 * 2048 + 4));

    std::string all = "<INDENT=01>";
    for (int i = 0; i < 6; ++i)
        all += EntryText(head(i)) + (i < 5 ? "<PAGE>" : "");
    all.resize(all.size() - std::string("<INDENT=01>").size());
    EXPECT_EQ(Decode(book.Reader(), book.At(0), 8192, 0, 0), all) << "limit 0: the whole area";
    EXPECT_EQ(Decode(book.Reader(), book.At(0), 8192, 0, 100), all) << "limit beyond the area";

    // With the stop flag the page limit does not matter.
    EXPECT_EQ(Decode(book.Reader(), book.At(0), 8192, 1, 1), "<INDENT=01>" + EntryText(head(0)) + "<PAGE>");
}

TEST(CEBDecoder, Headings)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> text;
        std::string expect;
        int nEnd;
    };
    const Case kCases[] = {
        {"ends at the line break", T().Esc(0x04).Jis(0x2341).Esc(0x05).Esc(0x0A).Jis(kJisI).Data(), "A", 8},
        {"ends at a candidate end",
         T().Jis(kJisA).Esc(0x43).Jis(kJisI).Esc(0x63).Address(5, 6).Jis(kJisU).Data(), A + I, 14},
        {"links are left out", T().Esc(0x42).Jis(kJisA).Esc(0x62).Address(5, 6).Jis(kJisI).Data(), A + I, 2048},
        {"pictures and sounds are left out",
         T().Esc(0x44).Bcd(0, 2).Bcd(1, 4).Bcd(1, 4).Esc(0x64).Address(1, 0).Esc(0x4A).Bcd(0, 2).Bcd(0, 2)
             .Address(1, 0).Address(1, 0).Esc(0x6A).Jis(kJisA).Data(),
         A, 2048},
        {"hyperlinks are left out",
         T().Esc(0x3B).Jis(0x2368).Esc(0x0A).Jis(kJisA).Esc(0x5B).Data(), A, 2048},
        {"ends at the next entry", Entry(Entry(T(), kJisA), kJisI).Data(), "<INDENT=01><HEAD>" + A + "</HEAD>", 14},
        {"keeps formatting", T().Esc(0x06).Jis(kJisA).Esc(0x07).Esc(0x0A).Data(), "<SUB>" + A + "</SUB>", 8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, c.text);
        ASSERT_TRUE(book.IsOpen());
        EXPECT_EQ(Heading(book.Reader(), book.At(0)), c.expect);
        EXPECT_TRUE(book.Reader().Decoder().GetTextEnd() == book.At(c.nEnd));
    }
}

// A start inside a phrase of the text area moves back to where the phrase
// begins; other areas and EBG books keep their start.
TEST(CEBDecoder, StartMovesBackToThePhrase)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> text;
        uint8_t nAreaId;
        int nStart;
        std::string expect;
    };
    const std::vector<uint8_t> head =
        T().Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Jis(kJisA).Jis(kJisI).Jis(kJisU).Esc(0x61).Data();
    const Case kCases[] = {
        {"back to the keyword", head, 0x00, 12, "<HEAD>" + A + I + U + "</HEAD>"},
        {"not in another area", head, 0x01, 12, U + "</HEAD>"},
        {"back to an escape code", T().Jis(kJisA).Esc(0x0A).Jis(kJisI).Jis(kJisU).Data(), 0x00, 6,
         "\r\n" + I + U},
        {"after a low byte", T().Word(0x2100).Jis(kJisI).Jis(kJisU).Data(), 0x00, 4, I + U},
        {"a low byte right before stays", T().Jis(kJisA).Word(0x0021).Jis(kJisU).Data(), 0x00, 4, U},
        {"no escape or low byte: the start stays", T().Jis(kJisA).Jis(kJisI).Jis(kJisU).Data(), 0x00, 4, U},
        {"a start on an escape code stays", T().Jis(kJisA).Esc(0x06).Jis(kJisI).Data(), 0x00, 2, "<SUB>" + I},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, c.text, c.nAreaId);
        ASSERT_TRUE(book.IsOpen());
        EXPECT_EQ(Decode(book.Reader(), book.At(c.nStart)), c.expect);
        EXPECT_TRUE(book.Reader().Decoder().GetTextStart() == book.At(c.nStart));
    }
}

TEST(CEBDecoder, GaijiByFontRange)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> text;
        std::string expect;
    };
    const Case kCases[] = {
        {"narrow range", T().Jis(0xA121).Data(), "&hA121;"},
        {"wide range", T().Jis(0xB121).Data(), "&zB121;"},
        {"in both ranges: wide", T().Jis(0xA125).Data(), "&zA125;"},
        {"in no range: wide", T().Jis(0xC121).Data(), "&zC121;"},
        {"narrow passage makes it narrow", T().Esc(0x04).Jis(0xB121).Esc(0x05).Data(), "&hB121;"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, c.text);
        ASSERT_TRUE(book.IsOpen());
        ASSERT_EQ(book.Reader().AddFont(8, 16, 10, 0xA121, 0xA12A), 1);
        ASSERT_EQ(book.Reader().AddFont(16, 16, 10, 0xA125, 0xB12A), 1);
        EXPECT_EQ(Decode(book.Reader(), book.At(0)), c.expect);
    }
}

// An EBG book mixes single-byte characters with two-byte narrow gaiji.
TEST(CEBDecoder, EBGText)
{
    std::vector<uint8_t> text = {'A', '<', 0x01, 0x21, 0x1F, 0x0A, 0x01, 0x22, 'b', 0x00, 0x1F, 0x03};
    CTestBook book(kEB, text, 0x00, [](qxtest::CTextFileBuilder& f) { f.AddFontArea(0xF2, 8, 16, 0x0121, 10, {}); });
    ASSERT_TRUE(book.IsOpen());
    ASSERT_EQ(book.Reader().IsEBG(), 1);
    EXPECT_EQ(Decode(book.Reader(), book.At(0)), "A&lt;&h0121;\r\n&h0122;b</BODY>");
    EXPECT_TRUE(book.Reader().Decoder().GetTextEnd() == book.At(10));
}

TEST(CEBDecoder, HalfWidthOption)
{
    CTestBook book(kEPWING, T().Jis(0x2341).Jis(0x2331).Jis(0x2175).Jis(0x213C).Jis(kJisA).Jis(0x2521).Data());
    ASSERT_TRUE(book.IsOpen());
    const std::string wide = "\x82\x60\x82\x50\x81\x95\x81\x5B" + A + "\x83\x40";
    EXPECT_EQ(Decode(book.Reader(), book.At(0)), wide);
    book.Reader().Decoder().SetHalfWidth(1);
    EXPECT_EQ(Decode(book.Reader(), book.At(0)), "A1&amp;\x81\x5B" + A + "\x83\x40");
    book.Reader().Decoder().SetHalfWidth(0);
    EXPECT_EQ(Decode(book.Reader(), book.At(0)), wide);
}

TEST(CEBDecoder, EscapeCodeRules)
{
    struct Case
    {
        const char* szName;
        std::vector<CODE_RULE> rules;
        std::string expect;
    };
    // 0x1FA5 with a word argument, a keyword, a subscript.
    const std::vector<uint8_t> text = T().Esc(0xA5, {0x24, 0x22}).Esc(0x41, {0x01, 0x00}).Jis(kJisI)
                                          .Esc(0x06).Jis(kJisU).Esc(0x07).Data();
    const Case kCases[] = {
        {"no rules", {}, A + "<HEAD>" + I + "<SUB>" + U + "</SUB>"},
        {"skip the argument of an unknown code", {{0x1FA5, 2, 0}}, "<HEAD>" + I + "<SUB>" + U + "</SUB>"},
        {"replace a code", {{0x1F06, 0x1F0E, 1}}, A + "<HEAD>" + I + "<SUP>" + U + "</SUB>"},
        {"replacement by a link writes a blank", {{0x1F06, 0x1F42, 1}}, A + "<HEAD>" + I + " <LINK>" + U + "</SUB>"},
        {"the first matching rule wins", {{0x1F06, 0x1F0E, 1}, {0x1F06, 0x1F42, 1}}, A + "<HEAD>" + I + "<SUP>" + U + "</SUB>"},
        {"rules end at a code 0", {{0, 0, 0}, {0x1F06, 0x1F0E, 1}}, A + "<HEAD>" + I + "<SUB>" + U + "</SUB>"},
        {"skip a keyword and its number", {{0x1F41, 2, 0}}, A + I + "<SUB>" + U + "</SUB>"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, text);
        ASSERT_TRUE(book.IsOpen());
        std::vector<CODE_RULE> rules = c.rules;
        rules.push_back(CODE_RULE{});
        book.Reader().Decoder().SetCodeRules(rules.data());
        EXPECT_EQ(Decode(book.Reader(), book.At(0)), c.expect);
    }
}

// A piece that does not fit with its NUL ends the text before it, even when
// later pieces would fit.
TEST(CEBDecoder, OutputLimit)
{
    const std::vector<uint8_t> text = T().Esc(0x42).Jis(kJisA).Esc(0x62).Address(6699, 256).Jis(kJisI).Data();
    const std::string full = "<LINK>" + A + "</LINK[00001A2B:0100]>" + I;
    const std::string noClose = "<LINK>" + A;
    struct Case
    {
        const char* szName;
        size_t nCapacity;
        std::string expect;
    };
    const Case kCases[] = {
        {"room for everything", full.size() + 1, full},
        {"last character does not fit", full.size(), full.substr(0, full.size() - 2)},
        {"closing tag does not fit", full.size() - 2, noClose},
        {"closing tag one byte short", noClose.size() + 22, noClose},
        {"character does not fit", 8, "<LINK>"},
        {"nothing but the NUL", 1, ""},
        {"no buffer at all", 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, text);
        ASSERT_TRUE(book.IsOpen());
        EXPECT_EQ(Decode(book.Reader(), book.At(0), c.nCapacity), c.expect);
    }
}

// A picture without anchor text: "→図" and the closing tag are one piece, so
// a buffer too small for the tag does not keep an anchor without its picture.
TEST(CEBDecoder, OutputLimitAnchorAndPictureTogether)
{
    const std::vector<uint8_t> text =
        T().Esc(0x44).Bcd(0, 2).Bcd(100, 4).Bcd(200, 4).Esc(0x64).Address(20, 0).Data();
    const std::string full = "<FIG>\x81\xA8\x90\x7D</FIG[00000014:0000](0200*0100:0)>";
    struct Case
    {
        const char* szName;
        size_t nCapacity;
        std::string expect;
    };
    const Case kCases[] = {
        {"room for everything", full.size() + 1, full},
        {"closing tag one byte short", full.size(), "<FIG>"},
        {"room for the anchor only", 5 + 4 + 1, "<FIG>"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, text);
        ASSERT_TRUE(book.IsOpen());
        EXPECT_EQ(Decode(book.Reader(), book.At(0), c.nCapacity), c.expect);
    }
}

// Codes and arguments split by the end of a 2048-byte page are read whole
// from the two pages; n characters あ in front put the code where it is wanted.
TEST(CEBDecoder, PageCrossings)
{
    auto pad = [](int n) {
        CTextBytes t;
        for (int i = 0; i < n; ++i)
            t.Jis(kJisA);
        return t;
    };
    auto as = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += A;
        return s;
    };
    const std::string kFig = "<FIG>\x81\xA8\x90\x7D</FIG[00000014:0000](0200*0100:0)>";
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> text;
        int nStart;
        std::string expect;
        int nEnd;   // offset of the text end from the text start; -1: the end of the area
    };
    const Case kCases[] = {
        {"link address split by the page end",
         pad(1020).Esc(0x42).Jis(kJisA).Esc(0x62).Address(6699, 256).Jis(kJisI).Data(), 0,
         as(1020) + "<LINK>" + A + "</LINK[00001A2B:0100]>" + I, -1},
        {"stop code split by the page end",
         Entry(T(), kJisA).Bytes(pad(1016).Data()).Esc(0x41, {0x01, 0x00}).Jis(kJisI).Data(), 0,
         "<INDENT=01><HEAD>" + A + "</HEAD>\r\n" + as(1016) + "<PAGE>", 2046},
        {"a text starting at a split stop code",
         Entry(T(), kJisA).Bytes(pad(1016).Data()).Esc(0x41, {0x01, 0x00}).Jis(kJisI).Esc(0x03).Data(), 2046,
         "<HEAD>" + I + "</BODY>", 2052},
        {"picture end first on the next page",
         pad(1018).Esc(0x44).Bcd(0, 2).Bcd(100, 4).Bcd(200, 4).Esc(0x64).Address(20, 0).Data(), 0,
         as(1018) + kFig, -1},
        {"table code before an escape on the next page",
         pad(1023).Esc(0x0B).Esc(0x06).Jis(kJisA).Esc(0x07).Data(), 0,
         as(1023) + "<TABLE><SUB>" + A + "</SUB>", -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CTestBook book(kEPWING, c.text);
        ASSERT_TRUE(book.IsOpen());
        // Long texts: the differing ends are shown rather than the whole text.
        const std::string got = Decode(book.Reader(), book.At(c.nStart));
        EXPECT_EQ(got.size(), c.expect.size());
        EXPECT_TRUE(got == c.expect) << "ends with " << got.substr(got.size() > 48 ? got.size() - 48 : 0);
        const ADDRPTR end = book.Reader().Decoder().GetTextEnd();
        if (c.nEnd >= 0) {
            EXPECT_TRUE(end == book.At(c.nEnd)) << "text end " << end.page << ":" << end.offs;
        }
    }

    // The previous entry is found back across the page end.
    CTestBook book(kEPWING, Entry(T(), kJisA).Bytes(pad(1017).Data()).Esc(0x41, {0x01, 0x00}).Jis(kJisI).Data());
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(Decode(book.Reader(), book.At(2048)), "<HEAD>" + I);
    EXPECT_TRUE(book.Reader().Decoder().PrevTextAddress() == book.At(4));
}

// An EBG escape code whose two bytes are split by the page end.
TEST(CEBDecoder, EBGCodeAcrossThePageEnd)
{
    std::vector<uint8_t> text(2047, 'a');
    text.insert(text.end(), {0x1F, 0x0A, 'b', 0x1F, 0x03});
    CTestBook book(kEB, text, 0x00, [](qxtest::CTextFileBuilder& f) { f.AddFontArea(0xF2, 8, 16, 0x0121, 10, {}); });
    ASSERT_TRUE(book.IsOpen());
    ASSERT_EQ(book.Reader().IsEBG(), 1);
    EXPECT_EQ(Decode(book.Reader(), book.At(0)), std::string(2047, 'a') + "\r\nb</BODY>");
}

TEST(CEBDecoder, NextAndPreviousEntries)
{
    CTextBytes t;
    t.Esc(0x02);
    Entry(Entry(Entry(t, kJisA), kJisI), kJisU).Esc(0x03);
    // Offsets: 0x1F02 at 0, entries at 2, 16, 30 (keywords at 6, 20, 34), body end at 44.
    CTestBook book(kEPWING, t.Data());
    ASSERT_TRUE(book.IsOpen());
    CEBReader& r = book.Reader();

    EXPECT_EQ(Decode(r, book.At(2)), "<INDENT=01>" + EntryText(A) + "<PAGE>");
    EXPECT_TRUE(r.Decoder().NextTextAddress() == book.At(20));
    EXPECT_EQ(Decode(r, r.Decoder().NextTextAddress()), EntryText(I) + "<PAGE>");
    EXPECT_TRUE(r.Decoder().NextTextAddress() == book.At(34));
    EXPECT_EQ(Decode(r, r.Decoder().NextTextAddress()), "<HEAD>" + U + "</HEAD>\r\n</BODY>");
    EXPECT_TRUE(r.Decoder().NextTextAddress() == book.At(44)) << "the next text starts at the body end";

    struct Case
    {
        const char* szName;
        int nStart;
        int nPrev;
    };
    const Case kCases[] = {
        {"keyword before the keyword", 34, 20},
        {"first keyword", 20, 6},
        {"back to the text after the body begin", 6, 2},
        {"a text that begins the body is its own previous", 0, 0},
        {"from the middle of an entry", 26, 20},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        Decode(r, book.At(c.nStart));
        EXPECT_TRUE(r.Decoder().PrevTextAddress() == book.At(c.nPrev));
    }
}

TEST(CEBDecoder, NextAndPreviousOutsideTextAreas)
{
    // The heading area is not a text area: there is no next entry.
    CTestBook headings(kEPWING, T().Jis(kJisA).Esc(0x0A).Jis(kJisI).Data(), 0x05);
    ASSERT_TRUE(headings.IsOpen());
    Heading(headings.Reader(), headings.At(0));
    EXPECT_TRUE(headings.Reader().Decoder().NextTextAddress() == std::make_pair(0u, 0));
    EXPECT_TRUE(headings.Reader().Decoder().PrevTextAddress() == headings.At(0)) << "the search fails at once";

    // A text that runs to the end of its area ends outside every area.
    CTestBook book(kEPWING, T().Esc(0x41, {0x01, 0x00}).Jis(kJisA).Data());
    ASSERT_TRUE(book.IsOpen());
    Decode(book.Reader(), book.At(0));
    EXPECT_TRUE(book.Reader().Decoder().NextTextAddress() == std::make_pair(0u, 0));
    EXPECT_TRUE(book.Reader().Decoder().PrevTextAddress() == book.At(0)) << "nothing before the first entry";

    // Before any decoding there is nothing to move from.
    CTestBook fresh(kEPWING, T().Jis(kJisA).Data());
    ASSERT_TRUE(fresh.IsOpen());
    EXPECT_TRUE(fresh.Reader().Decoder().NextTextAddress() == std::make_pair(0u, 0));
    EXPECT_TRUE(fresh.Reader().Decoder().PrevTextAddress() == std::make_pair(0u, 0));
}

TEST(CEBDecoder, ReadersThatCannotDecode)
{
    char buf[16] = {'x'};
    size_t n = 99;
    CEBReader notOpen;
    EXPECT_EQ(notOpen.Decoder().ReadText(buf, sizeof buf, &n, 1, 0), 0u);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf[0], '\0');

    qxtest::CTempDir dir;
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "DATA/HONMONG", std::vector<uint8_t>(4096, 0x24)));
    CEBReader data;
    ASSERT_EQ(data.OpenBook((dir.Path() / "DATA/HONMONG").u16string(), 1, 0), 1);
    data.Cursor().SetPage(1);
    EXPECT_EQ(data.Decoder().ReadText(buf, sizeof buf, &n, 1, 0), 0u) << "a data file is not a book";
    EXPECT_TRUE(data.Decoder().NextTextAddress() == std::make_pair(0u, 0));

    CTestBook book(kEPWING, T().Jis(kJisA).Data());
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(book.Reader().Decoder().ReadText(nullptr, 100, &n, 1, 0), 0u) << "no buffer";
}

// Random bytes as a text area, read from many starts with small and large
// buffers: the decoding must end, stay inside its buffer and keep its NUL.
TEST(CEBDecoder, GarbageText)
{
    std::mt19937 rng(20261222);
    for (int nBook = 0; nBook < 8; ++nBook) {
        std::vector<uint8_t> text(3 * 2048);
        for (uint8_t& b : text) {
            uint32_t v = rng();
            b = uint8_t(v % 4 == 0 ? 0x1F : v >> 8);
        }
        for (Family f : {kEB, kEPWING}) {
            for (uint8_t id : {uint8_t(0x00), uint8_t(0x10)}) {
                CTestBook book(f, text, id);
                ASSERT_TRUE(book.IsOpen());
                for (int nStart = 0; nStart < 3 * 2048; nStart += 2 * 97) {
                    Decode(book.Reader(), book.At(nStart), 7);
                    Decode(book.Reader(), book.At(nStart), 4096, nStart % 3 == 0, 2);
                    Heading(book.Reader(), book.At(nStart), 64);
                    book.Reader().Decoder().PrevTextAddress();
                }
            }
        }
    }
}

// An index table whose text area claims far more pages than the file has:
// past the end the file reads as zeros, and decoding ends there.
TEST(CEBDecoder, AreaLongerThanTheFile)
{
    CTestBook book(kEPWING, T().Jis(kJisA).Data(), 0x00, [](qxtest::CTextFileBuilder& f) {
        qxtest::BOOK_INDEX_ROW row;
        row.id = 0x00;
        row.firstPage = 2;
        row.pageCount = 0x7FFFFFF0;
        f.AddEntry(row);
    });
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(Decode(book.Reader(), book.At(0), 4096, 0, 0), A);
    EXPECT_EQ(Decode(book.Reader(), book.At(0), 4096, 1, 0), A);
    EXPECT_EQ(Decode(book.Reader(), book.At(2048 * 50), 4096, 1, 0), "");
    EXPECT_TRUE(book.Reader().Decoder().PrevTextAddress() == book.At(2048 * 50));
}

namespace {

struct WALKED
{
    std::vector<std::string> texts;
    std::vector<ADDRPTR> starts;
    std::vector<std::string> headings;
    std::vector<ADDRPTR> back;
};

// Every entry of the text area by NextTextAddress, every heading of the
// heading area (id 0x05) by where the last one ended, and the way back from
// the last entry by PrevTextAddress.
WALKED Walk(CEBReader& r)
{
    WALKED w;
    const AREA_INFO* pText = r.FindAreaById(0x00);
    if (pText == nullptr)
        return w;
    ADDRPTR at;
    at.page = pText->firstPage;
    for (int i = 0; i < 50 && at.page != 0; ++i) {
        w.starts.push_back(at);
        w.texts.push_back(Decode(r, at));
        ADDRPTR next = r.Decoder().NextTextAddress();
        if (next == at)
            break;
        at = next;
    }
    for (int i = 0; i < 50; ++i) {
        w.back.push_back(at);
        Decode(r, at);
        ADDRPTR prev = r.Decoder().PrevTextAddress();
        if (prev == at || prev.page == 0)
            break;
        at = prev;
    }
    if (const AREA_INFO* pHeads = r.FindAreaById(0x05)) {
        ADDRPTR h;
        h.page = pHeads->firstPage;
        for (int i = 0; i < 50 && h.page < pHeads->firstPage + pHeads->pageCount; ++i) {
            std::string s = Heading(r, h);
            if (s.empty())
                break;
            w.headings.push_back(s);
            ADDRPTR end = r.Decoder().GetTextEnd();
            if (end == h)
                break;
            h = end;
        }
    }
    return w;
}

}  // namespace

// The real EPWING books, plainly stored and as EBZip files, decode to the
// same entries; a few are pinned as checked by hand against the bytes.
TEST(CEBDecoder, RealEpwingBooks)
{
    const std::string kThis = "<BODY><PAGE><INDENT=01><HEAD>This</HEAD>\r\n<INDENT=02>\x82\xB1\x82\xEA\r\n<PAGE>";
    const std::string kThat = "<INDENT=01><HEAD>That</HEAD>\r\n<INDENT=02>\x82\xA0\x82\xEA\r\n<INDENT=01><PAGE>";
    const std::string kHere = "<HEAD>Here</HEAD>\r\n<INDENT=02>\x82\xB1\x82\xB1\r\n</BODY>";
    const std::string kTokyo = "<INDENT=01><HEAD>Tokyo</HEAD>\r\n<INDENT=02>\x93\x8C\x8B\x9E\r\n<INDENT=01><PAGE>";
    for (const char* szBook : {"test", "chimei"}) {
        SCOPED_TRACE(szBook);
        std::string plainPath = std::string("epwing/basic/") + szBook + "/DATA/HONMON";
        std::string zipPath = std::string("epwing/ebzip/") + szBook + "/DATA/HONMON.ebz";
        QX_REQUIRE_FIXTURE(plainPath);
        QX_REQUIRE_FIXTURE(zipPath);
        CEBReader plain, zipped;
        ASSERT_EQ(plain.OpenBook(qxtest::FixturePath(plainPath).u16string(), 1, 1), 1);
        ASSERT_EQ(zipped.OpenBook(qxtest::FixturePath(std::string("epwing/ebzip/") + szBook + "/DATA/HONMON")
                                      .u16string(), 1, 1), 1);
        WALKED p = Walk(plain);
        WALKED z = Walk(zipped);
        EXPECT_EQ(p.texts, z.texts);
        EXPECT_EQ(p.headings, z.headings);
        ASSERT_EQ(p.starts.size(), z.starts.size());
        for (size_t i = 0; i < p.starts.size(); ++i)
            EXPECT_TRUE(p.starts[i] == z.starts[i]) << i;
        ASSERT_EQ(p.back.size(), z.back.size());

        // Three entries and the body end, where the walk stops.
        ASSERT_EQ(p.texts.size(), 4u);
        EXPECT_EQ(p.texts[3], "</BODY>");
        ASSERT_EQ(p.headings.size(), 4u);
        EXPECT_EQ(p.headings[3], "</BODY>");
        // Back from the body end to the first entry, one entry at a time.
        ASSERT_EQ(p.back.size(), 5u);
        EXPECT_TRUE(p.back.back() == std::make_pair(2u, 2)) << "the text after the body begin";
        if (std::string(szBook) == "test") {
            EXPECT_EQ(p.texts[0], kThis);
            EXPECT_EQ(p.texts[1], kThat);
            EXPECT_EQ(p.texts[2], kHere);
            EXPECT_EQ(p.headings[0], "<BODY>Here");
            EXPECT_EQ(p.headings[1], "That");
            EXPECT_EQ(p.headings[2], "This");
        } else {
            EXPECT_EQ(p.texts[1], kTokyo);
            EXPECT_EQ(p.headings[2], "Tokyo");
        }
    }
}
