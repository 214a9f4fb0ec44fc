// Utf8TextTest.cpp -- UTF-8 <-> UTF-16 of any text (the command line tool's
// arguments and output) on good and bad text.
#include <gtest/gtest.h>

#include <string>

#include "text/PathText.h"

// This Utf8ToUtf16 takes and returns strings and has no failure result, unlike the pointer form
// tested with JCode.h, which returns -1 for a cut sequence.
TEST(Utf8Text, Utf8ToUtf16)
{
    struct Case
    {
        const char* szName;
        std::string in;
        std::u16string expect;
    };
    // Bad input is replaced byte by byte: F4 90 80 80 would be U+110000, one past the last code
    // point, and gives four U+FFFD. C0 AF would decode to '/', but the overlong form is refused.
    const Case kCases[] = {
        {"ascii", "abc", u"abc"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE5\x9C\xB0", u"\u5730"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"cut off at the end", "a\xE5\x9C", u"a\uFFFD\uFFFD"},
        {"stray continuation", "\x80z", u"\uFFFDz"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"surrogate encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"empty", "", u""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Utf8ToUtf16(c.in), c.expect) << c.szName;
}

TEST(Utf8Text, Utf16ToUtf8)
{
    struct Case
    {
        const char* szName;
        std::u16string in;
        std::string expect;
    };
    // A lone surrogate becomes EF BF BD here, where the pointer form encodes it as three bytes of
    // its own. Only the surrogate is replaced; the "x" after it stays.
    const Case kCases[] = {
        {"ascii", u"abc", "abc"},
        {"bmp", u"\u5730\u540D", "\xE5\x9C\xB0\xE5\x90\x8D"},
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high", std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
        {"lone low", std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Utf16ToUtf8(c.in), c.expect) << c.szName;
}
