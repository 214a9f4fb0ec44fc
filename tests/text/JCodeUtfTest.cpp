// JCodeUtfTest.cpp -- UTF-8 <-> UTF-16 and UTF-8 detection: hand-made and
// damaged sequences, the whole basic plane against glibc iconv, and real
// UTF-8 and code page 1251 files from the fixtures. Inputs sit in buffers of
// exactly their length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "text/IconvOracle.h"
#include "text/JCode.h"

namespace {

// Writing-mode result and output, counting-mode result.
struct CUtf8Result
{
    // Negative when the writing call fails on a cut sequence or a rejected lead byte. out is then
    // left empty.
    int nWritten;
    std::u16string out;
    // The counting call does not report such a failure: it gives the units found before the bad
    // sequence. For "a\xC3" nWritten is -1 and nCounted is 1.
    int nCounted;
};

// Runs the converter twice on the same bytes, once with an output buffer and once with null, which
// selects counting. A negative n means the whole input; a smaller n cuts the text at that byte, so
// it must not exceed the input size.
CUtf8Result FromUtf8(const std::string& in, int n = -1)
{
    std::vector<char> src(in.begin(), in.end());
    if (n < 0)
        n = int(src.size());
    // One unit per input byte is enough: sequences of one to three bytes give one unit, and four
    // bytes give two. The extra element keeps data() non-null when n is 0; a null pointer would
    // turn the writing call into a counting call.
    std::vector<char16_t> out(size_t(n) + 1, u'#');
    CUtf8Result r;
    r.nWritten = Utf8ToUtf16(src.data(), n, out.data());
    // A result of -1 has to be caught before the cast, since size_t(-1) would ask for a string of
    // enormous length.
    r.out = std::u16string(out.data(), r.nWritten > 0 ? size_t(r.nWritten) : 0);
    r.nCounted = Utf8ToUtf16(src.data(), n, nullptr);
    return r;
}

std::string ToUtf8(const std::u16string& in, int n = -1)
{
    std::vector<char16_t> src(in.begin(), in.end());
    if (n < 0)
        n = int(src.size());
    // Three bytes per unit is the worst case: U+FFFF takes three, while a surrogate pair takes
    // four for its two units. The extra byte keeps the pointer non-null for empty input, as in
    // FromUtf8.
    std::vector<char> out(3 * size_t(n) + 1, '#');
    int nOut = Utf16ToUtf8(src.data(), n, out.data());
    // This has to be an EXPECT: the ASSERT macros return without a value, which does not compile
    // in a function that returns a string.
    EXPECT_EQ(Utf16ToUtf8(src.data(), n, nullptr), nOut) << "counting differs from writing";
    return std::string(out.data(), size_t(nOut));
}

bool IsUtf8(const std::string& s)
{
    std::vector<char> in(s.begin(), s.end());
    return IsUtf8Text(in.data(), int(in.size()));
}

}  // namespace

TEST(JCodeUtf, Utf8ToUtf16Cases)
{
    struct Case { const char* szName; std::string in; int nWritten; std::u16string out; int nCounted; };
    // Strings holding a 0 byte are built with an explicit length, because construction from a
    // plain literal would end there. "\x80" and "a" are separate literals because a hex escape
    // takes in every hex digit after it. The four-byte case is U+1F600: less 0x10000 leaves
    // 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    const Case kCases[] = {
        {"empty", "", 0, u"", 0},
        {"ASCII", "abc", 3, u"abc", 3},
        {"two-byte", "\xC3\xA9", 1, u"\u00E9", 1},
        {"three-byte", "\xE3\x81\x82", 1, u"\u3042", 1},
        {"four-byte becomes a pair", "\xF0\x9F\x98\x80", 2, u"\xD83D\xDE00", 2},
        {"highest code point", "\xF4\x8F\xBF\xBF", 2, u"\xDBFF\xDFFF", 2},
        {"stops at a 0 byte", std::string("ab\0c", 4), 2, u"ab", 2},
        {"two-byte cut off at the end", "a\xC3", -1, u"", 1},
        {"three-byte cut off at the end", "a\xE3\x81", -1, u"", 1},
        {"four-byte cut off at the end", "ab\xF0\x9F\x98", -1, u"", 2},
        {"sequence cut by a 0 byte", std::string("a\xE3\0\x82", 4), -1, u"", 1},
        {"lone lead byte 0xFF", "\xFF", -1, u"", 0},
        {"stray continuation bytes dropped", "\x80" "a\xBF", 1, u"a", 1},
    };
    for (const Case& c : kCases) {
        CUtf8Result r = FromUtf8(c.in);
        EXPECT_EQ(r.nWritten, c.nWritten) << c.szName;
        if (c.nWritten >= 0) {
            EXPECT_EQ(r.out, c.out) << c.szName;
        }
        EXPECT_EQ(r.nCounted, c.nCounted) << c.szName;
    }
    // Both characters take three bytes. Length 3 ends right after the first; length 4 adds only
    // the lead byte 0xE3 of the second, which counts as a cut sequence although the buffer holds
    // the rest.
    CUtf8Result r = FromUtf8("\xE3\x81\x82\xE3\x81\x84", 3);
    EXPECT_EQ(r.nWritten, 1) << "length ends between characters";
    EXPECT_EQ(FromUtf8("\xE3\x81\x82\xE3\x81\x84", 4).nWritten, -1) << "length ends inside a character";
}

TEST(JCodeUtf, Utf16ToUtf8Cases)
{
    struct Case { const char* szName; std::u16string in; std::string out; };
    // A lone surrogate is not refused or replaced but encoded like any other three-byte unit:
    // 0xD83D splits into the bits 1101, 100000 and 111101, giving ED A0 BD. The unit after a lone
    // high surrogate must still come out by itself.
    const Case kCases[] = {
        {"empty", u"", ""},
        {"ASCII", u"abc", "abc"},
        {"two-byte boundary", u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
        {"three-byte boundary", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
        {"surrogate pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"lone low surrogate", u"\xDE00" u"a", "\xED\xB8\x80" "a"},
        {"high surrogate at the end", u"a\xD83D", "a\xED\xA0\xBD"},
        {"high surrogate before ASCII keeps the ASCII", u"\xD83D" u"a", "\xED\xA0\xBD" "a"},
        {"stops at a 0 unit", std::u16string(u"ab\0c", 4), "ab"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ToUtf8(c.in), c.out) << c.szName;
    // The low half is in the buffer but beyond the length, so the high half must be treated as a
    // lone surrogate at the end.
    EXPECT_EQ(ToUtf8(u"\xD83D\xDE00", 1), "\xED\xA0\xBD") << "pair cut by the length";
}

// The whole basic plane (without surrogates) and a few supplementary
// characters, against iconv, and back again.
TEST(JCodeUtf, AgreesWithIconvOverTheBasicPlane)
{
    std::u16string all;
    // Starts at 1 because both converters stop at a 0 unit. The counter is an int, since a
    // char16_t would wrap from 0xFFFF to 0 and the loop would never end. Surrogates are left out
    // because they have no valid UTF-8 form alone.
    for (int u = 1; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF)
            all.push_back(char16_t(u));
    // The pairs stand for U+10000, U+1F600 and U+10FFFF, so both ends of the supplementary range
    // are covered.
    all += u"\xD800\xDC00\xD83D\xDE00\xDBFF\xDFFF";
    qxtest::CIconvOracle toUtf8("UTF-8", false);
    std::optional<std::string> ref = toUtf8.Encode(all);
    ASSERT_TRUE(ref.has_value());
    std::string ours = ToUtf8(all);
    // Comparing inside EXPECT_TRUE keeps a failure message short; EXPECT_EQ would print both
    // strings, about 188,000 bytes each.
    EXPECT_TRUE(ours == *ref);
    CUtf8Result back = FromUtf8(ours);
    EXPECT_EQ(back.nWritten, int(all.size()));
    EXPECT_TRUE(back.out == all);
    EXPECT_EQ(back.nCounted, int(all.size()));
}

TEST(JCodeUtf, RealUtf8FilesMatchIconv)
{
    const char* const kFiles[] = {
        "stardict/latin-francais/latin-francais.dict",
        "stardict/100-en-de-v4.sd/100-en-de-v4.dict",
        "dsl/set1/utf8_lf_el.dsl",
    };
    qxtest::CIconvOracle fromUtf8("UTF-8", true);
    for (const char* szFile : kFiles) {
        // A missing file is reported and skipped, so the test can pass with fewer files compared,
        // or none.
        if (!std::filesystem::exists(qxtest::FixturePath(szFile))) {
            std::printf("fixture not available: %s\n", szFile);
            continue;
        }
        std::vector<uint8_t> bytes = qxtest::ReadFileBytes(qxtest::FixturePath(szFile));
        std::string text(bytes.begin(), bytes.end());
        std::optional<std::u16string> ref = fromUtf8.Decode(text);
        ASSERT_TRUE(ref.has_value()) << szFile;
        // FromUtf8 stops at a 0 byte, so the lengths can match only if the file has no such byte
        // before its end.
        CUtf8Result r = FromUtf8(text);
        EXPECT_EQ(r.nWritten, int(ref->size())) << szFile;
        EXPECT_TRUE(r.out == *ref) << szFile;
        EXPECT_EQ(r.nCounted, int(ref->size())) << szFile;
        EXPECT_TRUE(IsUtf8(text)) << szFile;
    }
}

TEST(JCodeUtf, DetectionCases)
{
    struct Case { const char* szName; std::string in; bool bUtf8; };
    // Detection needs at least one complete two- or three-byte sequence; ASCII alone is not
    // enough. No sequence is looked for in the last two bytes: in "caf\xC3\xA9!" the lead byte is
    // at 3 of 6 and counts, in "abc\xC3\xA9" it is at 3 of 5 and does not. For the same reason the
    // final 0xFF in the last case does no harm.
    const Case kCases[] = {
        {"empty", "", false},
        {"two bytes only", "\xC3\xA9", false},
        {"pure ASCII", "hello world", false},
        {"one two-byte sequence", "caf\xC3\xA9!", true},
        {"one three-byte sequence", "\xE3\x81\x82xx", true},
        {"four-byte sequence", "a\xF0\x9F\x98\x80" "bc", false},
        {"Shift_JIS text", "\x82\xA0\x82\xA2\x82\xA4", false},
        {"bad continuation", "a\xC3" "bcd", false},
        {"sequence in the last two bytes is not looked at", "abc\xC3\xA9", false},
        {"lead byte in the last two bytes is not looked at", "\xC3\xA9xx\xFF", true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(IsUtf8(c.in), c.bUtf8) << c.szName;
}

TEST(JCodeUtf, DetectionOnRealFiles)
{
    struct Case { const char* szFile; bool bUtf8; };
    // A UTF-8 byte order mark, EF BB BF, is itself a three-byte sequence and can satisfy the
    // detector even before ASCII text. The UTF-16LE mark begins with 0xFF, which starts no UTF-8
    // sequence.
    const Case kCases[] = {
        {"dsl/set1/utf8_bom_lf_el.dsl", true},
        {"dsl/set1/cp1251_crlf.dsl", false},
        {"dsl/set1/utf16le_bom_lf_el.dsl", false},
    };
    for (const Case& c : kCases) {
        if (!std::filesystem::exists(qxtest::FixturePath(c.szFile))) {
            std::printf("fixture not available: %s\n", c.szFile);
            continue;
        }
        std::vector<uint8_t> bytes = qxtest::ReadFileBytes(qxtest::FixturePath(c.szFile));
        EXPECT_EQ(IsUtf8(std::string(bytes.begin(), bytes.end())), c.bUtf8) << c.szFile;
    }
}
