// MDictTextTest.cpp -- formatting of MDict record texts: numbered styles,
// the Kingsoft phonetic font, the Text format, the capacity, script hooks,
// and the header values behind them.
#include <gtest/gtest.h>

#include <string>

#include "formats/CMDictHeader.h"
#include "formats/MDictText.h"

namespace {

// Feeds small hand-written strings to the MDict header parser, the record formatter, the phonetic
// table and the script filter, and compares the exact bytes they give. HeaderOf widens an ASCII
// header line to the bytes Parse reads; the formatting tests then pass the parsed header to
// MDictFormatText, which takes the styles from it. The table and the filter need no header and are
// called directly.
CMDictHeader HeaderOf(const std::string& utf8)
{
    std::string u16;
    // A zero high byte follows the character, so '<' becomes 3C 00. This is right for ASCII only;
    // a longer UTF-8 sequence would become several unrelated units.
    for (char c : utf8) {
        u16 += c;
        u16 += '\0';
    }
    CMDictHeader h;
    h.Parse(reinterpret_cast<const uint8_t*>(u16.data()), u16.size(), 0);
    return h;
}

TEST(MDictText, HeaderAttributesAndEntities)
{
    const CMDictHeader h = HeaderOf(
        "<Dictionary GeneratedByEngineVersion=\"0\" RequiredEngineVersion=\"2.0\" Encrypted=\"2\" Encoding=\"gbk\" "
        "Format=\"Text\" Compact=\"Yes\" KeyCaseSensitive=\"No\" Description=\"a &lt;b&gt; &amp; &#65x; &quot;\" "
        "StyleSheet=\"1&#10;&lt;b&gt;&#10;&lt;/b&gt;\" Title=\"T\"/>");
    // The 2.0 can come only from RequiredEngineVersion, as the other version attribute is 0. It
    // goes with a width of 8, while 1.2 gives 4 below.
    EXPECT_EQ(h.dVersion, 2.0);
    EXPECT_EQ(h.nWidth, 8);
    EXPECT_EQ(h.nEncrypted, 2);
    EXPECT_EQ(h.nEncoding, kMDictEncGbk);
    EXPECT_EQ(h.cFormat, 'T');
    EXPECT_EQ(h.bCompact, 1);
    EXPECT_EQ(h.bKeyCaseSensitive, 0);
    // The malformed reference &#65x; still yields A: its digits are used and the x leaves no
    // trace.
    EXPECT_EQ(h.sDescription, "a <b> & A \"");
    ASSERT_NE(h.Style(1), nullptr);
    EXPECT_EQ(h.Style(1)->sBegin, "<b>");
    EXPECT_EQ(h.Style(2), nullptr);
    EXPECT_EQ(HeaderOf("<Dictionary Encoding=\"UTF-16\"/>").nEncoding, kMDictEncUtf16);
    EXPECT_EQ(HeaderOf("<Dictionary Encoding=\"utf-16\"/>").nEncoding, kMDictEncUtf8);
    EXPECT_EQ(HeaderOf("<Dictionary RequiredEngineVersion=\"1.2\"/>").nWidth, 4);
}

struct FormatCase
{
    const char* szName;
    const char* szStyles;   // StyleSheet value, entities written out
    const char* szFormat;
    std::string sText;
    std::string sExpect;
};

TEST(MDictText, FormatText)
{
    // In the style switch case, style 1 writes its begin text, style 2 first writes the end text
    // of style 1, and the end of the input closes style 2. In the phonetic font, 5A: becomes three
    // symbols and the face attribute goes, but the blanks on both sides of it stay.
    const FormatCase kCases[] = {
        {"plain text copied", "", "Html", "a <b>b</b>", "a <b>b</b>"},
        {"text format as it stands (the page builder frames it)", "", "Text", "line", "line"},
        {"style switches", "1&#10;<i>&#10;</i>&#10;2&#10;<b>&#10;</b>", "Html", "`1`x`2`y", "<i>x</i><b>y</b>"},
        {"style without closing backtick", "1&#10;[&#10;]", "Html", "`1x", "[x]"},
        {"unknown style ends the one before", "1&#10;[&#10;]", "Html", "`1`x`9`y", "[x]y"},
        {"style 0 only ends", "1&#10;[&#10;]", "Html", "`1`x`0`y", "[x]y"},
        {"backtick without digit", "", "Html", "a`b", "a`b"},
        {"phonetic font in the text", "", "Html",
         "<font face=\"Kingsoft Phonetic Plain, Tahoma\" color=red>5A:</font>!",
         "<font  color=red>'\xC3\xA6\xCB\x90</font>!"},
        {"phonetic font in a style", "1&#10;<font face=&quot;Kingsoft Phonetic Plain&quot;>&#10;</font>", "Html",
         "`1`a7T`1`", "<font >a\xCB\x8C\xC3\xB0</font><font ></font>"},
    };
    for (const FormatCase& c : kCases) {
        const CMDictHeader h =
            HeaderOf(std::string("<Dictionary Format=\"") + c.szFormat + "\" StyleSheet=\"" + c.szStyles + "\"/>");
        std::string out;
        MDictFormatText(h, c.sText.data(), c.sText.size(), 4096, &out);
        EXPECT_EQ(out, c.sExpect) << c.szName;
    }
}

TEST(MDictText, FormatTextStaysWithinTheCapacity)
{
    const CMDictHeader h = HeaderOf("<Dictionary Format=\"Text\"/>");
    const std::string text(100, 'x');
    for (size_t nCap : {0, 1, 5, 6, 50, 100, 101}) {
        std::string out;
        MDictFormatText(h, text.data(), text.size(), nCap, &out);
        // The result must stay below the capacity, so 100 allows at most 99 bytes and 101 takes
        // the whole text. Nothing is below 0, so capacity 0 is checked as 1, which demands an
        // empty result.
        EXPECT_LT(out.size(), nCap == 0 ? 1 : nCap) << nCap;
    }
    std::string out;
    MDictFormatText(h, text.data(), text.size(), 101, &out);
    EXPECT_EQ(out, text);
}

TEST(MDictText, KingsoftTable)
{
    struct Case { int c; const char* szOut; };
    // Codes 31 and 128, just outside 32 to 127, give an empty string. D gives two code points, a
    // letter and a combining tilde.
    const Case kCases[] = {
        {'a', "a"}, {' ', " "}, {'!', "!"}, {'0', "0"}, {'1', "\xE2\x80\xA6"}, {'4', ":"}, {'5', "'"},
        {':', "\xCB\x90"}, {'?', "U"}, {'@', "S"}, {'A', "\xC3\xA6"}, {'D', "\xC9\x91\xCC\x83"},
        {'U', "u"}, {'^', "\xC9\xA1"}, {'{', "-"}, {'}', "\\"}, {127, "\x7F"}, {31, ""}, {128, ""}};
    for (const Case& c : kCases)
        EXPECT_EQ(MDictKingsoft(c.c), c.szOut) << c.c;
}

TEST(MDictText, StripScripts)
{
    struct Case { const char* szName; const char* szIn; const char* szOut; };
    // The references 106, 0x53 and 58 stand for j, S and the colon, so that address reads
    // javaScript:x and is dropped with the blank before its attribute. A greater-than sign in
    // quotes does not end the tag.
    const Case kCases[] = {
        {"event handler", "<b onclick=\"x()\">b</b>", "<b>b</b>"},
        {"event handler unquoted", "<b onmouseover=x>b</b>", "<b>b</b>"},
        {"javascript link", "<a href='javascript:x()'>a</a>", "<a>a</a>"},
        {"javascript with blanks and case", "<a href=\" \tJAVASCRIPT:x\">a</a>", "<a>a</a>"},
        {"javascript behind character references", "<a href=\"&#106;ava&#x53;cript&#58;x\">a</a>", "<a>a</a>"},
        {"javascript split by a tab", "<a href=\"java\tscript:x\">a</a>", "<a>a</a>"},
        {"ordinary attributes stay", "<a href=\"entry://b\" class=c>a</a>", "<a href=\"entry://b\" class=c>a</a>"},
        {"quoted greater-than", "<a title=\"a>b\" onclick=\"q\">", "<a title=\"a>b\">"},
        {"attribute named on", "<x on=1>", "<x on=1>"},
        {"text with on=", "say onclick=1 <br/>", "say onclick=1 <br/>"},
        {"unterminated tag", "<a onclick=\"x", "<a"},
        {"less-than in text", "1 < 2 > 0", "1 < 2 > 0"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(MDictStripScripts(c.szIn), c.szOut) << c.szName;
}

}  // namespace
