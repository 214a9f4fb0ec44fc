// AsciiCaseTest.cpp -- ASCII-only case folding: letters change, every other
// byte or unit (Shift_JIS, JIS X 0208, kana, the characters next to the
// letter ranges) stays as it is.
#include "text/AsciiCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(AsciiCase, OnlyLettersChange)
{
    for (int b = 0; b < 256; ++b) {
        const uint8_t c = uint8_t(b);
        const bool bUpper = c >= 'A' && c <= 'Z';
        const bool bLower = c >= 'a' && c <= 'z';
        EXPECT_EQ(ToUpperAscii(c), bLower ? uint8_t(c - 32) : c) << b;
        EXPECT_EQ(ToLowerAscii(c), bUpper ? uint8_t(c + 32) : c) << b;
        EXPECT_EQ(ToUpperAscii(char(c)), char(bLower ? c - 32 : c)) << b;
        EXPECT_EQ(IsAsciiLetter(c), bUpper || bLower) << b;
    }
    // UTF-16 units whose low byte is a letter are no letters.
    EXPECT_EQ(ToUpperAscii(char16_t(0x3061)), char16_t(0x3061));
    EXPECT_EQ(ToUpperAscii(char16_t(u'q')), char16_t(u'Q'));
    EXPECT_EQ(ToLowerAscii(char16_t(0xFF21)), char16_t(0xFF21));
}

TEST(AsciiCase, Comparisons)
{
    struct Case
    {
        const char* szName;
        std::string a;
        std::string b;
        bool bEqual;
        bool bPrefix;   // b starts a
    };
    const Case kCases[] = {
        {"same", "HONMON", "HONMON", true, true},
        {"other case", "honMon", "HONMON", true, true},
        {"prefix only", "HONMON2", "honmon", false, true},
        {"longer prefix", "HON", "HONMON", false, false},
        {"neighbours of the letters", "@[`{", "`{@[", false, false},
        {"high bytes kept", "\x82\x60", "\x82\x81", false, false},
        {"empty", "", "", true, true},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(EqualsNoCaseAscii(c.a, c.b), c.bEqual) << c.szName;
        EXPECT_EQ(StartsWithNoCaseAscii(c.a, c.b), c.bPrefix) << c.szName;
    }
    EXPECT_TRUE(EqualsNoCaseAscii<char16_t>(u"catalogs", u"CATALOGS"));
    EXPECT_FALSE(EqualsNoCaseAscii<char16_t>(u"\u3061", u"\u3041"));
}

}  // namespace
