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

// Each row goes through AppendPieceHtml alone on an empty string, so a row pins the exact markup
// of one kind without any page, capacity or neighbouring piece. An opening kind and its end kind
// are separate rows because they are separate pieces: nothing here pairs them up.
TEST(CEntryHtmlTest, EachPieceKind)
{
    // The number in a piece means something different for each kind: a flag for headwords and
    // records, the row for row links and row ids, a style for card styles, the digit of the class
    // for a block.
    struct Case
    {
        const char* szName;
        ENTRY_PIECE piece;
        // Compared with the result by content, as a string ending in 0, so an expected text cannot
        // itself hold a 0.
        const char16_t* out;
    };
    // Rows that look alike differ on purpose. CR LF vanishes in kPlain and kHtml, becomes a break
    // plus CR LF in kPlainLines, stays in kHtmlRun, and in kFieldText only the LF turns into a
    // break. A quote stays as it is in running text but becomes &quot; inside an attribute, where
    // it would otherwise end the value. Style numbers 99 and -1 lie outside the styles on either
    // side and must give no markup.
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
        {"record tag as it stands", {PIECE::kHtmlTag, 0, u"<a title=\"x&y\">"}, u"<a title=\"x&y\">"},
        {"record html text as it stands", {PIECE::kHtmlRun, 0, u"a & b\r\nhttp://x"}, u"a & b\r\nhttp://x"},
        {"field paragraph", {PIECE::kFieldParagraph, 0, {}}, u"<p>"},
        {"field paragraph end", {PIECE::kFieldParagraphEnd, 0, {}}, u"</p>"},
        {"field text escaped, LF a break", {PIECE::kFieldText, 0, u"a\"&\r\n<b>"}, u"a\"&amp;\r<br/>&lt;b&gt;"},
        {"field pronunciation", {PIECE::kFieldPhonetic, 0, {}}, u"/"},
        {"field pronunciation end", {PIECE::kFieldPhoneticEnd, 0, {}}, u"/"},
        {"field picture", {PIECE::kFieldPicture, 0, u"a\"&.png"}, u"<img src=\"a&quot;&amp;.png\"/>"},
        {"field sound", {PIECE::kFieldSound, 0, u"s\n.wav"}, u"<a href=\"s\n.wav\"/>&#x266A;</a>"},
        {"word group", {PIECE::kWordGroup, 0, {}}, u"<div>"},
        {"word group end", {PIECE::kWordGroupEnd, 0, {}}, u"</div>\n"},
        {"first word", {PIECE::kWord, kWordFirst, {}}, u" <span style=\"color: #00b\">"},
        {"next word", {PIECE::kWord, kWordNext, {}}, u", <span style=\"color: #00b\">"},
        {"word end", {PIECE::kWordEnd, 0, {}}, u"</span>"},
        {"word type", {PIECE::kWordType, 0, {}}, u"<i>"},
        {"word type end", {PIECE::kWordTypeEnd, 0, {}}, u"</i>"},
        {"gloss", {PIECE::kWordGloss, 0, {}}, u"<div>"},
        {"gloss end", {PIECE::kWordGlossEnd, 0, {}}, u"</div>\n"},
        {"end of word groups", {PIECE::kWordGroupsEnd, 0, {}}, u"<p/>"},
        {"html record in its frame", {PIECE::kHtmlRecord, 0, u"<i>x</i>\r\n&amp; http://y"},
         u"<p></p><div><i>x</i>\r\n&amp; http://y</div>\n"},
        {"empty html record", {PIECE::kHtmlRecord, 0, u""}, u"<p></p><div></div>\n"},
        {"text record preformatted", {PIECE::kHtmlRecord, kRecordText, u"a  b\r\n"},
         u"<p></p><div><pre>a  b\r\n</pre></div>\n"},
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
        // A fresh string for each row, since the call appends and would otherwise carry earlier
        // markup along.
        std::u16string out;
        AppendPieceHtml(out, c.piece);
        EXPECT_EQ(out, c.out) << c.szName;
    }
}

// Three puts of the same unit go to one page, so each row shows both the put that still fits and
// the first one that does not.
TEST(CEntryHtmlTest, UnitsAreWrittenWholeWhileTheyFit)
{
    // The 9 units are 4 for the letters and 5 for the CR and the tag.
    const ENTRY_PIECE unit[] = {{PIECE::kText, 0, u"abcd"}, {PIECE::kBreak, 0, {}}};   // 9 units of HTML
    struct Case
    {
        const char* szName;
        size_t nCapacity;
        // The estimate handed to Put, in units of HTML; 0 leaves only the real length to decide.
        size_t nNeed;
        std::vector<int> written;   // result of each of three puts
    };
    // The page keeps one unit free for a closing 0: two puts need 9 + 9 + 1 = 19, so 18 takes only
    // one. With an estimate of 85 in 100, the second put still passes at 9 + 85 = 94, while the
    // third fails at 18 + 85 = 103 although its real 9 units would fit. The largest size_t must be
    // refused too: a sum with it would wrap round to a small number.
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
        // One sink serves all three puts, so the room left has to come from what the page already
        // holds.
        const ENTRY_SINK sink = page.Sink();
        std::u16string expected;
        for (size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ(sink.Put(unit, c.nNeed), c.written[i]) << c.szName << " put " << i;
            if (c.written[i])
                expected += u"abcd\r<BR>";
            // Checked after refused puts as well: a refused unit must not leave its first piece
            // behind.
            EXPECT_EQ(page.Text(), expected) << c.szName << " put " << i;
        }
        // One element more than the capacity, so that the buffer is not empty even when the
        // capacity is 0.
        std::vector<char16_t> buf(c.nCapacity + 1, u'x');
        // The count returned leaves out the closing 0: at capacity 19 it is 18.
        EXPECT_EQ(page.CopyTo(buf.data(), int(c.nCapacity)), int(expected.size())) << c.szName;
    }
}

// A unit cut to a room of UTF-8 bytes: its whole pieces or nothing, then
// part by part (a character of 2, 3 or 4 bytes, the last one two units;
// a field's markup; a piece of another kind as one part), and only while
// the unit fits the page's units.
TEST(CEntryHtmlTest, UnitsCutToUtf8Bytes)
{
    // In UTF-8 the pieces take 35, 3 + 4 + 1, 3 and 5 bytes, 51 in all. In UTF-16 they take 34, 1
    // + 2 + 1, 3 and 5 units, 46 in all. The two limits are therefore reached at different places.
    const ENTRY_PIECE unit[] = {{PIECE::kHead, kHeadText, u"\u00E9"},
                                {PIECE::kHtmlRun, 0, u"\u4E2D\U0001F600x"},
                                {PIECE::kFieldParagraph, 0, {}},
                                {PIECE::kBreak, 0, {}}};
    const std::u16string head = u"<b><span class=\"head\">\u00E9</span></b>";   // 35 bytes, 34 units
    struct Case
    {
        const char* szName;
        size_t nCapacity;
        // How many leading pieces must go in whole; if they do not fit, the result is 0 and
        // nothing is written.
        size_t nWhole;
        // The room in bytes of UTF-8, unlike nCapacity, which counts UTF-16 units.
        size_t nBytes;
        int nResult;
        std::u16string expect;
    };
    // The cut ends at the first part that does not fit, even if a later one would: with 37 bytes,
    // 2 remain after the head, too few for the 3-byte character, and the 1-byte x is not written
    // in its place. With 45, 2 remain after the x and the 3 bytes of the paragraph tag stay out.
    // When no piece has to be whole, a head that does not fit still gives 1, with an empty page.
    const Case kCases[] = {
        {"the whole head does not fit", 1000, 1, 34, 0, u""},
        {"the head alone", 1000, 1, 35, 1, head},
        {"a character of 3 bytes does not fit in 2", 1000, 1, 37, 1, head},
        {"a character of 3 bytes", 1000, 1, 38, 1, head + u"\u4E2D"},
        {"a pair of units is one character of 4 bytes", 1000, 1, 41, 1, head + u"\u4E2D"},
        {"the character of 4 bytes", 1000, 1, 42, 1, head + u"\u4E2D\U0001F600"},
        {"markup of a field whole or not at all", 1000, 1, 45, 1, head + u"\u4E2D\U0001F600x"},
        {"markup of a field", 1000, 1, 46, 1, head + u"\u4E2D\U0001F600x<p>"},
        {"a piece of another kind is one part", 1000, 1, 50, 1, head + u"\u4E2D\U0001F600x<p>"},
        {"everything", 1000, 1, 51, 1, head + u"\u4E2D\U0001F600x<p>\r<BR>"},
        {"nothing whole: the head is one part", 1000, 0, 34, 1, u""},
        {"nothing whole: the head, then a character", 1000, 0, 40, 1, head + u"\u4E2D"},
        {"the unit does not fit the page's units", 46, 1, 1000, 0, u""},
        {"the unit and its 0 fit the page's units", 47, 1, 1000, 1, head + u"\u4E2D\U0001F600x<p>\r<BR>"},
    };
    for (const Case& c : kCases) {
        CEntryHtml page(c.nCapacity);
        // The result alone cannot tell a full unit from a cut one, as both give 1; the text
        // compared next does.
        EXPECT_EQ(page.Sink().PutUtf8Cut(unit, c.nWhole, c.nBytes), c.nResult) << c.szName;
        EXPECT_EQ(page.Text(), c.expect) << c.szName;
    }
    // A sink that belongs to no page gives 0 however much room is offered.
    EXPECT_EQ(ENTRY_SINK().PutUtf8Cut(unit, 1, 1000), 0);
}

TEST(CEntryHtmlTest, AnEmptySinkWritesNothing)
{
    const ENTRY_PIECE unit[] = {{PIECE::kText, 0, u"a"}};
    // The estimate is left to its default here, and the unit is a single letter, so size cannot be
    // the reason for the 0.
    EXPECT_EQ(ENTRY_SINK().Put(unit), 0);
}

}  // namespace
