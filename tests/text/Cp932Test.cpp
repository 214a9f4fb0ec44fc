// Cp932Test.cpp -- the code page 932 converter: vendor rows kept where the
// engine's own tables drop them, capacities honoured without cutting a
// character, damaged input, and use from several threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "text/Cp932.h"
#include "text/IconvOracle.h"
#include "text/JCode.h"

namespace {

// Result of Cp932ToUtf16 with capacity nCap over an exact-size copy of in.
std::u16string ToU16(const std::string& in, size_t nCap, size_t* pnWritten = nullptr)
{
    std::vector<char> src(in.begin(), in.end());
    // The returned count leaves out the terminator. With "abc" and a capacity of 3, n is 2, out[2]
    // is the 0 and out[3] must still be the guard.
    std::vector<char16_t> out(nCap + 1, u'#');   // one guard unit past the capacity
    size_t n = Cp932ToUtf16(out.data(), nCap, src.data(), src.size());
    EXPECT_EQ(out[nCap], u'#') << "wrote past the capacity";
    // A capacity of 0 leaves no room even for the terminator, so only the guard is checked then.
    if (nCap > 0) {
        EXPECT_EQ(out[n], 0) << "not terminated";
    }
    if (pnWritten)
        *pnWritten = n;
    return std::u16string(out.data(), n);
}

// The same checks in the other direction. The capacity counts bytes here, so a double-byte
// character takes two of them, besides the one kept for the terminator.
std::string FromU16(const std::u16string& in, size_t nCap)
{
    std::vector<char16_t> src(in.begin(), in.end());
    std::vector<char> out(nCap + 1, '#');
    size_t n = Utf16ToCp932(out.data(), nCap, src.data(), src.size());
    EXPECT_EQ(out[nCap], '#') << "wrote past the capacity";
    if (nCap > 0) {
        EXPECT_EQ(out[n], 0) << "not terminated";
    }
    return std::string(out.data(), n);
}

}  // namespace

TEST(Cp932, ToUtf16Cases)
{
    struct Case { const char* szName; std::string in; size_t nCap; std::u16string out; };
    // Capacities include the terminator. A bad trail byte costs only the lead byte before it: in
    // 61 81 20 62 the 0x81 is dropped and 0x20 is read again as a space. The literal is split
    // before "b" because the hex escape would otherwise take the letter in as another digit.
    const Case kCases[] = {
        {"empty", "", 8, u""},
        {"ASCII", "abc", 8, u"abc"},
        {"row 13 circled one kept", "\x87\x40", 8, u"\u2460"},
        {"wave dash is U+FF5E", "\x81\x60", 8, u"\uFF5E"},
        {"IBM extension", "\xFA\x40", 8, u"\u2170"},
        {"half-width katakana", "\xB6", 8, u"\uFF76"},
        {"exact fit", "ab", 3, u"ab"},
        {"one unit short", "abc", 3, u"ab"},
        {"capacity 1 holds only the terminator", "abc", 1, u""},
        {"stops at a 0 byte", std::string("ab\0c", 4), 8, u"ab"},
        {"lead byte at the end dropped", "a\x82", 8, u"a"},
        {"bad trail byte skipped", "a\x81\x20" "b", 8, u"a b"},
        {"undefined single byte skipped", "a\xA0" "b", 8, u"ab"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ToU16(c.in, c.nCap), c.out) << c.szName;
    // The start value 99 makes sure that the 0 checked below was really returned by the converter.
    size_t n = 99;
    EXPECT_EQ(ToU16("abc", 0, &n), u"");
    EXPECT_EQ(n, 0u) << "capacity 0 writes nothing";
}

TEST(Cp932, FromUtf16Cases)
{
    struct Case { const char* szName; std::u16string in; size_t nCap; std::string out; };
    // With capacity 3, the "a" and the terminator leave one byte, so U+3042 is left out whole
    // instead of being cut in half. Capacity 4 holds 1 + 2 + 1 bytes.
    const Case kCases[] = {
        {"empty", u"", 8, ""},
        {"ASCII", u"abc", 8, "abc"},
        {"circled one", u"\u2460", 8, "\x87\x40"},
        {"fullwidth tilde", u"\uFF5E", 8, "\x81\x60"},
        {"hiragana", u"\u3042\u3044", 8, "\x82\xA0\x82\xA2"},
        {"double-byte character does not fit whole", u"a\u3042", 3, "a"},
        {"double-byte character fits exactly", u"a\u3042", 4, "a\x82\xA0"},
        {"unit without a code dropped", u"a\u0100b", 8, "ab"},
        {"lone surrogate dropped", u"a\xD800" u"b", 8, "ab"},
        {"stops at a 0 unit", std::u16string(u"ab\0c", 4), 8, "ab"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FromU16(c.in, c.nCap), c.out) << c.szName;
}

// The whole-string forms convert every double-byte character code page 932
// knows as iconv does, vendor rows included, which the engine's own tables
// drop.
TEST(Cp932, ConvertsEveryDoubleByteCharacterLikeIconv)
{
    qxtest::CIconvOracle ref("CP932", true);
    std::string all;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // The bytes 0xA1 to 0xDF are single-byte half-width katakana and 0xA0 starts no pair, so
        // none of them can be a lead byte.
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            std::string ch{char(lead), char(trail)};
            // Only pairs that iconv accepts one by one are collected. The long string therefore
            // decodes as a whole, and value() below doesn't throw.
            if (trail != 0x7F && ref.Decode(ch))
                all += ch;
        }
    }
    std::u16string u = Cp932ToU16String(all);
    EXPECT_EQ(u, ref.Decode(all).value());
    // Each pair has to give exactly one UTF-16 unit, so two bytes of input match two bytes of
    // output.
    EXPECT_EQ(u.size() * 2, all.size());
    std::u16string ours(all.size() + 1, u'\0');
    ours.resize(size_t(_mbstowcs(ours.data(), all.data(), int(all.size()))));
    EXPECT_LT(ours.size(), u.size()) << "the engine's tables drop the vendor rows";
    // The way back is tried on two characters only. Code page 932 holds some vendor characters at
    // more than one code, and those can't all return to the bytes they came from.
    EXPECT_EQ(U16ToCp932String(Cp932ToU16String("\x87\x40\x81\x60")), "\x87\x40\x81\x60");
}

TEST(Cp932, ManyThreadsAtOnce)
{
    const std::string text = "\x82\xA0\x87\x40 abc \x88\x9F\xFA\x40";
    const std::u16string expect = u"\u3042\u2460 abc \u4E9C\u2170";
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector never grows while they run, so the
    // counters need no lock.
    std::vector<int> bad(8, 0);
    // The index t is captured by value because the loop changes it while earlier threads are still
    // running. The rest is captured by reference and outlives the threads, which are joined below.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                std::u16string u = Cp932ToU16String(text);
                if (u != expect || U16ToCp932String(u) != text)
                    ++bad[size_t(t)];
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(bad[size_t(t)], 0) << "thread " << t;
}
