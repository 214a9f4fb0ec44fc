// FormatTextHtmlTest.cpp -- tagged UTF-16 entry text (as the PDIC part
// writes it) to HTML: every tag as the book page builder writes it, line
// ends, entities, unbalanced markup and text that does not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/FormatTextHtml.h"
#include "text/PathText.h"

namespace {

// Runs FormatTextToHtml with a capacity of nCap units, which has to hold the terminator as well,
// so the returned length must stay below nCap. The buffer has one unit more and is filled with
// '#', so a terminator that was not written shows up at out[n].
std::u16string Convert(const std::u16string& in, size_t nCap = 4096)
{
    std::vector<char16_t> out(nCap + 1, u'#');
    const size_t n = FormatTextToHtml(in.data(), in.size(), out.data(), nCap);
    EXPECT_LT(n, nCap);
    EXPECT_EQ(out[n], u'\0');
    return std::u16string(out.data(), n);
}

struct Case
{
    const char* szName;
    std::u16string in;
    std::u16string want;
};

TEST(FormatTextHtmlTest, TagsBecomeTheBookBuildersHtml)
{
    // In the colour row the pairs of 996633 are blue 99, green 66 and red 33, which gives #336699.
    // In the PDIC row INDENT=01 writes no element, while INDENT=02 opens a div that stays open
    // until the text ends.
    const Case kCases[] = {
        {"CR between letters", u"a\rb", u"a<BR>b"},
        {"CR LF is one break", u"a\r\nb\nc", u"a<BR>b<BR>c"},
        {"PDIC entry layout", u"<INDENT=01><HEAD>word</HEAD>\r<INDENT=02>text\r<BR>",
         u"<b><span class=\"head\">word</span></b><BR><div class=\"i2\">text<BR><BR></div>"},
        {"colour in blue, green, red order", u"<COL=996633>x</COL>", u"<span style=\"color:#336699;\">x</span>"},
        {"bold, italic, underline, strike, sub", u"<B>b</B><I>i</I><U>u</U><S>s</S><SUB>n</SUB>",
         u"<b>b</b><i>i</i><u>u</u><s>s</s><sub>n</sub>"},
        {"address tags leave their text", u"<URL>http://x.org/a?b=1&amp;c</URL>",
         u"http://x.org/a?b=1&amp;c"},
        {"pronunciation tags leave their text", u"/<PHO>fo&lt;o</PHO>/", u"/fo&lt;o/"},
        {"entities stay", u"&amp;&lt;&gt;&quot;&#x41;&#66;", u"&amp;&lt;&gt;&quot;&#x41;&#66;"},
        {"a bare ampersand is escaped", u"R&D", u"R&amp;D"},
        {"a lone < and > are escaped", u"a < b > c", u"a &lt; b &gt; c"},
        {"unknown tags write nothing", u"<SCRIPT>x</SCRIPT><IMG src=x>", u"x"},
        {"an end without its start is dropped", u"</B></COL></HEAD>x", u"x"},
        {"open elements are closed at the end", u"<INDENT=02><HEAD>h<COL=000000><B>x",
         u"<div class=\"i2\"><b><span class=\"head\">h<span style=\"color:#000000;\"><b>x</b></span></span></b></div>"},
        {"indentation ends the heading", u"<HEAD>h<INDENT=02>t", u"<b><span class=\"head\">h</span></b><div class=\"i2\">t</div>"},
        {"a colour that is not hex writes nothing", u"<COL=zz0000>x</COL>", u"x"},
        {"tags ignore case", u"<b>x</b>", u"<b>x</b>"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Utf16ToUtf8(Convert(c.in)), Utf16ToUtf8(c.want)) << c.szName;
}

TEST(FormatTextHtmlTest, NestingIsBoundedSoEndTagsAlwaysFit)
{
    // Each pair needs 3 + 29 units to open and 4 + 7 to close, 43 in all, so 1000 of them are far
    // beyond the 600 units allowed.
    std::u16string in;
    for (int i = 0; i < 1000; ++i)
        in += u"<B><COL=112233>";
    in += u"x";
    const std::u16string html = Convert(in, 600);
    size_t nOpen = 0, nClose = 0;
    // Stepping p past the start of a match keeps the same tag from being counted twice.
    for (size_t p = 0; (p = html.find(u"<b>", p)) != std::u16string::npos; ++p)
        ++nOpen;
    for (size_t p = 0; (p = html.find(u"</b>", p)) != std::u16string::npos; ++p)
        ++nClose;
    EXPECT_EQ(nOpen, nClose);
    EXPECT_GT(nOpen, 0u);
}

TEST(FormatTextHtmlTest, TextThatDoesNotFitIsLeftOutWhole)
{
    const std::u16string word(300, u'w');
    const std::u16string in = u"<INDENT=02>" + word + u"\r" + word;
    // The div takes 16 units, the word 300, the break 4 and the end tag 6, together 326. A second
    // word would make 626, over the 600 allowed, and no part of it may appear.
    const std::u16string html = Convert(in, 600);
    // The first run fits with the end tag; the second does not.
    EXPECT_EQ(html, u"<div class=\"i2\">" + word + u"<BR></div>");
    EXPECT_EQ(FormatTextToHtml(in.data(), in.size(), nullptr, 10), 0u);
    char16_t one[1] = {u'#'};
    // A capacity of 1 has room for the terminator alone, so the result is an empty string.
    EXPECT_EQ(FormatTextToHtml(in.data(), in.size(), one, 1), 0u);
    EXPECT_EQ(one[0], u'\0');
}

}  // namespace
