// CEntryHtmlTest.cpp -- the page builder's HTML of entry pieces: each piece
// kind's markup (what formats hand over as text can never become markup,
// what a dictionary stores as HTML keeps its markup), and the fitting of
// units: a unit is written whole or not at all, the format's estimate is
// checked first, and a unit left out leaves the page as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/CEntryHtml.h"

namespace {

TEST(CEntryHtmlTest, EachPieceKind)
{
    struct Case
    {
        const char* szName;
        ENTRY_PIECE piece;
        const char16_t* out;
    };
    const Case kCases[] = {
        {"text escaped", {PIECE::kText, 0, u"a<b>&c"}, u"a&lt;b&gt;&amp;c"},
        {"text keeps addresses", {PIECE::kText, 0, u"http://x"}, u"http://x"},
        {"plain leaves addresses as text", {PIECE::kPlain, 0, u"see http://x y"}, u"see http://x y"},
        {"plain drops line ends", {PIECE::kPlain, 0, u"a\r\nb"}, u"ab"},
        {"plain lines break", {PIECE::kPlainLines, 0, u"a\r\nb<"}, u"a<br/>\r\nb&lt;"},
        {"headword", {PIECE::kHead, 0, u"a&b"}, u"<b><span class=\"head\">a&amp;b</span></b>"},
        {"headword as text", {PIECE::kHead, kHeadText, u"a\"&<b> http://x"},
         u"<b><span class=\"head\">a\"&amp;&lt;b&gt; http://x</span></b>"},
        {"empty headword", {PIECE::kHead, 0, u""}, u"<b><span class=\"head\"></span></b>"},
        {"pronunciation", {PIECE::kPhonetic, 0, u"k<t"}, u"/<span class=\"pho\">k&lt;t</span>/"},
        {"html keeps markup", {PIECE::kHtml, 0, u"<i>x</i>\r\n&amp; http://y"}, u"<i>x</i>&amp; http://y"},
        {"markup as it stands", {PIECE::kMarkup, 0, u"<B>x</B>\r\n"}, u"<B>x</B>\r\n"},
        {"html record in its frame", {PIECE::kHtmlRecord, 0, u"<i>x</i>\r\n&amp; http://y"},
         u"<p></p><div><i>x</i>\r\n&amp; http://y</div>\n"},
        {"empty html record", {PIECE::kHtmlRecord, 0, u""}, u"<p></p><div></div>\n"},
        {"row link", {PIECE::kRowLink, 42, u"a\"b<"}, u"<A href=\"$row(42)\">a\"b&lt;</A>"},
        {"row id", {PIECE::kRowId, 7, {}}, u"<span class=\"row\" data-row=\"7\"></span>"},
        {"break", {PIECE::kBreak, 0, {}}, u"\r<BR>"},
        {"line end", {PIECE::kLineEnd, 0, {}}, u"\r"},
        {"block", {PIECE::kBlock, 2, {}}, u"<div class=\"i2\">"},
        {"block end", {PIECE::kBlockEnd, 0, {}}, u"</div>"},
        {"bold", {PIECE::kCardStyle, kStyleBold, {}}, u"<B>"},
        {"bold end", {PIECE::kCardStyleEnd, kStyleBold, {}}, u"</B>"},
        {"superscript", {PIECE::kCardStyle, kStyleSup, {}}, u"<SUP>"},
        {"label", {PIECE::kCardStyle, kStyleLabel, {}}, u"<I><font color=\"green\">"},
        {"label end", {PIECE::kCardStyleEnd, kStyleLabel, {}}, u"</font></I>"},
        {"comment", {PIECE::kCardStyle, kStyleComment, {}}, u"<font color=\"gray\">"},
        {"colour end", {PIECE::kCardStyleEnd, kStyleColour, {}}, u"</font>"},
        {"colour opens nothing", {PIECE::kCardStyle, kStyleColour, {}}, u""},
        {"style out of range", {PIECE::kCardStyle, 99, {}}, u""},
        {"negative style", {PIECE::kCardStyleEnd, -1, {}}, u""},
        {"colour", {PIECE::kCardColour, 0, u"#FF0000"}, u"<font color=\"#FF0000\">"},
        {"no colour", {PIECE::kCardColour, 0, u""}, u"<font>"},
        {"colour cannot leave its attribute", {PIECE::kCardColour, 0, u"r\" x=\"y"},
         u"<font color=\"r&quot; x=&quot;y\">"},
        {"card break", {PIECE::kCardBreak, 0, {}}, u"<br/>\r\n"},
        {"card line end", {PIECE::kCardLineEnd, 0, {}}, u"\r\n"},
        {"picture", {PIECE::kPicture, 0, u"a\"b\t.png"}, u"<IMG SRC=\"a&quot;b .png\"/>"},
        {"sound", {PIECE::kSound, 0, u"c&d.wav"}, u"<A HREF=\"c&amp;d.wav\">&#x266A;</a>"},
        {"word link", {PIECE::kCardLink, 0, u"a <dog>", u"dog\""}, u"<A HREF=\"#dog&quot;\">a &lt;dog&gt;</a>"},
        {"web link", {PIECE::kCardLink, 1, u"x", u"https://x.org/?a=1&b=2"},
         u"<A HREF=\"https://x.org/?a=1&amp;b=2\">x</a>"},
    };
    for (const Case& c : kCases) {
        std::u16string out;
        AppendPieceHtml(out, c.piece);
        EXPECT_EQ(out, c.out) << c.szName;
    }
}

TEST(CEntryHtmlTest, UnitsAreWrittenWholeWhileTheyFit)
{
    const ENTRY_PIECE unit[] = {{PIECE::kText, 0, u"abcd"}, {PIECE::kBreak, 0, {}}};   // 9 units of HTML
    struct Case
    {
        const char* szName;
        size_t nCapacity;
        size_t nNeed;
        std::vector<int> written;   // result of each of three puts
    };
    const Case kCases[] = {
        {"room for two with their 0", 19, 0, {1, 1, 0}},
        {"one unit short of two", 18, 0, {1, 0, 0}},
        {"a unit and its 0 only", 10, 0, {1, 0, 0}},
        {"no room for the 0", 9, 0, {0, 0, 0}},
        {"the estimate is checked first", 100, 100, {0, 0, 0}},
        {"an estimate that fits twice", 100, 85, {1, 1, 0}},
        {"a huge estimate", 100, size_t(-1), {0, 0, 0}},
        {"no capacity", 0, 0, {0, 0, 0}},
    };
    for (const Case& c : kCases) {
        CEntryHtml page(c.nCapacity);
        const ENTRY_SINK sink = page.Sink();
        std::u16string expected;
        for (size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ(sink.Put(unit, c.nNeed), c.written[i]) << c.szName << " put " << i;
            if (c.written[i])
                expected += u"abcd\r<BR>";
            EXPECT_EQ(page.Text(), expected) << c.szName << " put " << i;
        }
        std::vector<char16_t> buf(c.nCapacity + 1, u'x');
        EXPECT_EQ(page.CopyTo(buf.data(), int(c.nCapacity)), int(expected.size())) << c.szName;
    }
}

TEST(CEntryHtmlTest, AnEmptySinkWritesNothing)
{
    const ENTRY_PIECE unit[] = {{PIECE::kText, 0, u"a"}};
    EXPECT_EQ(ENTRY_SINK().Put(unit), 0);
}

}  // namespace
