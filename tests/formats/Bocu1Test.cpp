// Bocu1Test.cpp -- BOCU-1 decoding against known encodings (byte strings
// produced by an independent BOCU-1 converter), malformed input, output
// capacity, and round trips through the test builder's encoder.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/Bocu1.h"
#include "formats/PDicBuilder.h"

namespace {

// Checks the BOCU-1 decoder from four sides: fixed byte strings, broken input, small output
// buffers and random text. A table pairs bytes with their text; the decoder is run over each row
// in both its buffer form and its string form, and the test encoder is run over the rows it can
// reproduce. The last test feeds the encoder's output back to the decoder, so it relies on the
// encoder that the table has checked.
struct KNOWN
{
    const char* szName;
    std::vector<uint8_t> bytes;
    std::u16string text;
    bool bCanonical = true;    // the bytes are what an encoder writes for text
};

// The state starts at 0x40 and a one-byte difference is added to 0x90: 'a' is 0x61 - 0x40 + 0x90 =
// 0xB1, and the comma 0x2C gives 0x90 - 0x14 = 0x7C. A space is written as itself.
const KNOWN kKnown[] = {
    {"one letter", {0xB1}, u"a"},
    {"ascii word", {0xB1, 0xB2, 0xB3}, u"abc"},
    {"ascii with space and comma", {0x98, 0xB5, 0xBC, 0xBC, 0xBF, 0x7C, 0x20, 0xC7, 0xBF, 0xC2, 0xBC, 0xB4},
     u"Hello, world"},
    {"hiragana, three-byte lead then one byte", {0xFB, 0x11, 0x85, 0x8F}, u"のは"},
    {"CJK ideographs", {0xFB, 0x4C, 0xD4, 0x3F, 0x8B, 0xE4, 0x5E}, u"日本語"},
    {"Hangul", {0xFB, 0xC2, 0x49, 0x3A, 0xCB, 0xD3, 0xD7}, u"한국어"},
    {"Greek then negative two-byte difference", {0xD3, 0x5D, 0x4C, 0xC6, 0xB5, 0xB7, 0xB1}, u"Ωmega"},
    {"supplementary plane, trail byte 0x01", {0xFC, 0xFF, 0x5D, 0x23, 0x01, 0xA8}, u"\U0001F600x"},
    {"line feed resets, space does not", {0xB1, 0x0A, 0xB2, 0x20, 0xB3}, u"a\nb c"},
    {"control resets the state", {0xB1, 0x01, 0xB2}, u"a\x01" u"b"},
    {"highest code point, four-byte lead", {0xFE, 0x19, 0xB4, 0x54}, u"\U0010FFFF"},
    {"reset byte writes nothing", {0xB1, 0xFF, 0xB2}, u"ab", false},
    {"stops at a 0 byte", {0xB1, 0x00, 0xB2}, u"a", false},
};

TEST(Bocu1Test, DecodesKnownEncodings)
{
    for (const KNOWN& k : kKnown) {
        // Has room for the longest row, 12 units, and the terminator.
        char16_t out[64];
        const size_t n = Bocu1ToUtf16(out, 64, k.bytes.data(), k.bytes.size());
        EXPECT_EQ(std::u16string(out, n), k.text) << k.szName;
        // The count leaves out the terminator, which must sit right after the last unit.
        EXPECT_EQ(out[n], 0) << k.szName;
        EXPECT_EQ(Bocu1ToU16String(k.bytes.data(), k.bytes.size()), k.text) << k.szName;
    }
}

TEST(Bocu1Test, EncoderMatchesKnownEncodings)
{
    for (const KNOWN& k : kKnown) {
        // Rows with a reset byte or a 0 byte decode to text whose normal encoding is shorter, so
        // the encoder cannot give these bytes back.
        if (k.bCanonical) {
            EXPECT_EQ(qxtest::EncodeBocu1(k.text), k.bytes) << k.szName;
        }
    }
}

TEST(Bocu1Test, StopsAtMalformedOrTruncatedInput)
{
    struct CASE
    {
        const char* szName;
        std::vector<uint8_t> bytes;
        std::u16string text;
        // Counts input bytes up to the last complete character; a lead byte whose trail fails is
        // not included.
        size_t nConsumed;
    };
    // The last row is the table's encoding of U+10FFFF with its final byte raised from 0x54 to
    // 0x55, one step past the highest code point.
    const CASE kCases[] = {
        {"lead without its trail", {0xB1, 0xD3}, u"a", 1},
        {"three-byte lead with one trail", {0xB1, 0xFB, 0x11}, u"a", 1},
        {"trail byte 0x00 is not a trail", {0xB1, 0xD3, 0x00}, u"a", 1},
        {"trail byte 0x07 is not a trail", {0xB1, 0xD3, 0x07, 0xB2}, u"a", 1},
        {"trail byte 0x20 is not a trail", {0xFB, 0x11, 0x20}, u"", 0},
        {"difference below code point 0", {0x21, 0x21, 0x21, 0x21}, u"", 0},
        {"difference above U+10FFFF", {0xFE, 0x19, 0xB4, 0x55}, u"", 0},
    };
    for (const CASE& c : kCases) {
        // Preset to a value no row expects, so a decoder that leaves it unwritten is noticed.
        size_t nConsumed = 99;
        EXPECT_EQ(Bocu1ToU16String(c.bytes.data(), c.bytes.size(), &nConsumed), c.text) << c.szName;
        EXPECT_EQ(nConsumed, c.nConsumed) << c.szName;
        char16_t out[16];
        // The inner call fills out before the string is built from it, so the copy sees the
        // decoded units.
        EXPECT_EQ(std::u16string(out, Bocu1ToUtf16(out, 16, c.bytes.data(), c.bytes.size())), c.text) << c.szName;
    }
}

TEST(Bocu1Test, KeepsToTheCapacityAndNeverSplitsAPair)
{
    const std::vector<uint8_t> b = qxtest::EncodeBocu1(u"ab\U0001F600c");
    struct CASE
    {
        size_t nCap;
        std::u16string text;
    };
    // The capacity includes the terminator. With 4 there is room for three units, but the pair
    // needs two after "ab", so it is dropped whole; 5 lets it in.
    const CASE kCases[] = {{1, u""}, {2, u"a"}, {3, u"ab"}, {4, u"ab"}, {5, u"ab\U0001F600"}, {6, u"ab\U0001F600c"}};
    for (const CASE& c : kCases) {
        // One extra unit past the capacity acts as a guard, and its '#' must survive.
        std::vector<char16_t> out(c.nCap + 1, u'#');
        const size_t n = Bocu1ToUtf16(out.data(), c.nCap, b.data(), b.size());
        EXPECT_EQ(std::u16string(out.data(), n), c.text) << "capacity " << c.nCap;
        EXPECT_EQ(out[n], 0) << "capacity " << c.nCap;
        EXPECT_EQ(out[c.nCap], u'#') << "capacity " << c.nCap;
    }
    char16_t none = u'#';
    // With capacity 0 there is no room even for a terminator, so nothing may be written.
    EXPECT_EQ(Bocu1ToUtf16(&none, 0, b.data(), b.size()), 0u);
    EXPECT_EQ(none, u'#');
}

TEST(Bocu1Test, RoundTripsTextOfEveryRange)
{
    // A fixed seed makes a failing run repeat with the same library.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pick(0, 0x10FFFF);
    for (int nRun = 0; nRun < 200; ++nRun) {
        std::u16string s;
        for (int i = 0; i < 40; ++i) {
            char32_t c = char32_t(pick(rng));
            // Places divisible by 3 become hiragana and other multiples of 5 ideographs, so
            // neighbouring characters jump between near and distant ranges; the rest stay random.
            if (i % 3 == 0)
                c = char32_t(0x3040 + (c % 0x60));        // hiragana
            else if (i % 5 == 0)
                c = char32_t(0x4E00 + (c % 0x51A6));       // ideographs
            // A 0 would end decoding early, and a lone surrogate is not a character, so both are
            // replaced.
            if (c == 0 || (c >= 0xD800 && c <= 0xDFFF))
                c = u'x';
            if (c > 0xFFFF) {
                // For example U+1F600 less 0x10000 is 0xF600; its top bits 0x3D give 0xD83D and
                // its low ten bits 0x200 give 0xDE00.
                s.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
                s.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                s.push_back(char16_t(c));
            }
        }
        const std::vector<uint8_t> b = qxtest::EncodeBocu1(s);
        ASSERT_EQ(Bocu1ToU16String(b.data(), b.size()), s) << "run " << nRun;
    }
}

}  // namespace
