// JCodeTest.cpp -- Shift_JIS, JIS X 0208 and UTF conversions: the tables
// against glibc iconv, the conversions on hand-made and damaged input, and
// real UTF-8 files from the fixtures. Inputs are copied into buffers of
// exactly their length, so any read past the given length is an overflow
// that the sanitizer build reports.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "text/IconvOracle.h"
#include "text/JCode.h"
#include "text/jclib.h"

namespace {

// Decodes the first n bytes of the input, or all of it when n is negative. n may not exceed the
// input length, since the source buffer is no longer than that.
std::u16string Mbs(const std::string& in, int n = -1)
{
    std::vector<char> src(in.begin(), in.end());
    if (n < 0)
        n = int(src.size());
    // No byte gives more than one unit, so n units and a terminator are the most that can be
    // written.
    std::vector<char16_t> out(size_t(n) + 1, u'#');
    int nOut = _mbstowcs(out.data(), src.data(), n);
    EXPECT_EQ(out[size_t(nOut)], 0) << "output not terminated";
    return std::u16string(out.data(), size_t(nOut));
}

// The counterpart of Mbs: here n counts UTF-16 units, and each may take two bytes, which is why
// the buffer is twice as long.
std::string Wcs(const std::u16string& in, int n = -1)
{
    std::vector<char16_t> src(in.begin(), in.end());
    if (n < 0)
        n = int(src.size());
    std::vector<char> out(2 * size_t(n) + 1, '#');
    int nOut = _wcstombs(out.data(), src.data(), n);
    EXPECT_EQ(out[size_t(nOut)], 0) << "output not terminated";
    return std::string(out.data(), size_t(nOut));
}

// Gives the Shift_JIS bytes of a JIS code, lead byte first. JIS 0x3021, for example, becomes
// 0x889F and so the bytes 88 9F.
std::string SjisOfJis(int nJis)
{
    uint16_t s = jclib::JisToSjis(uint16_t(nJis));
    return std::string{char(s >> 8), char(s & 0xFF)};
}

// Tells whether a JIS code has a character: JisToUnicode returns 2, the bytes used, on success.
// For an unmapped code *pOut is set to 0, because the converter leaves its output alone when it
// fails.
bool Mapped(int nJis, char16_t* pOut = nullptr)
{
    const uint8_t b[2] = {uint8_t(nJis >> 8), uint8_t(nJis)};
    char16_t u = 0;
    bool bOk = JisToUnicode(&u, b, 2) == 2;
    if (pOut)
        *pOut = u;
    return bOk;
}

// The cells where published JIS X 0208 mappings disagree, with the choice
// this engine makes.
struct Choice { int nJis; char16_t u; };
// Several tests lean on this list. A change to an entry also touches the set of cells that differ
// from code page 932 and the list of units that must have no JIS code. The wave dash at 0x2141,
// for example, is U+301C here but U+FF5E in code page 932.
const Choice kChoices[] = {
    {0x2121, 0x3000}, {0x2131, 0xFFE3}, {0x213D, 0x2015}, {0x2140, 0xFF3C},
    {0x2141, 0x301C}, {0x2142, 0x2016}, {0x2144, 0x2026}, {0x215D, 0x2212},
    {0x216F, 0xFFE5}, {0x2171, 0x00A2}, {0x2172, 0x00A3}, {0x224C, 0x00AC},
};

bool IsChoiceCell(int nJis)
{
    for (const Choice& c : kChoices)
        if (c.nJis == nJis)
            return true;
    return false;
}

}  // namespace

TEST(JCodeTables, JisHoldsExactlyTheJisX0208Characters)
{
    // All 94 by 94 cells are tried and sorted by row into non-kanji, kanji and cells that should
    // be empty.
    int nNonKanji = 0, nKanji = 0, nOther = 0;
    for (int f = 0x21; f <= 0x7E; ++f)
        for (int s = 0x21; s <= 0x7E; ++s) {
            if (!Mapped((f << 8) | s))
                continue;
            // Rows count from 1 and the first byte from 0x21, so 0x30 is row 16, where the kanji
            // begin.
            int nRow = f - 0x20;
            if (nRow <= 8)
                ++nNonKanji;
            else if (nRow >= 16 && nRow <= 84)
                ++nKanji;
            else
                ++nOther;
        }
    // The two totals add up to 6879, the number the later tests in this file expect.
    EXPECT_EQ(nNonKanji, 524);
    EXPECT_EQ(nKanji, 6355);
    EXPECT_EQ(nOther, 0) << "rows 9-15 and 85-94 must be empty";
}

TEST(JCodeTables, EveryMappedCellRoundTrips)
{
    // Going to Unicode and back must reach the same cell. If two cells shared a character, at
    // least one of them would come back wrong.
    for (int f = 0x21; f <= 0x7E; ++f)
        for (int s = 0x21; s <= 0x7E; ++s) {
            char16_t u;
            if (!Mapped((f << 8) | s, &u))
                continue;
            uint8_t back[2] = {0, 0};
            // Stops here on failure, since the bytes compared next would still be zero.
            ASSERT_EQ(UnicodeToJis(back, u, 2), 2) << std::hex << "JIS " << ((f << 8) | s);
            EXPECT_EQ((back[0] << 8) | back[1], (f << 8) | s) << std::hex << "U+" << int(u);
        }
}

TEST(JCodeTables, NoUnicodeMapsUnlessItIsTheImageOfACell)
{
    int nMapped = 0;
    // This runs the other way, from each 16-bit unit, surrogates included, so it also finds units
    // that map to a cell whose own character is a different one.
    for (int u = 0; u <= 0xFFFF; ++u) {
        uint8_t jis[2];
        if (UnicodeToJis(jis, char16_t(u), 2) != 2)
            continue;
        ++nMapped;
        char16_t back = 0;
        EXPECT_EQ(JisToUnicode(&back, jis, 2), 2) << std::hex << "U+" << u;
        EXPECT_EQ(int(back), u) << std::hex << "U+" << u;
    }
    // As many units as cells, which together with the round trip above makes the mapping one to
    // one.
    EXPECT_EQ(nMapped, 6879);
}

TEST(JCodeTables, CellsWherePublishedMappingsDiffer)
{
    for (const Choice& c : kChoices) {
        char16_t u = 0;
        EXPECT_TRUE(Mapped(c.nJis, &u)) << std::hex << c.nJis;
        EXPECT_EQ(int(u), int(c.u)) << std::hex << "JIS " << c.nJis;
    }
    // These are look-alikes that other mappings use for some of the cells, and ASCII characters
    // close to them. Accepting one as a second spelling would break the one-to-one mapping. The
    // result concerns JIS codes alone: _wcstombs still writes U+00A5, as the single byte 0x5C.
    for (char16_t u : {0x005C, 0x007E, 0x00A5, 0x203E, 0xFF5E, 0xFF0D, 0xFFE0, 0xFFE1, 0xFFE2, 0x2225}) {
        uint8_t jis[2];
        EXPECT_EQ(UnicodeToJis(jis, u, 2), 0) << std::hex << "U+" << int(u) << " must have no JIS code";
    }
}

// Every JIS X 0208 cell: what _mbstowcs makes of its Shift_JIS form equals
// what iconv EUC-JP makes of its EUC form, and both drop the same cells.
TEST(JCodeIconv, MbstowcsAgreesWithEucJp)
{
    qxtest::CIconvOracle euc("EUC-JP", true);
    ASSERT_TRUE(euc.IsOpen());
    int nCompared = 0;
    for (int f = 0x21; f <= 0x7E; ++f)
        for (int s = 0x21; s <= 0x7E; ++s) {
            int nJis = (f << 8) | s;
            std::u16string ours = Mbs(SjisOfJis(nJis));
            // The EUC-JP form is the JIS code with the high bit set in both bytes, so 0x3021
            // becomes B0 A1.
            std::optional<std::u16string> ref = euc.Decode(std::string{char(f | 0x80), char(s | 0x80)});
            // An empty result means that the cell was dropped, which is right only if EUC-JP has
            // no character there either.
            if (ours.empty()) {
                EXPECT_FALSE(ref.has_value()) << std::hex << "dropped JIS " << nJis << " that EUC-JP maps";
                continue;
            }
            ++nCompared;
            ASSERT_TRUE(ref.has_value()) << std::hex << "JIS " << nJis << " unknown to EUC-JP";
            // Cells with a deliberate choice are counted but not compared, since iconv may choose
            // otherwise. Their values are checked against kChoices in a separate test.
            if (!IsChoiceCell(nJis)) {
                EXPECT_EQ(ours, *ref) << std::hex << "JIS " << nJis;
            }
        }
    EXPECT_EQ(nCompared, 6879);
}

// Every Shift_JIS double-byte code: _mbstowcs and code page 932 agree except
// at the cells whose choice differs on purpose; what _mbstowcs drops and
// code page 932 keeps is row 13, the vendor rows and the user area.
TEST(JCodeIconv, MbstowcsAgreesWithCp932OutsideTheVendorRows)
{
    qxtest::CIconvOracle cp932("CP932", true);
    ASSERT_TRUE(cp932.IsOpen());
    // Differences are gathered by JIS code instead of failing one by one, so the whole set can be
    // compared at the end, and a difference that disappears is noticed as well.
    std::set<int> differing;
    int nRow13 = 0, nAbove84 = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // These bytes stand alone in Shift_JIS and never start a pair.
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            std::string sjis{char(lead), char(trail)};
            int nJis = jclib::SjisToJis(uint16_t((lead << 8) | trail));
            // The row shows whether a dropped code may be dropped: 0x8740 is JIS 0x2D21, and 0x2D
            // - 0x20 gives row 13.
            int nRow = (nJis >> 8) - 0x20;
            std::u16string ours = Mbs(sjis);
            std::optional<std::u16string> ref = cp932.Decode(sjis);
            // Whatever _mbstowcs keeps must exist in code page 932 too, even if the character
            // differs.
            if (!ours.empty()) {
                ASSERT_TRUE(ref.has_value()) << std::hex << "SJIS " << ((lead << 8) | trail);
                if (ours != *ref)
                    differing.insert(nJis);
            } else if (ref.has_value()) {
                EXPECT_TRUE(nRow == 13 || nRow > 84) << std::hex << "dropped SJIS " << ((lead << 8) | trail)
                                                     << " (JIS row " << std::dec << nRow << ")";
                (nRow == 13 ? nRow13 : nAbove84)++;
            }
        }
    }
    // Six of the twelve entries in kChoices. At the other six, code page 932 makes the same choice
    // as this engine.
    EXPECT_EQ(differing, (std::set<int>{0x2141, 0x2142, 0x215D, 0x2171, 0x2172, 0x224C}));
    // Makes sure that the branch for dropped codes was really reached. Without this, the test
    // would also pass if nothing had been dropped.
    EXPECT_GT(nRow13, 0);
    EXPECT_GT(nAbove84, 0);
}

// Every UTF-16 unit that _wcstombs writes comes back through _mbstowcs.
TEST(JCodeTables, WcstombsRoundTripsOverTheBasicPlane)
{
    int nWritten = 0;
    // Starts at 1 because a 0 unit ends the string and gives no output in any case.
    for (int u = 1; u <= 0xFFFF; ++u) {
        std::string s = Wcs(std::u16string(1, char16_t(u)));
        if (s.empty())
            continue;
        ++nWritten;
        // The yen sign is the one exception: it is written as 0x5C, which reads back as a
        // backslash.
        char16_t expect = u == 0x00A5 ? u'\\' : char16_t(u);
        EXPECT_EQ(Mbs(s), std::u16string(1, expect)) << std::hex << "U+" << u;
    }
    // ASCII without NUL, the yen sign, 63 half-width katakana, JIS X 0208.
    EXPECT_EQ(nWritten, 127 + 1 + 63 + 6879);
}

TEST(JCode, MbstowcsCases)
{
    struct Case { const char* szName; std::string in; int n; std::u16string expect; };
    // The number is a budget in input bytes, with -1 for the whole string. With a budget of 1, the
    // bytes 82 A0 leave a lead byte without its trail, and it is dropped. In 82 0A 41 only the 82
    // goes, because a line feed can't be a trail byte, while a proper pair without a character,
    // such as 87 40, is dropped whole.
    const Case kCases[] = {
        {"empty input", "", 0, u""},
        {"zero budget", "AB", 0, u""},
        {"ASCII", "abc", -1, u"abc"},
        {"kanji", "\x88\x9F", -1, u"\u4E9C"},
        {"wave dash is U+301C", "\x81\x60", -1, u"\u301C"},
        {"half-width katakana", "\xB6\xDE", -1, u"\uFF76\uFF9E"},
        {"row 13 circled one dropped", "A\x87\x40" "B", -1, u"AB"},
        {"NEC-selected IBM row dropped", "A\xED\x40" "B", -1, u"AB"},
        {"IBM extension dropped", "A\xFA\x40" "B", -1, u"AB"},
        {"user area dropped", "A\xF0\x40\xF9\xFC" "B", -1, u"AB"},
        {"empty cell of row 2 dropped", "\x81\xAD" "A", -1, u"A"},
        {"bytes 0x80 0xA0 0xFD-0xFF dropped", "\x80\xA0\xFD\xFE\xFF" "A", -1, u"A"},
        {"stops at the terminator", std::string("AB\0CD", 5), -1, u"AB"},
        {"lead byte before the terminator", std::string("A\x82\0\x82\xA0", 5), -1, u"A"},
        {"lead byte at the end of the input", "A\x82", -1, u"A"},
        {"budget ends after a lead byte", "\x82\xA0" "B", 1, u""},
        {"budget ends inside the string", "ABCD", 2, u"AB"},
        {"line end after a stray lead byte kept", "\x82\nA", -1, u"\nA"},
        {"0x7F is no trail byte", "\x81\x7F", -1, u"\x7F"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Mbs(c.in, c.n), c.expect) << c.szName;
}

TEST(JCode, WcstombsCases)
{
    struct Case { const char* szName; std::u16string in; int n; std::string expect; };
    // The budget counts UTF-16 units here. A unit without a code vanishes and no replacement
    // character is put in its place, so the output can be shorter than the input. The two halves
    // of a surrogate pair are dropped one after the other.
    const Case kCases[] = {
        {"empty input", u"", 0, ""},
        {"ASCII", u"abc", -1, "abc"},
        {"fullwidth tilde has no code", u"a\uFF5Eb", -1, "ab"},
        {"parallel has no code", u"a\u2225b", -1, "ab"},
        {"wave dash", u"\u301C", -1, "\x81\x60"},
        {"yen sign is 0x5C", u"\u00A5", -1, "\x5C"},
        {"half-width katakana", u"\uFF76", -1, "\xB6"},
        {"overline dropped", u"\u203E", -1, ""},
        {"C1 control dropped", u"\u0080", -1, ""},
        {"surrogates dropped", u"\xD83D\xDE00" u"A", -1, "A"},
        {"hiragana and kanji", u"\u3042\u4E9C", -1, "\x82\xA0\x88\x9F"},
        {"stops at the terminator", std::u16string(u"AB\0CD", 5), -1, "AB"},
        {"budget ends inside the string", u"ABCD", 3, "ABC"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Wcs(c.in, c.n), c.expect) << c.szName;
}

TEST(JCode, SingleCharacterFailures)
{
    struct Case { const char* szName; std::vector<uint8_t> in; int nAvail; };
    // The number of bytes available is given apart from the data, so the first case has a valid
    // pair of which only one byte may be used. The edge cases follow from the row lengths: cells
    // start at 0x21, so row 8 with 32 cells ends before 0x41 and row 84 with 6 cells ends before
    // 0x27.
    const Case kCases[] = {
        {"one byte available", {0x30, 0x21}, 1},
        {"nothing available", {}, 0},
        {"row 9", {0x29, 0x21}, 2},
        {"row 15", {0x2F, 0x21}, 2},
        {"row 85", {0x75, 0x21}, 2},
        {"first byte 0x20", {0x20, 0x21}, 2},
        {"second byte 0x20", {0x30, 0x20}, 2},
        {"second byte 0x7F", {0x30, 0x7F}, 2},
        {"row 8 after its 32 cells", {0x28, 0x41}, 2},
        {"row 84 after its 6 cells", {0x74, 0x27}, 2},
        {"empty cell in row 2", {0x22, 0x2F}, 2},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> in(c.in);
        char16_t u = u'#';
        EXPECT_EQ(JisToUnicode(&u, in.data(), c.nAvail), 0) << c.szName;
        // The output has to keep its old value on failure, not just the return value be 0.
        EXPECT_EQ(u, u'#') << c.szName;
    }
    uint8_t out[2] = {0, 0};
    // A JIS code takes two bytes, so with room for one nothing is written at all, not even the
    // first half.
    EXPECT_EQ(UnicodeToJis(out, u'\u3042', 1), 0) << "room below 2";
    EXPECT_EQ(UnicodeToJis(out, u'\u3042', 2), 2);
    EXPECT_EQ((out[0] << 8) | out[1], 0x2422);
    EXPECT_EQ(UnicodeToJis(out, u'A', 2), 0) << "ASCII is no JIS X 0208 character";
}

TEST(JCode, SingleBytes)
{
    struct Case { int nByte; int nUnit; };   // nUnit -1: no mapping either way
    // The values lie on the edges of the two mapped ranges. ASCII maps to itself, and the
    // half-width katakana are shifted by a fixed distance: 0xA1 to U+FF61, 0xDF to U+FF9F.
    const Case kCases[] = {
        {0x00, 0x0000}, {0x5C, 0x005C}, {0x7E, 0x007E}, {0x7F, 0x007F}, {0x80, -1},
        {0xA0, -1}, {0xA1, 0xFF61}, {0xDF, 0xFF9F}, {0xE0, -1}, {0xFF, -1},
    };
    for (const Case& c : kCases) {
        char16_t u = 0;
        EXPECT_EQ(SingleByteToUnicode(&u, uint8_t(c.nByte)), c.nUnit < 0 ? 0 : 1) << std::hex << c.nByte;
        // Without a unit there is nothing to convert back.
        if (c.nUnit < 0)
            continue;
        EXPECT_EQ(int(u), c.nUnit) << std::hex << c.nByte;
        uint8_t b = 0;
        EXPECT_EQ(UnicodeToSingleByte(&b, char16_t(c.nUnit)), 1) << std::hex << c.nUnit;
        EXPECT_EQ(int(b), c.nByte);
    }
    uint8_t b = 0;
    // This works in one direction only, since 0x5C itself decodes to U+005C in the table above.
    EXPECT_EQ(UnicodeToSingleByte(&b, u'\u00A5'), 1);
    EXPECT_EQ(b, 0x5C);
    // Units just outside the accepted ones, on both sides of the katakana range, and a hiragana
    // that needs two bytes.
    for (char16_t u : {u'\u0080', u'\u00A6', u'\uFF60', u'\uFFA0', u'\u3042'})
        EXPECT_EQ(UnicodeToSingleByte(&b, u), 0) << std::hex << int(u);
}

TEST(JCode, JisAndShiftJisStrings)
{
    struct Case { const char* szName; std::string sjis; std::string jis; };
    const Case kCases[] = {
        {"ideographic space", "\x81\x40", "\x21\x21"},
        {"first kanji", "\x88\x9F", "\x30\x21"},
        {"last JIS X 0208 kanji", "\xEA\xA4", "\x74\x26"},
        {"two characters", "\x82\xA0\x83\x41", "\x24\x22\x25\x22"},
    };
    for (const Case& c : kCases) {
        // A character takes two bytes in both forms, so the output needs the input's length plus
        // one for the terminator.
        std::vector<char> in(c.jis.begin(), c.jis.end()), out(in.size() + 1, '#');
        JisStrToSjis(out.data(), in.data(), int(in.size()));
        // The result is read up to its first 0, so the comparison checks the terminator as well; a
        // leftover # would show as a wrong character.
        EXPECT_EQ(std::string(out.data()), c.sjis) << c.szName;
        std::vector<char> in2(c.sjis.begin(), c.sjis.end()), out2(in2.size() + 1, '#');
        SjisStrToJis(out2.data(), in2.data(), int(in2.size()));
        EXPECT_EQ(std::string(out2.data()), c.jis) << c.szName;
    }
    struct Damaged { const char* szName; std::string in; bool bFromJis; std::string expect; };
    // The flag picks the direction. For 30 21 30 the first pair becomes 88 9F and the odd byte is
    // left out. Towards JIS, single bytes pass through unchanged, as B6 does, but a lead byte
    // without its trail is dropped.
    const Damaged kDamaged[] = {
        {"odd last JIS byte not converted", "\x30\x21\x30", true, "\x88\x9F"},
        {"JIS pair cut by the terminator", std::string("\x30\x21\x30\0", 4), true, "\x88\x9F"},
        {"empty JIS input", "", true, ""},
        {"single bytes copied", "a\xB6", false, "a\xB6"},
        {"lead byte at the end", "a\x88", false, "a"},
        {"lead byte before the terminator", std::string("a\x88\0\x41", 4), false, "a"},
    };
    for (const Damaged& c : kDamaged) {
        // Nothing is appended to the input, so the converters have to respect the length even
        // where the text breaks off inside a pair.
        std::vector<char> in(c.in.begin(), c.in.end()), out(in.size() + 1, '#');
        if (c.bFromJis)
            JisStrToSjis(out.data(), in.data(), int(in.size()));
        else
            SjisStrToJis(out.data(), in.data(), int(in.size()));
        EXPECT_EQ(std::string(out.data()), c.expect) << c.szName;
    }
}

TEST(JCode, SjisCharClasses)
{
    struct Case { const char* szName; std::string ch; int nClass; };
    // Classes go by use, not by code range: the ASCII digit, the underscore and the full-width
    // letters share class 15, and the middle dot and the prolonged sound mark count with the
    // katakana. A lead byte without its trail falls into 12 like ASCII punctuation, although 88 9F
    // as a whole pair is 16.
    const Case kCases[] = {
        {"ideographic space", "\x81\x40", 5},
        {"hiragana a", "\x82\xA0", 13},
        {"hiragana n", "\x82\xF1", 13},
        {"katakana a", "\x83\x41", 14},
        {"katakana ke small", "\x83\x96", 14},
        {"prolonged sound mark", "\x81\x5B", 14},
        {"middle dot", "\x81\x45", 14},
        {"full-width digit", "\x82\x4F", 15},
        {"full-width capital", "\x82\x60", 15},
        {"full-width small z", "\x82\x9A", 15},
        {"first kanji", "\x88\x9F", 16},
        {"last kanji", "\xEA\xA4", 16},
        {"geta mark", "\x81\xAC", 16},
        {"iteration mark", "\x81\x58", 16},
        {"ideographic comma", "\x81\x41", 17},
        {"full-width full stop", "\x81\x44", 17},
        {"opening bracket", "\x81\x69", 18},
        {"closing lenticular bracket", "\x81\x7A", 18},
        {"ASCII space", " ", 6},
        {"ASCII digit", "7", 15},
        {"underscore", "_", 15},
        {"circled one", "\x87\x40", 8},
        {"full-width tilde", "\x81\x60", 8},
        {"half-width katakana", "\xB1", 12},
        {"punctuation", "!", 12},
        {"lead byte before the terminator", std::string("\x88\0", 2), 12},
    };
    for (const Case& c : kCases) {
        std::vector<char> in(c.ch.begin(), c.ch.end());
        // SjisCharClass is given no length, so the text needs a terminator to keep a lone lead
        // byte from being paired with whatever follows it.
        in.push_back(0);
        EXPECT_EQ(SjisCharClass(in.data()), c.nClass) << c.szName;
    }
}
