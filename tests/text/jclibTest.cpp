// jclibTest.cpp -- Shift_JIS code arithmetic (checked cell by cell against
// glibc iconv), width forms, StrChr and StrTok.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/IconvOracle.h"
#include "text/jclib.h"

namespace {

// Makes a writable copy ending in 0. StrTok needs one because it writes into the text it splits.
std::vector<char> Buffer(const std::string& s)
{
    std::vector<char> b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

// Tokens StrTok returns for text, until null.
std::vector<std::string> Tokens(jclib& jc, const std::string& text, const char* szDelim)
{
    std::vector<char> b = Buffer(text);
    std::vector<std::string> out;
    // The first call hands over the text; later calls pass null to go on from the position kept in
    // jc. The tokens point into b, so they are copied into strings before b goes away.
    for (char* p = jc.StrTok(b.data(), szDelim); p != nullptr; p = jc.StrTok(nullptr, szDelim))
        out.push_back(p);
    return out;
}

}  // namespace

TEST(jclib, CodeArithmeticExamples)
{
    struct Case { uint16_t nSjis; uint16_t nJis; };
    // One lead byte covers two JIS rows, with trail bytes from 0x9F up belonging to the second:
    // 0x8140 is 0x2121 and 0x819F is 0x2221. Trail byte 0x7F is skipped, so 0x817E and 0x8180 are
    // neighbours, 0x215F and 0x2160. Lead bytes jump from 0x9F to 0xE0, so 0x9FFC is followed by
    // 0xE040.
    const Case kCases[] = {
        {0x8140, 0x2121}, {0x889F, 0x3021}, {0x819F, 0x2221}, {0x817E, 0x215F},
        {0x8180, 0x2160}, {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xEAA4, 0x7426},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(jclib::SjisToJis(c.nSjis), c.nJis) << std::hex << c.nSjis;
        EXPECT_EQ(jclib::JisToSjis(c.nJis), c.nSjis) << std::hex << c.nJis;
    }
}

// Every one of the 94 x 94 cells: the Shift_JIS code the arithmetic gives is
// the one iconv gives for the same character, and the arithmetic inverts.
TEST(jclib, CodeArithmeticMatchesIconvOnEveryCell)
{
    qxtest::CIconvOracle euc("EUC-JP", true), sjis("SHIFT_JIS", true);
    ASSERT_TRUE(euc.IsOpen() && sjis.IsOpen());
    int nCompared = 0;
    for (int f = 0x21; f <= 0x7E; ++f)
        for (int s = 0x21; s <= 0x7E; ++s) {
            uint16_t nJis = uint16_t((f << 8) | s);
            uint16_t nSjis = jclib::JisToSjis(nJis);
            int lead = nSjis >> 8, trail = nSjis & 0xFF;
            // Lead bytes must stay out of 0xA0 to 0xDF, where Shift_JIS has its single-byte
            // katakana; otherwise a code could not be told from two single bytes.
            EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) << std::hex << nJis;
            EXPECT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << std::hex << nJis;
            EXPECT_EQ(jclib::SjisToJis(nSjis), nJis) << std::hex << nJis;
            // EUC-JP is the JIS code with the high bit set in both bytes, so 0x3021 becomes B0 A1.
            // That gives a reference character without using the arithmetic under test.
            std::optional<std::u16string> a = euc.Decode(std::string{char(f | 0x80), char(s | 0x80)});
            // A cell with no character in EUC-JP has nothing to compare, but its byte ranges and
            // round trip have already been checked above.
            if (!a)
                continue;
            std::optional<std::u16string> b = sjis.Decode(std::string{char(lead), char(trail)});
            ASSERT_TRUE(b.has_value()) << std::hex << nJis;
            EXPECT_EQ(*a, *b) << std::hex << nJis;
            ++nCompared;
        }
    // Cells are skipped when iconv knows no character for them, so a minimum is needed to keep the
    // test from passing with little or nothing compared.
    EXPECT_GE(nCompared, 6879);
}

TEST(jclib, FullWidth)
{
    struct Case { const char* szName; uint16_t nIn; uint16_t nOut; };
    // Digits and letters keep their order: '0' is 0x824F, so '9' is nine further at 0x8258. Tilde
    // and 0xA0 share 0x8150, so 0xA0 cannot be recovered from its full-width form. Codes without a
    // full-width form come back unchanged.
    const Case kCases[] = {
        {"space", ' ', 0x8140},
        {"digit 0", '0', 0x824F},
        {"digit 9", '9', 0x8258},
        {"A", 'A', 0x8260},
        {"z", 'z', 0x829A},
        {"backslash", '\\', 0x818F},
        {"tilde", '~', 0x8150},
        {"vertical bar", '|', 0x8162},
        {"at sign", '@', 0x8197},
        {"0xA0", 0xA0, 0x8150},
        {"katakana ka", 0xB6, 0x834A},
        {"voicing mark alone", 0xDE, 0x814A},
        {"semi-voicing mark", 0xDF, 0x814B},
        {"small tsu", 0xAF, 0x8362},
        {"n", 0xDD, 0x8393},
        {"control code", 0x0A, 0x0A},
        {"DEL", 0x7F, 0x7F},
        {"0x80", 0x80, 0x80},
        {"0xE0", 0xE0, 0xE0},
        {"double-byte code unchanged", 0x82A0, 0x82A0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(jclib::ToFullWidth(c.nIn), c.nOut) << c.szName;
    // Only printable ASCII is sent there and back. Katakana would fail, since ToHalfWidth leaves
    // 0x834A as it is.
    for (int b = 0x20; b <= 0x7E; ++b)
        EXPECT_EQ(jclib::ToHalfWidth(jclib::ToFullWidth(uint16_t(b))), b) << "ASCII " << b;
}

TEST(jclib, HalfWidth)
{
    struct Case { const char* szName; uint16_t nIn; uint16_t nOut; };
    // 0x8259 lies just after full-width '9' (0x8258) and before 'A' (0x8260), so it catches a
    // range check that runs too far. Codes with an impossible trail byte, such as 0x817F, must
    // also pass through unchanged.
    const Case kCases[] = {
        {"ideographic space", 0x8140, ' '},
        {"middle dot unchanged", 0x8145, 0x8145},
        {"full-width A", 0x8260, 'A'},
        {"full-width a", 0x8281, 'a'},
        {"full-width 9", 0x8258, '9'},
        {"yen sign is backslash", 0x818F, '\\'},
        {"overline is tilde", 0x8150, '~'},
        {"katakana not converted", 0x834A, 0x834A},
        {"hiragana unchanged", 0x82A0, 0x82A0},
        {"between digits and letters", 0x8259, 0x8259},
        {"trail byte 0x7F", 0x817F, 0x817F},
        {"trail byte below 0x40", 0x8120, 0x8120},
        {"no lead byte", 0x4142, 0x4142},
        {"single byte", 'A', 'A'},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(jclib::ToHalfWidth(c.nIn), c.nOut) << c.szName;
}

TEST(jclib, StrChr)
{
    struct Case { const char* szName; std::string text; uint16_t nCode; int nPos; };
    // The search moves by whole characters. In 95 5C 5C the first 0x5C is a trail byte, so the
    // match is at offset 2. In 82 82 A0 the first two bytes form one character, so the 82 A0
    // starting at offset 1 is no match. A lead byte with only the terminator after it is not
    // matched either.
    const Case kCases[] = {
        {"byte 0x5C inside 0x955C not found", "\x95\x5C", 0x5C, -1},
        {"byte 0x5C after 0x955C", "\x95\x5C\\", 0x5C, 2},
        {"double-byte code", "ab\x82\xA0", 0x82A0, 2},
        {"double-byte code straddling two characters not found", "\x82\x82\xA0", 0x82A0, -1},
        {"lead byte before the terminator", "a\x82", 0x82, -1},
        {"single byte never matches a lead byte", "\x82\xA0", 0x82, -1},
        {"empty string", "", 'a', -1},
        {"terminator is not found", "abc", 0, -1},
    };
    for (const Case& c : kCases) {
        std::vector<char> b = Buffer(c.text);
        const char* p = jclib::StrChr(static_cast<const char*>(b.data()), c.nCode);
        EXPECT_EQ(p == nullptr ? -1 : int(p - b.data()), c.nPos) << c.szName;
    }
    EXPECT_EQ(jclib::StrChr(static_cast<const char*>(nullptr), 'a'), nullptr);
}

TEST(jclib, StrTok)
{
    struct Case { const char* szName; std::string text; const char* szDelim; std::vector<std::string> tokens; };
    // Runs of delimiters give no empty tokens, so "a||b" has two. Text and delimiters are both
    // read by whole characters: 82 81 40 is the character 82 81 followed by 0x40, so the delimiter
    // 81 40 does not occur in it. A lead byte just before the terminator ends the text when a
    // token would start there, but stays in a token already begun.
    const Case kCases[] = {
        {"bars and line ends", "a||b", "|\r\n", {"a", "b"}},
        {"leading and trailing delimiters", "|a|b\r\n", "|\r\n", {"a", "b"}},
        {"only delimiters", "||\r\n", "|\r\n", {}},
        {"empty text", "", "|", {}},
        {"no delimiter", "abc", "|", {"abc"}},
        {"double-byte delimiter", "a\x81\x40" "b", "\x81\x40", {"a", "b"}},
        {"single-byte delimiter inside a character", "\x95\x5C" "a\\b", "\\", {"\x95\x5C" "a", "b"}},
        {"double-byte delimiter not matched across characters", "\x82\x81\x40", "\x81\x40", {"\x82\x81\x40"}},
        {"lead byte before the terminator ends the text", "a|\x82", "|", {"a"}},
        {"lead byte before the terminator stays in the token", "a|b\x82", "|", {"a", "b\x82"}},
    };
    for (const Case& c : kCases) {
        // A new object for each case keeps the saved position of one text from reaching the next.
        jclib jc;
        EXPECT_EQ(Tokens(jc, c.text, c.szDelim), c.tokens) << c.szName;
    }
}

TEST(jclib, StrTokStateBelongsToTheObject)
{
    std::vector<char> a = Buffer("a1|a2|a3"), b = Buffer("b1|b2");
    jclib ja, jb;
    EXPECT_STREQ(ja.StrTok(a.data(), "|"), "a1");
    EXPECT_STREQ(jb.StrTok(b.data(), "|"), "b1");
    // The calls alternate on purpose: with one shared position, this call would continue in the
    // text of jb and return "b2".
    EXPECT_STREQ(ja.StrTok(nullptr, "|"), "a2");
    EXPECT_STREQ(jb.StrTok(nullptr, "|"), "b2");
    EXPECT_EQ(jb.StrTok(nullptr, "|"), nullptr);
    EXPECT_STREQ(ja.StrTok(nullptr, "|"), "a3");
    EXPECT_EQ(ja.StrTok(nullptr, "|"), nullptr);
    EXPECT_EQ(ja.StrTok(nullptr, "|"), nullptr) << "stays done";

    jclib jc;
    EXPECT_EQ(jc.StrTok(nullptr, "|"), nullptr) << "nothing given before";
    std::vector<char> c = Buffer("x|y");
    // The refused call must leave the text as it was, since the next call starts over on the same
    // buffer and still expects "x".
    EXPECT_EQ(jc.StrTok(c.data(), nullptr), nullptr) << "no delimiters";
    EXPECT_STREQ(jc.StrTok(c.data(), "|"), "x");
    // The token is ended in place: "x|y" becomes x, 0, y.
    EXPECT_EQ(c[1], 0) << "delimiter overwritten";

    std::vector<char> d = Buffer("p\x81\x40q");
    EXPECT_STREQ(jc.StrTok(d.data(), "\x81\x40"), "p");
    EXPECT_EQ(d[1], 0);
    EXPECT_EQ(d[2], 0) << "both bytes of a double-byte delimiter overwritten";
    // The search resumes behind both delimiter bytes, at d[3]. Resuming after the first would make
    // the second byte, 0x40, part of the token unless it had been cleared.
    EXPECT_STREQ(jc.StrTok(nullptr, "\x81\x40"), "q");
}
