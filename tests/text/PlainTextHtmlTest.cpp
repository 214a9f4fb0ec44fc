// PlainTextHtmlTest.cpp -- plain text and script-free markup as entry HTML:
// escapes, the line breaks of each line end, tags of markup copied whole,
// and web addresses left as text (no tag of their own).
#include "text/PlainTextHtml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainTextHtmlTest, PlainAndMarkup)
{
    struct Case
    {
        const char* szName;
        bool bMarkup;
        bool bLines;
        const char16_t* in;
        const char16_t* out;
    };
    const Case kCases[] = {
        {"escapes", false, false, u"1 < 2 & 3 > 2", u"1 &lt; 2 &amp; 3 &gt; 2"},
        {"line breaks", false, true, u"a\r\nb", u"a<br/>\r\nb"},
        {"LF line breaks", false, true, u"a\nb\n\nc", u"a<br/>\nb<br/>\n<br/>\nc"},
        {"CR line breaks", false, true, u"a\rb", u"a<br/>\rb"},
        {"no line breaks", false, false, u"a\r\nb", u"ab"},
        {"an address stays text", false, false, u"see file:/a/b now", u"see file:/a/b now"},
        {"an address to the end", false, false, u"https://q?a<b", u"https://q?a&lt;b"},
        {"an address before non-ASCII", false, false, u"http://a\u3042", u"http://a\u3042"},
        {"an address in markup", true, false, u"<b>see http://x</b> now", u"<b>see http://x</b> now"},
        {"markup kept", true, false, u"<i>x</i>&amp;", u"<i>x</i>&amp;"},
        {"quoted > inside a tag", true, false, u"<a title=\"1>0 http://x\">t</a>",
         u"<a title=\"1>0 http://x\">t</a>"},
    };
    for (const Case& c : kCases) {
        std::u16string out;
        if (c.bMarkup)
            AppendSafeMarkupHtml(out, c.in);
        else
            AppendPlainTextHtml(out, c.in, c.bLines);
        EXPECT_EQ(out, c.out) << c.szName;
    }
}

}  // namespace
