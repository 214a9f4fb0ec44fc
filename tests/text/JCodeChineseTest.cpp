// JCodeChineseTest.cpp -- GBK (code page 936) and BIG5 (code page 950):
// table sizes, every pair against glibc iconv, and the string conversions on
// hand-made and damaged input (in buffers of exactly their length).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/IconvOracle.h"
#include "text/JCode.h"

namespace {

using Lookup = char16_t (*)(uint16_t);
using ToUtf16 = int (*)(char16_t*, const char*, int);
using FromUtf16 = int (*)(char*, const char16_t*, int);

// Runs a decoder twice, once writing and once with a null output pointer, which only counts.
// Callers size buffers by the count, so both runs have to return the same number, terminator left
// out.
std::u16string Decode(ToUtf16 fn, const std::string& in)
{
    std::vector<char> src(in.begin(), in.end());
    // A byte gives at most one unit here, so the input length plus one for the terminator is
    // enough.
    std::vector<char16_t> out(src.size() + 1, u'#');
    int n = fn(out.data(), src.data(), int(src.size()));
    EXPECT_EQ(fn(nullptr, src.data(), int(src.size())), n) << "counting differs from writing";
    EXPECT_EQ(out[size_t(n)], 0) << "output not terminated";
    return std::u16string(out.data(), size_t(n));
}

std::string Encode(FromUtf16 fn, const std::u16string& in)
{
    std::vector<char16_t> src(in.begin(), in.end());
    // A unit takes at most two bytes in both encodings, and one more is needed for the terminator.
    std::vector<char> out(2 * src.size() + 1, '#');
    int n = fn(out.data(), src.data(), int(src.size()));
    EXPECT_EQ(fn(nullptr, src.data(), int(src.size())), n) << "counting differs from writing";
    EXPECT_EQ(out[size_t(n)], 0) << "output not terminated";
    return std::string(out.data(), size_t(n));
}

// One code page together with the iconv encoding it is compared with. The lookup takes lead and
// trail byte as one number, lead byte high, and returns 0 for an unmapped code.
struct CodePage
{
    const char* szName;
    const char* szIconv;
    Lookup lookup;
    ToUtf16 toUtf16;
    FromUtf16 fromUtf16;
    // The exact number of codes for which lookup returns something other than 0.
    int nCodes;
    // Limits the comparison to lead bytes this code page uses, since iconv may map pairs beyond
    // them.
    bool (*isLead)(int);
    // Codes iconv maps that this code page leaves unmapped on purpose.
    uint16_t nSkipFirst, nSkipLast;
};

bool IsGbkLead(int c) { return c >= 0x81 && c <= 0xFE; }
// The gap at 0xC7 and 0xC8 matters for strings too: a lone 0xC7 decodes to U+00C7 instead of
// waiting for a trail byte.
bool IsBig5Lead(int c) { return (c >= 0xA1 && c <= 0xC6) || (c >= 0xC9 && c <= 0xF9); }

// BIG5: 0xC6A1-0xC6FE are user-defined in code page 950 and the lead bytes
// 0xC7 and 0xC8 are not used; glibc maps them to the Eten extension.
const CodePage kPages[] = {
    {"GBK", "CP936", GbkToUnicode, GbkStrToUtf16, Utf16ToGbk, 21791, IsGbkLead, 0, 0},
    {"GBK", "GBK", GbkToUnicode, GbkStrToUtf16, Utf16ToGbk, 21791, IsGbkLead, 0, 0},
    {"BIG5", "CP950", Big5ToUnicode, Big5StrToUtf16, Utf16ToBig5, 13503, IsBig5Lead, 0xC6A1, 0xC6FE},
    {"BIG5", "BIG5", Big5ToUnicode, Big5StrToUtf16, Utf16ToBig5, 13503, IsBig5Lead, 0xC6A1, 0xC6FE},
};

}  // namespace

TEST(JCodeChinese, EveryCodeAgreesWithIconv)
{
    for (const CodePage& p : kPages) {
        qxtest::CIconvOracle ref(p.szIconv, true);
        ASSERT_TRUE(ref.IsOpen()) << p.szIconv;
        int nMapped = 0;
        for (int code = 0x8100; code <= 0xFFFF; ++code) {
            int lead = code >> 8, trail = code & 0xFF;
            char16_t ours = p.lookup(uint16_t(code));
            // Counted before the trail byte is looked at, so a mapping at an impossible code such
            // as 0x8130 would raise the total and fail the count at the end.
            if (ours != 0)
                ++nMapped;
            if (trail < 0x40 || trail == 0xFF)
                continue;
            std::optional<std::u16string> r = ref.Decode(std::string{char(lead), char(trail)});
            // A pair counts as mapped only when it gives a single unit. Two units would mean that
            // iconv read the bytes separately or made a surrogate pair.
            bool bRefMaps = r.has_value() && r->size() == 1;
            // For GBK both limits are 0, which no code in this loop can equal, so nothing is left
            // out there.
            if (code >= p.nSkipFirst && code <= p.nSkipLast) {
                EXPECT_EQ(ours, 0) << p.szIconv << std::hex << " " << code;
                continue;
            }
            if (ours == 0) {
                // A code unmapped here is fine if iconv doesn't map it either, or if its lead byte
                // isn't used by this code page.
                EXPECT_FALSE(bRefMaps && p.isLead(lead)) << p.szIconv << std::hex << " unmapped " << code;
                continue;
            }
            // This has to stop the test on failure, because the next line reads the iconv result.
            ASSERT_TRUE(bRefMaps) << p.szIconv << std::hex << " " << code;
            EXPECT_EQ(int(ours), int((*r)[0])) << p.szIconv << std::hex << " " << code;
            EXPECT_EQ(Decode(p.toUtf16, std::string{char(lead), char(trail)}), std::u16string(1, ours));
        }
        EXPECT_EQ(nMapped, p.nCodes) << p.szIconv;
    }
}

// Every unit iconv writes as a code that reads back as that unit is written
// the same way here; every unit written here reads back through iconv.
TEST(JCodeChinese, EveryUnitEncodesLikeIconv)
{
    for (const CodePage& p : kPages) {
        qxtest::CIconvOracle enc(p.szIconv, false), dec(p.szIconv, true);
        ASSERT_TRUE(enc.IsOpen() && dec.IsOpen()) << p.szIconv;
        for (int u = 0x80; u <= 0xFFFF; ++u) {
            // Surrogates are not characters on their own, so there is nothing to compare.
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            std::u16string unit(1, char16_t(u));
            std::string ours = Encode(p.fromUtf16, unit);
            std::optional<std::string> r = enc.Encode(unit);
            // Asking for the way back filters out approximate and many-to-one conversions, where
            // several units share a code and only one of them returns. A unit that iconv rejects
            // ends the test before its result is read.
            bool bRoundTrips = r.has_value() && dec.Decode(*r) == unit;
            if (bRoundTrips && r->size() == 2) {
                // The casts are needed where char is signed: 0xB0 would otherwise be -80 and spoil
                // the combined code. B0 A1 gives 0xB0A1.
                uint16_t code = uint16_t(((uint8_t)(*r)[0] << 8) | (uint8_t)(*r)[1]);
                // iconv uses a code here that this code page leaves out, so the unit has to be
                // dropped rather than written in some other way.
                if ((code >= p.nSkipFirst && code <= p.nSkipLast) || !p.isLead(code >> 8)) {
                    EXPECT_EQ(ours, "") << p.szIconv << std::hex << " U+" << u;
                    continue;
                }
            }
            // Single-byte results are left out of this comparison except for the euro sign, which
            // GBK writes as the one byte 0x80.
            if (bRoundTrips && (r->size() == 2 || u == 0x20AC)) {
                EXPECT_EQ(ours, *r) << p.szIconv << std::hex << " U+" << u;
            }
            // Covers the other direction: whatever is written here must be readable by iconv, even
            // when iconv itself would have written nothing or something else.
            if (!ours.empty()) {
                EXPECT_EQ(dec.Decode(ours), unit) << p.szIconv << std::hex << " U+" << u;
            }
        }
    }
}

TEST(JCodeChinese, StringCases)
{
    struct Case { const char* szName; ToUtf16 fn; std::string in; std::u16string out; };
    // Two kinds of bad pair behave differently. In A2 A0 the trail byte is possible but the code
    // is unmapped, so both bytes go. In B0 0A the second byte can't be a trail byte, so only B0
    // goes and the line feed stays. Cases with an embedded 0 give their length, as the literal
    // would end there otherwise.
    const Case kCases[] = {
        {"GBK empty", GbkStrToUtf16, "", u""},
        {"GBK ASCII and a pair", GbkStrToUtf16, "A\xB0\xA1" "B", u"A\u554AB"},
        {"GBK euro sign", GbkStrToUtf16, "\x80", u"\u20AC"},
        {"GBK lead byte at the end", GbkStrToUtf16, "A\xB0", u"A"},
        {"GBK lead byte before the terminator", GbkStrToUtf16, std::string("A\xB0\0\xA1", 4), u"A"},
        {"GBK unmapped pair skipped", GbkStrToUtf16, "A\xA2\xA0" "B", u"AB"},
        {"GBK line end after a stray lead byte kept", GbkStrToUtf16, "\xB0\nA", u"\nA"},
        {"GBK 0xFF stands for itself", GbkStrToUtf16, "\xFF", u"\u00FF"},
        {"BIG5 pair", Big5StrToUtf16, "\xA4\x40", u"\u4E00"},
        {"BIG5 user area skipped", Big5StrToUtf16, "A\xC6\xA1" "B", u"AB"},
        {"BIG5 0xC7 is no lead byte", Big5StrToUtf16, "\xC7", u"\u00C7"},
        {"BIG5 lead byte at the end", Big5StrToUtf16, "A\xA4", u"A"},
        {"BIG5 stops at the terminator", Big5StrToUtf16, std::string("A\0\xA4\x40", 4), u"A"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Decode(c.fn, c.in), c.out) << c.szName;

    struct Back { const char* szName; FromUtf16 fn; std::u16string in; std::string out; };
    // BIG5 is known for holding U+5341 twice, so its case fixes which of the two codes is written.
    // The euro sign takes one byte in GBK but two in BIG5.
    const Back kBack[] = {
        {"GBK letter A", Utf16ToGbk, u"A", "A"},
        {"GBK U+554A", Utf16ToGbk, u"\u554A", "\xB0\xA1"},
        {"GBK euro sign", Utf16ToGbk, u"\u20AC", "\x80"},
        {"GBK unit without a code dropped", Utf16ToGbk, u"a\u0100b", "ab"},
        {"GBK stops at the terminator", Utf16ToGbk, std::u16string(u"a\0b", 3), "a"},
        {"BIG5 U+4E00", Utf16ToBig5, u"\u4E00", "\xA4\x40"},
        {"BIG5 U+5341 as iconv writes it", Utf16ToBig5, u"\u5341", "\xA4\x51"},
        {"BIG5 euro sign", Utf16ToBig5, u"\u20AC", "\xA3\xE1"},
        {"BIG5 hiragana without a code dropped", Utf16ToBig5, u"a\u3042", "a"},
    };
    for (const Back& c : kBack)
        EXPECT_EQ(Encode(c.fn, c.in), c.out) << c.szName;
}
