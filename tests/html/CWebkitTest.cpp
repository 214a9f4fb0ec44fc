// CWebkitTest.cpp -- tagged entry text to HTML: tags, entities, links and
// their callbacks, indentation, page separators, WIKIP tables, full output
// buffers; and the highlighting pass over finished HTML.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "html/CWebkit.h"
#include "library/CColorTbl.h"
#include "library/CEBXOpt.h"
#include "support/Fixtures.h"
#include "text/Cp932.h"

namespace {

// Widens byte by byte without decoding, so it suits plain ASCII only; Shift_JIS text has to go
// through Cp932ToU16String.
std::u16string U16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Each 16-bit unit gives exactly one character, so lengths and positions carry over. Whatever lies
// outside ASCII becomes '?', which is why tests with Japanese or accented text compare the wide
// string instead.
std::string Narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// The result and the text are kept apart so that a test can check one against the other. The link
// stays zero when the caller did not ask for it.
struct Converted
{
    int nResult = 0;
    std::u16string html;
    ADDRPTR link;
};

// The default number 3 is the source of the "003" in the expected callbacks and image paths of
// this file.
WEBKIT_BOOK Book(int nType = kDictTypeEPWING, const char* szDir = "TEST", int nDictNo = 3)
{
    WEBKIT_BOOK book;
    book.nDictNo = nDictNo;
    book.nType = nType;
    book.szDir = szDir;
    return book;
}

Converted Convert(CWebkit& webkit, const std::string& tagged, const WEBKIT_BOOK& book, int nAreaKind = 0,
                  bool bWantLink = false, size_t nCap = 4096, CColorTbl* pColors = nullptr)
{
    Converted r;
    // The buffer has one unit more than the converter is told about, and starts out filled with a
    // visible character, so that a missing terminator would show up in the text.
    std::vector<char16_t> out(nCap + 1, u'#');
    r.nResult = webkit.ConvertBook(book, nAreaKind, tagged.data(), int(tagged.size()), out.data(), int(nCap),
                                   bWantLink ? &r.link : nullptr, pColors, nullptr);
    // The text is read up to its terminator and not by nResult, so comparing the two later really
    // tests the returned length.
    r.html = std::u16string(out.data());
    return r;
}

const char kOpen[] = "<div class=\"TEST\">";
const char kClose[] = "</div>";

// The target is the whole "page:offset:dictionary" triple, as the callback receives it. An anchor
// whose end tag gave no address is spelled here with the placeholder "XXXXXXXX:XXXX:ddd".
std::string LinkAnchor(const char* szTarget)
{
    return std::string("<a href=\"\" onclick=\"window.external.notify('jumpPage,") + szTarget + "')\">";
}

// One conversion with default options. The body leaves out the outer division, which the test
// adds, so a row shows only what its own tags produce.
struct HtmlCase
{
    const char* szName;
    std::string tagged;
    std::string body;       // expected HTML between the opening and closing divisions
    // The kind changes the output for the same text: 5 drops emphasis tags, 0x91 keeps them, and
    // 14 and 239 add the EOF comment at the end.
    int nAreaKind = 0;
};

// Some numbers need working out. An AREA gives left, top, width and height, so 010,020,030,040
// becomes the corners 10,20 and 40,60. A COL value has red last, so 0000FF becomes #FF0000. An
// unclosed tag consumes '<' and 256 more bytes: the hyperlink's first 16 characters and 241 of its
// 260 x's go, which leaves 19. An entity without a semicolon consumes nine bytes, so "&u" and
// seven Q's vanish and the eighth Q remains.
const HtmlCase kHtmlCases[] = {
    {"CR LF is one break", "a\r\nb", "a<br/>\nb"},
    {"lone LF and CR", "a\nb\rc", "a<br/>\nb<br/>\nc"},
    {"two breaks", "a\r\n\r\nb", "a<br/>\n<br/>\nb"},
    {"link with its target", "<LINK>see</LINK[00001A2B:0100]>",
     LinkAnchor("00001A2B:0100:003") + "see</a>"},
    {"menu with its target", "<MENU>item</MENU[00000002:07FE]>", LinkAnchor("00000002:07FE:003") + "item</a>"},
    {"nested links patch their own targets",
     "<LINK>a<LINK>b</LINK[00000002:0002]></LINK[00000001:0001]>",
     LinkAnchor("00000001:0001:003") + "a" + LinkAnchor("00000002:0002:003") + "b</a></a>"},
    {"end tag without start closes unpatched", "x</LINK[00000001:0001]>", "x</a>"},
    {"start tag without end keeps its placeholder", "<LINK>x", LinkAnchor("XXXXXXXX:XXXX:ddd") + "x"},
    {"end tag with a broken address", "<LINK>x</LINK[0000zz01:0001]>",
     LinkAnchor("XXXXXXXX:XXXX:ddd") + "x</a>"},
    {"indent 02 05 01", "<INDENT=02>a<INDENT=05>b<INDENT=01>c", "<div class=\"i2\">ab</div>c"},
    {"indent left open is closed at the end", "<INDENT=02>a", "<div class=\"i2\">a</div>"},
    {"indent 00 closes nothing", "<INDENT=00>a<INDENT=02>b", "a<div class=\"i2\">b</div>"},
    {"heading closes the indentation", "<INDENT=02><HEAD>w</HEAD>",
     "<div class=\"i2\"></div><b><span class=\"head\">w</span></b>"},
    // Every heading span written is closed once, wherever the text ends it.
    {"heading end without its start", "a</HEAD>b", "ab"},
    {"indentation closes an open heading", "<HEAD>w<INDENT=02>x</HEAD>y",
     "<b><span class=\"head\">w</span></b><div class=\"i2\">xy</div>"},
    {"heading left open is closed at the end", "<INDENT=02>a<HEAD>w", "<div class=\"i2\">a</div><b><span class=\"head\">w</span></b>"},
    {"heading not opened twice", "<HEAD><HEAD>w</HEAD>", "<b><span class=\"head\">w</span></b>"},
    {"colour in reverse order", "<COL=0000FF>red</COL>", "<span style=\"color:#FF0000;\">red</span>"},
    {"colour with a broken number", "<COL=00zzFF>x</COL>", "x</span>"},
    {"emphasis copied in the text area", "<B>b</B><I>i</I><SUB>2</SUB><SUP>3</SUP><BR>",
     "<B>b</B><I>i</I><SUB>2</SUB><SUP>3</SUP><BR>"},
    {"emphasis dropped in a menu area", "<B>b</B><SUP>3</SUP>", "b3", 5},
    {"emphasis copied in a high area", "<B>b</B>", "<B>b</B>", 0x91},
    {"tags that write nothing", "<BODY><TABLE>a</TABLE><TAB=05><U>u</U><S>s</S><PHO>p</PHO><URL>x</URL>",
     "auspx"},
    {"unknown tag", "<FOO>a<>b", "ab"},
    // Without readers there is no picture and no sound data: a picture
    // writes nothing, sounds and movies keep their anchors and icons.
    {"media tags of a book without readers",
     "<FIG>f</FIG[00000010:0000](0010*0010:0)><WAV>w</WAV[00000001:0000][00000002:0000](1:0:0:0:0)>"
     "<MOV>m</MOV[MOVIE1  ]> <SND>s</SND[SOUND1  ]><IMG src=\"A.BMP\"></IMG>",
     "f<a href=\"javascript:void(0)\" onclick=\"window.external.notify('mediaPlayer,file:///files/000000010000.wav')\">"
     "w<img src=\"file:///files/sound.png\" /></a>"
     "<a href=\"javascript:void(0)\" onclick=\"window.external.notify('moviePlayer,file://MOVIE/MOVIE1  ')\">"
     "m<img src=\"file:///files/movie.png\" /></a> "
     "<a href=\"javascript:void(0)\" onclick=\"window.external.notify('mediaPlayer,file:///files/SOUND1  .wav')\">"
     "s<img src=\"file:///files/sound.png\" /></a><p class=\"resizeimage\"><img src=\"images/A.BMP\"/></p>"},
    {"a sound range not to be played keeps its placeholder",
     "<WAV>w</WAV[00000001:0000][00000002:0000](0:0:0:0:0)>",
     "<a href=\"javascript:void(0)\" onclick=\"window.external.notify('mediaPlayer,file:///files/XXXXXXXXYYYY.wav')\">"
     "w"},
    {"hyperlink copied", "<A href=\"http://example.com/\">site</A>", "<A href=\"http://example.com/\">site</A>"},
    // The address comes from the book: a quote in it must not end the
    // attribute and start one of its own (an event handler).
    {"hyperlink address cannot end its attribute", "<A href=\"http://x\" onclick=\"alert(1)\">site</A>",
     "<A href=\"http://x&quot; onclick=&quot;alert(1)\">site</A>"},
    {"hyperlink address with an apostrophe", "<A href=\"http://x/'a'\">s</A>",
     "<A href=\"http://x/&#39;a&#39;\">s</A>"},
    // Only web and mail addresses are links: a script address from the book
    // would run in the host's view when clicked.
    {"hyperlink to a script dropped", "<A href=\"javascript:alert(1)\">s</A>", "<A href=\"\">s</A>"},
    {"hyperlink to a script with a blank dropped", "<A href=\" JavaScript:x\">s</A>", "<A href=\"\">s</A>"},
    {"hyperlink to a local file dropped", "<A href=\"file:///etc/passwd\">s</A>", "<A href=\"\">s</A>"},
    {"hyperlink scheme in capitals", "<A href=\"HTTPS://x.y/\">s</A>", "<A href=\"HTTPS://x.y/\">s</A>"},
    // A hyperlink tag cut before its end (an address longer than a tag
    // can be) must not leave its attribute open: the rest of the address
    // would become markup of the anchor.
    {"hyperlink cut before its end", "<A href=\"http://" + std::string(260, 'x') + "\" onclick=\"alert(1)\">s</A>",
     "<A href=\"\">" + std::string(19, 'x') + "\" onclick=\"alert(1)\">s</A>"},
    {"anchor of another shape", "<A name=\"n\" href=\"javascript:x\">s</A>", "<A href=\"\">s</A>"},
    {"mail and ftp hyperlinks", "<A href=\"mailto:a@b.c\">m</A><A href=\"ftp://f.g/\">f</A>",
     "<A href=\"mailto:a@b.c\">m</A><A href=\"ftp://f.g/\">f</A>"},
    {"map and its area", "<MAP><AREA COORDS=010,020,030,040 HREF=[00000005:0006]></MAP>",
     "<map name=\"gmap\"><area href=\"\" onclick=\"window.external.notify('jumpPage,00000005:0006:003')\" "
     "shape=\"rect\" coords=\"10,20,40,60\" ></map>"},
    {"area with a sound range in a book without sound reader", "<AREA COORDS=010,020,030,040 SOUND=[00000005:00000006]>", ""},
    {"end of body", "a</BODY>", "a<!-- EOF -->"},
    {"end of text in area 14", "a", "a<!-- EOF -->", 14},
    {"end of text in area 239", "a", "a<!-- EOF -->", 239},
    {"entities copied", "&amp;&lt;&gt;", "&amp;&lt;&gt;"},
    {"unicode entity", "&u00E9;&u1F600;", "&#233;&#128512;"},
    {"GB 2312 symbol", "&gA1A1;", "&#12288;"},
    {"GB 2312 hanzi", "&gB0A1;&gF7FE;", "&#21834;&#40772;"},
    {"GB 2312 empty row", "&gA4A1;", "&#9633;"},
    {"GB 2312 row outside A1-FE", "&g2121;", "&#9633;"},
    {"third-kind character without a map", "&c1234;", "&amp;c1234;"},
    {"gaiji without a map or font is an image", "a&hA121;b&zB021;c",
     "a<img height=\"16\" width=\"8\" src=\"file:///files/003/hA121.bmp\"/>b"
     "<img height=\"16\" width=\"16\" src=\"file:///files/003/zB021.bmp\"/>c"},
    {"unknown entity", "&q1234;x", "x"},
    {"entity without a semicolon takes nine bytes", "&uQQQQQQQQRS", "QRS"},
    {"cut entity", "&u00", ""},
    {"cut tag", "a<LINK", "a"},
    {"unclosed tag takes 257 bytes", "<" + std::string(300, 'a'), std::string(300 - 256, 'a')},
};

// The converter holds a pointer to the options, so m_options is declared first: members are built
// in that order and destroyed in reverse. Tests may change an option after construction, and the
// next conversion follows it. Each test gets a new fixture, so no setting reaches another one.
class CWebkitTest : public ::testing::Test
{
protected:
    CEBXOpt m_options;
    CWebkit m_webkit{&m_options};
};

TEST_F(CWebkitTest, TagsAndEntities)
{
    for (const HtmlCase& c : kHtmlCases) {
        Converted r = Convert(m_webkit, c.tagged, Book(), c.nAreaKind);
        std::string expect = kOpen + c.body + kClose;
        EXPECT_EQ(Narrow(r.html), expect) << c.szName;
        // The return value counts the units written without the terminator.
        EXPECT_EQ(r.nResult, int(r.html.size())) << c.szName;
    }
}

// The directory name comes from the book's catalog: a quote in it must not
// end the class attribute of the opening division.
TEST_F(CWebkitTest, DirectoryNameInsideItsAttribute)
{
    Converted r = Convert(m_webkit, "a", Book(kDictTypeEPWING, "A\"B<C&D>"));
    EXPECT_EQ(Narrow(r.html), "<div class=\"A&quot;B&lt;C&amp;D&gt;\">a</div>");
}

TEST_F(CWebkitTest, ShiftJisTextThroughCodePage932)
{
    // U+3042, then NEC row 13 circled one (a code page 932 extension).
    Converted r = Convert(m_webkit, "\x82\xA0\x87\x40&amp;", Book());
    EXPECT_EQ(r.html, u"<div class=\"TEST\">\u3042\u2460&amp;</div>");
}

TEST_F(CWebkitTest, SingleByteBookKeepsBytes)
{
    WEBKIT_BOOK book = Book(kDictTypeEB);
    // In this mode a byte is its own code point, so 0xE9 becomes U+00E9. In code page 932 the same
    // byte would begin a double-byte character.
    book.bSingleByte = 1;
    Converted r = Convert(m_webkit, "caf\xE9", book);
    EXPECT_EQ(r.html, u"<div class=\"TEST\">caf\u00E9</div>");
}

TEST_F(CWebkitTest, TextStopsAtNulAndLength)
{
    // The length is given explicitly because building the string from the literal alone would stop
    // at the NUL and leave nothing to test. The converter must then stop there itself, although it
    // is told five bytes.
    std::string tagged("ab\0cd", 5);
    EXPECT_EQ(Narrow(Convert(m_webkit, tagged, Book()).html), std::string(kOpen) + "ab" + kClose);
    std::vector<char16_t> out(256);
    // Here there is no NUL before the limit: six characters are available and the length of 3
    // alone ends the text.
    int n = m_webkit.ConvertBook(Book(), 0, "abcdef", 3, out.data(), int(out.size()), nullptr, nullptr, nullptr);
    EXPECT_EQ(Narrow(std::u16string(out.data(), n)), std::string(kOpen) + "abc" + kClose);
}

TEST_F(CWebkitTest, DictionaryNumberInCallbacks)
{
    // The number 42 is padded to "042", while page and offset keep the digits of the end tag.
    Converted r = Convert(m_webkit, "<LINK>x</LINK[0000ABCD:0123]>", Book(kDictTypeEPWING, "TEST", 42));
    EXPECT_NE(Narrow(r.html).find("jumpPage,0000ABCD:0123:042')"), std::string::npos) << Narrow(r.html);
}

// Links nested deeper than the anchors that can wait: each end tag still
// patches the anchor its own start wrote, and the one that could not wait
// keeps its placeholder.
TEST_F(CWebkitTest, DeeplyNestedLinksPatchTheirOwnTargets)
{
    // One link more than the converter can keep waiting, taken from its own constant so that the
    // test follows a change of the limit.
    const int nDepth = int(CHtmlWriter::kMaxAnchors) + 1;
    std::string tagged;
    for (int k = 1; k <= nDepth; ++k)
        tagged += "<LINK>";
    tagged += "x";
    // End tags run from the innermost link outwards, so the k-th start tag, counted from the
    // outside, belongs to the end tag with page k.
    for (int k = nDepth; k >= 1; --k) {
        char end[32];
        std::snprintf(end, sizeof end, "</LINK[%08X:0000]>", unsigned(k));
        tagged += end;
    }
    // The usual capacity of 4096 could be too small for this many anchors, and anchors dropped for
    // lack of room would spoil the count.
    const std::string html = Narrow(Convert(m_webkit, tagged, Book(), 0, false, 65536).html);
    std::vector<std::string> targets;
    // The 9 is the length of "jumpPage,", so each piece taken is the eight-digit page that
    // follows. Anchors appear in the order of their start tags, the outermost first.
    for (size_t pos = html.find("jumpPage,"); pos != std::string::npos; pos = html.find("jumpPage,", pos + 1))
        targets.push_back(html.substr(pos + 9, 8));
    ASSERT_EQ(targets.size(), size_t(nDepth));
    // The loop stops one short of the depth: the innermost link was the one for which no place was
    // left, and it is checked after the loop.
    for (int k = 1; k < nDepth; ++k) {
        char page[16];
        std::snprintf(page, sizeof page, "%08X", unsigned(k));
        EXPECT_EQ(targets[k - 1], page) << "anchor " << k;
    }
    EXPECT_EQ(targets[nDepth - 1], "XXXXXXXX");
}

// A group may hold more than 999 dictionaries: the callback names the
// dictionary itself, not another one with the same last three digits.
TEST_F(CWebkitTest, DictionaryNumberPastThreeDigits)
{
    // Three digits are a minimum width: 3 gives "003", but 1234 must come out whole, although the
    // placeholder in the anchor has only three letters for it.
    const WEBKIT_BOOK book = Book(kDictTypeEPWING, "TEST", 1234);
    std::string html = Narrow(Convert(m_webkit, "<LINK>x</LINK[0000ABCD:0123]>", book).html);
    EXPECT_EQ(html, std::string(kOpen) + LinkAnchor("0000ABCD:0123:1234") + "x</a>" + kClose);
    // A map area writes its own callback without going through a LINK pair, so the long number is
    // checked there as well.
    html = Narrow(Convert(m_webkit, "<AREA COORDS=001,002,003,004 HREF=[00000005:0006]>", book).html);
    EXPECT_NE(html.find("jumpPage,00000005:0006:1234')"), std::string::npos) << html;
}

TEST_F(CWebkitTest, LinkOnlyEntryStoresItsTarget)
{
    // When the caller asks for the link, an entry of this area yields its address instead of a
    // page: the result is 0 and the hexadecimal digits 00001A2B:0100 arrive as numbers.
    Converted r = Convert(m_webkit, "<LINK>x</LINK[00001A2B:0100]>after", Book(), CWebkit::kAreaLinkOnly1, true);
    EXPECT_EQ(r.nResult, 0);
    EXPECT_EQ(r.link.page, 0x1A2Bu);
    EXPECT_EQ(r.link.offs, 0x100);
}

TEST_F(CWebkitTest, LinkOnlyEntryWithoutLinkAddressEndsAfterTheLink)
{
    // Without a place to store the address the link is shown as HTML. The word "link" is put in
    // front of its text, and what follows the end tag is left out.
    Converted r = Convert(m_webkit, "<LINK>x</LINK[00001A2B:0100]>after", Book(), CWebkit::kAreaLinkOnly2, false);
    EXPECT_EQ(Narrow(r.html),
              std::string(kOpen) + LinkAnchor("00001A2B:0100:003") + "linkx</a><!-- EOF -->" + kClose);
    EXPECT_EQ(r.nResult, int(r.html.size()));
}

TEST_F(CWebkitTest, LinkAddressClearedOnEntry)
{
    // The old value 7:7 must not survive, or a caller would take it for a link of this entry,
    // whose text has none.
    ADDRPTR link{7, 7};
    char16_t out[128];
    m_webkit.ConvertBook(Book(), 0, "a", 1, out, 128, &link, nullptr, nullptr);
    EXPECT_EQ(link, ADDRPTR{});
    link = ADDRPTR{7, 7};
    // Without a group the conversion fails and returns 0, yet the link is cleared in that case
    // too.
    EXPECT_EQ(m_webkit.ConvertToHTML(nullptr, 0, 0, "a", 1, out, 128, &link, u"", nullptr, nullptr), 0);
    EXPECT_EQ(link, ADDRPTR{});
}

// Like HtmlCase, with the continuous option added. The tagged text and the body may hold Shift_JIS
// bytes.
struct PageCase
{
    const char* szName;
    std::string tagged;
    int bContinuous;
    int nAreaKind;
    std::string body;
};

// A rule is written only if something visible came since the last one. In "a<PAGE> <PAGE>b" the
// first separator follows the "a" and gives a rule; the second follows just a blank and gives
// none, but the blank itself is kept. The ideographic space, bytes 81 40, behaves the same way.
const PageCase kPageCases[] = {
    {"separator between entries", "a<PAGE>b", 1, 0, "a<hr/>b"},
    {"two separators in a row give one rule", "a<PAGE><PAGE>b", 1, 0, "a<hr/>b"},
    {"no rule before visible text", "<PAGE>a", 1, 0, "a"},
    {"blank text is not visible", "a<PAGE> <PAGE>b", 1, 0, "a<hr/> b"},
    {"ideographic space is not visible", "a<PAGE>\x81\x40<PAGE>b", 1, 0, "a<hr/>\x81\x40" "b"},
    {"not continuous", "a<PAGE>b", 0, 0, "ab"},
    {"not in an index area", "a<PAGE>b", 1, 0x91, "ab"},
};

TEST_F(CWebkitTest, PageSeparators)
{
    for (const PageCase& c : kPageCases) {
        // Set for every row, because the fixture is shared by the whole loop and the value of the
        // row before would otherwise remain.
        m_options.bContinuous = c.bContinuous;
        Converted r = Convert(m_webkit, c.tagged, Book(), c.nAreaKind);
        // The body is decoded as code page 932, since one row expects a double-byte space that U16
        // would turn into two wrong units.
        EXPECT_EQ(r.html, U16(kOpen) + Cp932ToU16String(c.body) + U16(kClose)) << c.szName;
    }
}

TEST_F(CWebkitTest, EbMapAreaWithoutSize)
{
    // In an EB book an area of zero size becomes a box of 16 by 16 around its point. Vertically
    // 100 gives 92 to 108. Horizontally 270 would give 262 to 278, but the expected box ends at
    // 256 and keeps its width.
    Converted r = Convert(m_webkit, "<AREA COORDS=270,100,000,000 HREF=[00000005:0006]>", Book(kDictTypeEB));
    EXPECT_NE(Narrow(r.html).find("coords=\"240,92,256,108\""), std::string::npos) << Narrow(r.html);
    // Near the corner the box would start at -3 and -5; it starts at 0 instead and is still 16
    // wide and high.
    r = Convert(m_webkit, "<AREA COORDS=005,003,000,000 HREF=[00000005:0006]>", Book(kDictTypeEB));
    EXPECT_NE(Narrow(r.html).find("coords=\"0,0,16,16\""), std::string::npos) << Narrow(r.html);
    // The same area in an EPWING book is not enlarged: with zero width and height both corners are
    // the point itself.
    r = Convert(m_webkit, "<AREA COORDS=270,100,000,000 HREF=[00000005:0006]>", Book(kDictTypeEPWING));
    EXPECT_NE(Narrow(r.html).find("coords=\"270,100,270,100\""), std::string::npos) << Narrow(r.html);
}

TEST_F(CWebkitTest, ColourChartFromTheColourTable)
{
    // The table is used just as constructed, and its entry 1 is expected to be white. Convert
    // passes no table unless a test hands one over.
    CColorTbl colours;
    Converted r = Convert(m_webkit, "<COLCHART=001>", Book(), 0, false, 4096, &colours);
    EXPECT_EQ(Narrow(r.html), std::string(kOpen) +
                                  "<div style=\"background-color:#FFFFFF;width:32px;height:16px; \" ></div>" +
                                  kClose);
}

TEST_F(CWebkitTest, WikipediaTables)
{
    m_options.bWikipedia = 1;
    // U+3010 a | b U+FF5C c U+3011, then a bar outside the table.
    const std::string tagged = "\x81\x79" "a|b\x81\x62" "c\x81\x7A|";
    // U+3010 opens the table and its first cell gets the heading class. Both the ASCII bar and
    // U+FF5C end a row, and U+3011 ends the table. The last bar comes after it and is therefore
    // plain text. The lower-case directory name also shows that case does not matter when the book
    // is recognised, while the class keeps its spelling.
    Converted r = Convert(m_webkit, tagged, Book(kDictTypeEPWING, "wikip"));
    EXPECT_EQ(Narrow(r.html), "<div class=\"wikip\"><table>\n<tr><td class='th'>a</td></tr>\n<tr><td>b"
                              "</td></tr>\n<tr><td>c</td></tr>\n</table>\n|</div>");
    // The same text in another book, or with the option off, is plain text.
    r = Convert(m_webkit, tagged, Book(kDictTypeEPWING, "OTHER"));
    EXPECT_EQ(r.html, u"<div class=\"OTHER\">\u3010a|b\uFF5Cc\u3011|</div>");
    // The name alone is not enough: the book must be of the EPWING type as well.
    r = Convert(m_webkit, tagged, Book(kDictTypeEB, "WIKIP"));
    EXPECT_EQ(r.html, u"<div class=\"WIKIP\">\u3010a|b\uFF5Cc\u3011|</div>");
    m_options.bWikipedia = 0;
    r = Convert(m_webkit, tagged, Book(kDictTypeEPWING, "WIKIP"));
    EXPECT_EQ(r.html, u"<div class=\"WIKIP\">\u3010a|b\uFF5Cc\u3011|</div>");
}

TEST_F(CWebkitTest, TableModeEndsAtAPageSeparator)
{
    // Both options are needed, as the separator writes its rule only in continuous mode. Row and
    // table are closed before the rule, and the bar in "b|c" after it no longer divides cells.
    m_options.bWikipedia = 1;
    m_options.bContinuous = 1;
    Converted r = Convert(m_webkit, "\x81\x79" "a<PAGE>b|c", Book(kDictTypeEPWING, "WIKIP"));
    EXPECT_EQ(Narrow(r.html),
              "<div class=\"WIKIP\"><table>\n<tr><td class='th'>a</td></tr>\n</table>\n<hr/>b|c</div>");
}

// A table the text does not end is ended with it: left open, it would take
// in the end of the division and what the host shows after it.
TEST_F(CWebkitTest, TableLeftOpenIsClosedAtTheEnd)
{
    m_options.bWikipedia = 1;
    // The order of the closing tags matters: first the open cell and row, then the table, then the
    // division that contains them.
    Converted r = Convert(m_webkit, "\x81\x79" "a|b", Book(kDictTypeEPWING, "WIKIP"));
    EXPECT_EQ(Narrow(r.html), "<div class=\"WIKIP\"><table>\n<tr><td class='th'>a</td></tr>\n<tr><td>b"
                              "</td></tr>\n</table>\n</div>");
}

TEST_F(CWebkitTest, DataFolderGetsTheDictionaryFolder)
{
    // Converting has a side effect when a data path is set: it creates "files" and a folder for
    // the dictionary, named with three digits. The temporary folder must outlive the conversion
    // and the check.
    qxtest::CTempDir temp;
    m_options.szDataPath = temp.Path().u16string();
    Convert(m_webkit, "a", Book(kDictTypeEPWING, "TEST", 7));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "files" / "007"));
}

TEST_F(CWebkitTest, TemplatesPictureForGaiji)
{
    qxtest::CTempDir temp;
    std::filesystem::create_directories(temp.Path() / "Templates");
    // Four bytes are enough for a picture here, because the HTML only refers to the file and the
    // test looks at nothing else.
    qxtest::WriteFileBytes(temp.Path() / "Templates" / "A121.png", {0x89, 'P', 'N', 'G'});
    WEBKIT_BOOK book = Book();
    book.bSingleFile = 1;
    book.szFolder = temp.Path().u16string();
    m_options.nFontSize = 20;
    // The first character has a picture in the folder and gets the font height without a width.
    // The second has none and falls back to the bitmap path, where a half-width character is half
    // as wide as high: 20 gives 10.
    Converted r = Convert(m_webkit, "&hA121;&hA122;", book);
    std::string expect = std::string(kOpen) + "<img height=\"20\" src=\"file://" + temp.Path().string() +
                         "/Templates/A121.png\"/><img height=\"20\" width=\"10\" src=\"file:///files/003/hA122.bmp\"/>" +
                         kClose;
    EXPECT_EQ(Narrow(r.html), expect);
    // Only S-EBXA books draw gaiji from a Templates folder.
    book.bSingleFile = 0;
    EXPECT_EQ(Narrow(Convert(m_webkit, "&hA121;", book).html),
              std::string(kOpen) + "<img height=\"20\" width=\"10\" src=\"file:///files/003/hA121.bmp\"/>" + kClose);
}

// The book's folder is the user's: a quote or an ampersand in its name stays
// inside the src attribute.
TEST_F(CWebkitTest, TemplatesPathInsideItsAttribute)
{
    qxtest::CTempDir temp;
    // Windows does not allow quotes or angle brackets in names, so this folder can be made only on
    // systems that do.
    const std::filesystem::path folder = temp.Path() / "a\"b&c<d";
    std::filesystem::create_directories(folder / "Templates");
    qxtest::WriteFileBytes(folder / "Templates" / "A121.png", {0x89, 'P', 'N', 'G'});
    WEBKIT_BOOK book = Book();
    book.bSingleFile = 1;
    book.szFolder = folder.u16string();
    m_options.nFontSize = 20;
    Converted r = Convert(m_webkit, "&hA121;", book);
    // Only the folder part is written in escaped form. The temporary path goes in as it is, so the
    // comparison relies on that path having no characters to escape.
    std::string expect = std::string(kOpen) + "<img height=\"20\" src=\"file://" + temp.Path().string() +
                         "/a&quot;b&amp;c&lt;d/Templates/A121.png\"/>" + kClose;
    EXPECT_EQ(Narrow(r.html), expect);
}

// A '>' in the folder name would end the tag for the highlighting pass,
// which would then mark words inside the attribute.
TEST_F(CWebkitTest, TemplatesPathWithAngleBracketNotHighlighted)
{
    qxtest::CTempDir temp;
    const std::filesystem::path folder = temp.Path() / "x>y";
    std::filesystem::create_directories(folder / "Templates");
    qxtest::WriteFileBytes(folder / "Templates" / "A121.png", {0x89, 'P', 'N', 'G'});
    WEBKIT_BOOK book = Book();
    book.bSingleFile = 1;
    book.szFolder = folder.u16string();
    std::vector<char16_t> out(4096);
    // The length 7 covers the whole entity "&hA121;", and the result stays in the buffer because
    // the highlighting below works in place.
    int n = m_webkit.ConvertBook(book, 0, "&hA121;", 7, out.data(), int(out.size()), nullptr, nullptr, nullptr);
    const std::u16string converted(out.data(), n);
    EXPECT_NE(converted.find(u"x&gt;y/Templates/A121.png"), std::u16string::npos) << Narrow(converted);
    // The query occurs nowhere but inside the src attribute, so any change to the text means that
    // the pass lost track of the tag.
    n = m_webkit.HighlightKeys(out.data(), n, int(out.size()), u"Templates");
    EXPECT_EQ(std::u16string(out.data(), n), converted);
}

// Output buffers of every size: the result is always terminated inside the
// buffer, equals the units written, and holds only whole pieces.
TEST_F(CWebkitTest, FullOutputDropsWholePieces)
{
    // The text mixes the kinds of output that could be cut: an indentation, a heading, a break, a
    // link patched later, a numeric reference and a double-byte character.
    const std::string tagged = "<INDENT=02><HEAD>word</HEAD>\r\n<LINK>see</LINK[00000001:0002]>&gB0A1;\x82\xA0";
    const std::string full = Narrow(Convert(m_webkit, tagged, Book()).html);
    // Every capacity is tried, from none at all to a few units more than the complete result and
    // its terminator need, so the limit falls once at each position of the output.
    for (size_t nCap = 0; nCap < full.size() + 4; ++nCap) {
        std::vector<char16_t> out(nCap + 8, u'#');
        int n = m_webkit.ConvertBook(Book(), 0, tagged.data(), int(tagged.size()), out.data(), int(nCap), nullptr,
                                     nullptr, nullptr);
        // With a capacity of zero nothing may be written, not even a terminator; otherwise the
        // text and its terminator have to fit together.
        ASSERT_LE(size_t(n) + (nCap > 0 ? 1 : 0), nCap) << nCap;
        if (nCap > 0) {
            EXPECT_EQ(out[n], 0) << nCap;
        }
        // This is the first unit beyond the stated capacity, where writing one too many would
        // show.
        EXPECT_EQ(out[nCap], u'#') << nCap;
        std::string got = Narrow(std::u16string(out.data(), n));
        EXPECT_EQ(got.find("XXXXXXXX"), std::string::npos) << "unpatched link at capacity " << nCap << ": " << got;
        // A tag cut in the middle leaves a '<' without its '>'. The counts can be compared because
        // neither character occurs in the visible text; the same holds for '&' and ';' below.
        EXPECT_EQ(std::count(got.begin(), got.end(), '<'), std::count(got.begin(), got.end(), '>'))
            << "cut markup at capacity " << nCap << ": " << got;
        EXPECT_EQ(std::count(got.begin(), got.end(), '&'), std::count(got.begin(), got.end(), ';'))
            << "cut reference at capacity " << nCap << ": " << got;
    }
}

// The visible text of the HTML (tags removed, references resolved) equals
// the text of the tagged entry.
std::u16string VisibleHtml(const std::u16string& html)
{
    std::u16string out;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == u'<') {
            size_t e = html.find(u'>', i);
            i = e == std::u16string::npos ? html.size() : e;
        } else if (html.compare(i, 5, u"&amp;") == 0) {
            out += u'&';
            // The loop itself adds the fifth step, so the index moves just past the reference; the
            // two branches below count the same way.
            i += 4;
        } else if (html.compare(i, 4, u"&lt;") == 0) {
            out += u'<';
            i += 3;
        } else if (html.compare(i, 4, u"&gt;") == 0) {
            out += u'>';
            i += 3;
        } else if (html.compare(i, 2, u"&#") == 0) {
            // In "&#233;" the semicolon is at 5, so three digits are taken from position 2. One
            // unit is enough for the result, as the references in these cases stay below U+10000.
            size_t e = html.find(u';', i);
            out += char16_t(std::stoul(Narrow(html.substr(i + 2, e - i - 2))));
            i = e;
        } else {
            out += html[i];
        }
    }
    return out;
}

struct VisibleCase
{
    const char* szName;
    std::string tagged;
    std::u16string text;
};

// The expected text is written by hand rather than computed from the tagged text. CR LF counts as
// one line feed, which is the one the converter puts after its break tag.
const VisibleCase kVisibleCases[] = {
    {"heading and body", "<INDENT=01><HEAD>\x82\xA0\x82\xA2</HEAD>\r\n<INDENT=02>\x8E\x9A\x93\x54",
     u"\u3042\u3044\n\u5B57\u5178"},
    {"link and menu", "see <LINK>\x82\xA0</LINK[00000001:0002]>, <MENU>m</MENU[00000003:0004]>",
     u"see \u3042, m"},
    {"entities", "a &amp; b &lt;c&gt; &u00E9;&gB0A1;", u"a & b <c> \u00E9\u554A"},
    {"emphasis and separators", "<B>bold</B><PAGE><SUB>2</SUB><COL=0000FF>red</COL>", u"bold2red"},
};

TEST_F(CWebkitTest, VisibleTextEqualsTheEntryText)
{
    for (const VisibleCase& c : kVisibleCases) {
        Converted r = Convert(m_webkit, c.tagged, Book());
        EXPECT_EQ(VisibleHtml(r.html), c.text) << c.szName;
    }
}

// Highlighting.

struct HighlightCase
{
    // The query is in the user's form, with operators, quotes and wildcards, and the pass splits
    // it into words itself.
    const char* szName;
    std::u16string html;
    std::u16string query;
    std::u16string expect;
};

// Matching compares folded characters but marks the source as it stands. For "caf&#233;!" and
// CAFE, the reference 233 is read as one accented letter, folded to a plain e, and enclosed whole
// in the span. "&#12354;" is likewise one character, so its digits cannot match "12". A hyphen is
// passed over on either side, yet stays in the marked text: "to-day".
const HighlightCase kHighlightCases[] = {
    {"word in text", u"an apple pie", u"apple", u"an <span class=\"key\">apple</span> pie"},
    {"every occurrence", u"apple apple", u"apple",
     u"<span class=\"key\">apple</span> <span class=\"key\">apple</span>"},
    {"case ignored", u"Apple", u"aPPLE", u"<span class=\"key\">Apple</span>"},
    {"not inside a tag", u"<a title=\"apple\">apple</a>", u"apple",
     u"<a title=\"apple\"><span class=\"key\">apple</span></a>"},
    {"not inside a web address", u"http://apple.example/apple?q=apple apple", u"apple",
     u"http://apple.example/apple?q=apple <span class=\"key\">apple</span>"},
    {"not inside an https or ftp address", u"https://apple.x ftp://apple.y", u"apple",
     u"https://apple.x ftp://apple.y"},
    {"accented letter matches its plain form", u"un caf\u00E9 noir", u"cafe",
     u"un <span class=\"key\">caf\u00E9</span> noir"},
    {"plain letter matches the accented query", u"Muller", u"M\u00FCller", u"<span class=\"key\">Muller</span>"},
    {"character reference matches", u"caf&#233;!", u"CAFE", u"<span class=\"key\">caf&#233;</span>!"},
    {"character reference never split", u"&#12354;", u"12", u"&#12354;"},
    {"seven-digit character reference never split", u"&#1000000;x", u"1000", u"&#1000000;x"},
    // A word with a '<' would match the start of a tag and cut it.
    {"word never runs into a tag", u"a<br/>\nb", u"a<br", u"a<br/>\nb"},
    {"japanese word", u"\u65E5\u672C\u8A9E\u3067\u3059", u"\u672C\u8A9E",
     u"\u65E5<span class=\"key\">\u672C\u8A9E</span>\u3067\u3059"},
    {"ignorable character in the text", u"to-day", u"today", u"<span class=\"key\">to-day</span>"},
    {"ignorable character in the query", u"today", u"to-day", u"<span class=\"key\">today</span>"},
    {"two words", u"tom and jerry", u"tom & jerry",
     u"<span class=\"key\">tom</span> and <span class=\"key\">jerry</span>"},
    {"markers removed", u"the biology", u"*ology", u"the bi<span class=\"key\">ology</span>"},
    {"inner wildcard splits", u"abxcd", u"ab*cd", u"<span class=\"key\">ab</span>x<span class=\"key\">cd</span>"},
    {"quoted operator is text", u"tom & jerry", u"\"tom & jerry\"", u"<span class=\"key\">tom & jerry</span>"},
    {"empty query", u"apple", u"", u"apple"},
    {"single quote query", u"it's", u"'", u"it's"},
    {"double quote query", u"\"", u"\"", u"\""},
    {"no match", u"pear", u"apple", u"pear"},
};

TEST_F(CWebkitTest, HighlightKeys)
{
    for (const HighlightCase& c : kHighlightCases) {
        // The pass inserts its spans into the same buffer, so there must be room beyond the
        // original text. The zeros also provide the terminator after the copy.
        std::vector<char16_t> buf(1024, 0);
        std::copy(c.html.begin(), c.html.end(), buf.begin());
        int n = m_webkit.HighlightKeys(buf.data(), int(c.html.size()), int(buf.size()), c.query.c_str());
        EXPECT_EQ(std::u16string(buf.data(), n), c.expect) << c.szName;
        EXPECT_EQ(buf[n], 0) << c.szName;
    }
}

// A span is inserted only while the grown HTML and its terminator fit.
TEST_F(CWebkitTest, HighlightKeysWithinCapacity)
{
    const std::u16string html = u"ab ab";
    // The start is the smallest capacity that holds the five units of the text and a terminator.
    for (int nCap = 6; nCap < 64; ++nCap) {
        std::vector<char16_t> buf(nCap + 4, u'#');
        std::copy(html.begin(), html.end(), buf.begin());
        buf[html.size()] = 0;
        int n = m_webkit.HighlightKeys(buf.data(), int(html.size()), nCap, u"ab");
        ASSERT_LT(n, nCap);
        EXPECT_EQ(buf[n], 0);
        EXPECT_EQ(buf[nCap], u'#');
        // A span adds 25 units, 18 for the opening tag and 7 for the closing one. One span needs 5
        // + 25 + 1 = 31 units and two need 56, hence the limits above 30 and above 55.
        int nSpans = (n - int(html.size())) / 25;
        EXPECT_EQ(nSpans, nCap > 55 ? 2 : nCap > 30 ? 1 : 0) << nCap;
    }
}

TEST_F(CWebkitTest, BitmapColoursBlackOnWhiteUntilSet)
{
    EXPECT_EQ((std::vector<int>{m_webkit.GetFgR(), m_webkit.GetFgG(), m_webkit.GetFgB(), m_webkit.GetBgR(),
                                m_webkit.GetBgG(), m_webkit.GetBgB()}),
              (std::vector<int>{0, 0, 0, 255, 255, 255}));
    // Six different values, so that a getter returning the wrong component or mixing up foreground
    // and background would be noticed.
    m_webkit.SetBMPColor(1, 2, 3, 4, 5, 6);
    EXPECT_EQ((std::vector<int>{m_webkit.GetFgR(), m_webkit.GetFgG(), m_webkit.GetFgB(), m_webkit.GetBgR(),
                                m_webkit.GetBgG(), m_webkit.GetBgB()}),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(CWebkitTest, HighlightKeysBadArguments)
{
    char16_t buf[8] = u"ab";
    // A missing buffer, a negative length or no capacity gives 0. A missing query is different:
    // the text is valid, so its length comes back unchanged.
    EXPECT_EQ(m_webkit.HighlightKeys(nullptr, 2, 8, u"a"), 0);
    EXPECT_EQ(m_webkit.HighlightKeys(buf, -1, 8, u"a"), 0);
    EXPECT_EQ(m_webkit.HighlightKeys(buf, 2, 0, u"a"), 0);
    EXPECT_EQ(m_webkit.HighlightKeys(buf, 2, 8, nullptr), 2);
    // A length beyond the capacity is cut to what the buffer holds.
    char16_t full[4] = {u'x', u'y', u'z', u'w'};
    // Of the four units one is needed for the terminator, so the claimed length of 10 becomes 3
    // and the 'w' is overwritten.
    EXPECT_EQ(m_webkit.HighlightKeys(full, 10, 4, u"q"), 3);
    EXPECT_EQ(full[3], 0);
}

TEST_F(CWebkitTest, HighlightConvertedEntry)
{
    std::vector<char16_t> out(4096);
    const std::string tagged = "<HEAD>apple</HEAD><LINK>apple</LINK[00000001:0002]>";
    // The directory name matches the query apart from case, so the class attribute would be marked
    // too if the pass looked inside tags.
    int n = m_webkit.ConvertBook(Book(kDictTypeEPWING, "APPLE"), 0, tagged.data(), int(tagged.size()), out.data(),
                                 int(out.size()), nullptr, nullptr, nullptr);
    // The length from the conversion goes in together with the full capacity, which leaves the
    // pass room to grow the text. In the result the key span lies inside the heading span and
    // inside the anchor, so the nesting stays valid.
    n = m_webkit.HighlightKeys(out.data(), n, int(out.size()), u"apple");
    std::string html = Narrow(std::u16string(out.data(), n));
    EXPECT_EQ(html, "<div class=\"APPLE\"><b><span class=\"head\"><span class=\"key\">apple</span></span></b>" +
                        LinkAnchor("00000001:0002:003") + "<span class=\"key\">apple</span></a></div>");
}

}  // namespace
