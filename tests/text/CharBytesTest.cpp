// CharBytesTest.cpp -- the byte classes every layer steps through text with
// (Shift_JIS lead and trail bytes, UTF-8 heads on a character boundary) and
// the HTML character references: the edges of each range, a cut that falls
// inside a two-, three- or four-byte character, and the references each
// flag adds.
#include "text/CharBytes.h"
#include "text/HtmlEscape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(CharBytes, ShiftJisByteClassesAtTheirEdges)
{
    struct CASE
    {
        uint8_t c;
        bool bLead;
        bool bTrail;
    };
    const CASE kCases[] = {
        {0x00, false, false}, {0x3F, false, false}, {0x40, false, true},  {0x7E, false, true},
        {0x7F, false, false}, {0x80, false, true},  {0x81, true, true},   {0x9F, true, true},
        {0xA0, false, true},  {0xA1, false, true},  {0xDF, false, true},  {0xE0, true, true},
        {0xEF, true, true},   {0xFC, true, true},   {0xFD, false, false}, {0xFF, false, false},
    };
    for (const CASE& c : kCases) {
        EXPECT_EQ(IsSjisLead(c.c), c.bLead) << std::hex << int(c.c);
        EXPECT_EQ(IsSjisTrail(c.c), c.bTrail) << std::hex << int(c.c);
    }
}

TEST(CharBytes, Utf8HeadNeverEndsInsideACharacter)
{
    struct CASE
    {
        const char* szName;
        std::string s;
        size_t nMax;
        size_t nHead;
    };
    const CASE kCases[] = {
        {"fits whole", "abc", 3, 3},
        {"fits with room", "abc", 80, 3},
        {"ASCII cut anywhere", "abcdef", 4, 4},
        {"nothing asked", "abc", 0, 0},
        {"inside a two-byte letter", "a\xC3\xA9", 2, 1},
        {"after a two-byte letter", "a\xC3\xA9z", 3, 3},
        {"inside a three-byte character", "\xE8\xAA\x9E\xE8\xAA\x9E", 5, 3},
        {"inside a four-byte character", "x\xF0\x9F\x98\x80", 4, 1},
        {"only one character, cut", "\xF0\x9F\x98\x80", 3, 0},
    };
    for (const CASE& c : kCases)
        EXPECT_EQ(Utf8Head(c.s, c.nMax), c.nHead) << c.szName;
}

TEST(CharBytes, LongCyrillicNameCutToWholeLetters)
{
    // Two bytes a letter: a cut at an odd byte count loses half a letter
    // unless the head moves back.
    std::string name;
    while (name.size() < 187)
        name += "\xD0\xB4";   // д
    const size_t n = Utf8Head(name, 79);
    EXPECT_EQ(n, 78u);
    for (size_t i = 0; i < n; i += 2)
        EXPECT_EQ(uint8_t(name[i]), 0xD0) << i;
}

TEST(HtmlEscape, ReferencesByFlags)
{
    struct CASE
    {
        const char* szName;
        std::string in;
        unsigned flags;
        std::string out;
    };
    const CASE kCases[] = {
        {"text: & < > only", "a&b<c>d\"e'f", kHtmlText, "a&amp;b&lt;c&gt;d\"e'f"},
        {"quoted attribute", "a&b<c>d\"e'f", kHtmlQuote, "a&amp;b&lt;c&gt;d&quot;e'f"},
        {"any attribute", "a&b<c>d\"e'f", kHtmlAttribute, "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
        {"references are escaped again", "&amp;", kHtmlText, "&amp;amp;"},
        {"UTF-8 bytes stay", "\xE8\xAA\x9E<\xD0\xB4", kHtmlText, "\xE8\xAA\x9E&lt;\xD0\xB4"},
        {"nothing to escape", "plain", kHtmlAttribute, "plain"},
        {"empty", "", kHtmlAttribute, ""},
    };
    for (const CASE& c : kCases)
        EXPECT_EQ(HtmlEscaped(c.in, c.flags), c.out) << c.szName;
}

TEST(HtmlEscape, Utf16TextAndAppend)
{
    EXPECT_EQ(HtmlEscaped(std::u16string(u"語<&\"'"), kHtmlAttribute), u"語&lt;&amp;&quot;&#39;");
    // A unit whose low byte is a special character is no special character.
    EXPECT_EQ(HtmlEscaped(std::u16string(1, char16_t(0x3C26))), std::u16string(1, char16_t(0x3C26)));
    std::string out = "<b>";
    AppendHtmlEscaped(out, std::string_view("x<y"));
    EXPECT_EQ(out, "<b>x&lt;y");
}

}  // namespace
