// EBIndexKeyTest.cpp -- query folding, normalisation by the index style
// rules, index keys with entities and reversal, and key comparison.
#include <gtest/gtest.h>

#include "reader/EBIndexKey.h"
#include "tests/reader/IndexTestBook.h"

using indextest::Sjis;
using indextest::Utf8;

namespace {

std::string Text(const EB_KEY& k)
{
    // The length comes from n and not from a terminator, so the whole key is compared, even if it
    // held a zero byte.
    return std::string(reinterpret_cast<const char*>(k.bytes), size_t(k.n));
}

std::vector<uint8_t> Bytes(const EB_KEY& k)
{
    return std::vector<uint8_t>(k.bytes, k.bytes + k.n);
}

// The key a query gives in an area of style s: folded, then normalised.
std::string Normalized(const std::string& sjis, uint32_t s)
{
    EB_KEY folded, norm;
    // The same style goes to both steps because folding already drops marks by it. The space flag
    // is 1 and EBG is 0, so blanks vanish and ASCII becomes full-width before normalising.
    FoldQuery(sjis.c_str(), s, 1, 0, folded);
    NormalizeKey(folded, s, norm);
    return Text(norm);
}

}  // namespace

TEST(EBIndexKey, StyleRules)
{
    struct Case
    {
        const char* szName;
        std::string query;
        uint32_t nStyle;
        std::string expect;
    };
    // The style is the three style bytes of an area packed into one number, the first byte
    // highest, read as 2-bit fields. The top field picks the script: 00 in 0x00FFFF turns katakana
    // into hiragana, 10 in 0xBFFFFF does the reverse, and 01 in 0x7FFFFF keeps both. The fourth
    // field rules the long vowel mark: 00 replaces it with the vowel of the kana before it, 10 in
    // 0x32FFFF removes it, 11 keeps it.
    const Case kCases[] = {
        {"katakana folds to hiragana", Sjis("カ"), 0x000000, Sjis("か")},
        {"small ka and ke of katakana", Sjis("ヵヶ"), 0x000000, Sjis("かけ")},
        {"default kana style folds voicing and small tsu", Sjis("がっこう"), 0x000000, Sjis("かつこう")},
        {"word-index style keeps kana as typed", Sjis("がっこう"), 0x415540, Sjis("がっこう")},
        {"long vowel after a-column kana", Sjis("ラーメン"), 0x00FFFF, Sjis("らあめん")},
        {"long vowel after each column", Sjis("キークーケーコー"), 0x00FFFF, Sjis("きいくうけえこお")},
        {"long vowel after n is kept", Sjis("ンー"), 0x00FFFF, Sjis("んー")},
        {"long vowel removed", Sjis("ラーメン"), 0x32FFFF, Sjis("らめん")},
        {"long vowel kept", Sjis("ラーメン"), 0x7FFFFF, Sjis("ラーメン")},
        {"hiragana to katakana", Sjis("かなむん"), 0xBFFFFF, Sjis("カナムン")},
        {"half-voiced lose their mark", Sjis("ぱぴぷぺぽ"), 0x000000, Sjis("はひふへほ")},
        {"half-voiced kept", Sjis("ぱ"), 0xFFFFFF, Sjis("ぱ")},
        {"voiced of four rows", Sjis("がざだばぢづぼ"), 0x000000, Sjis("かさたはちつほ")},
        {"contracted sounds of katakana", Sjis("ャュョヮ"), 0x7F003F, Sjis("ヤユヨワ")},
        {"small tsu and vu", Sjis("ッヴっ"), 0x7F003F, Sjis("ツうつ")},
        {"vu stays when folding katakana", Sjis("ヴ"), 0x00FFFF, Sjis("ヴ")},
        {"small vowels of both scripts", Sjis("ぁィ"), 0x7F003F, Sjis("あイ")},
        {"marks removed", Sjis("ア・イ－ウ‐エ’"), 0x000000, Sjis("あいうえ")},
        {"marks kept", Sjis("ア・イ"), 0x7FFFFF, Sjis("ア・イ")},
        {"ASCII made full-width upper case", "zoo", 0x415540, Sjis("ＺＯＯ")},
        {"full-width z folds too", Sjis("ｚｙｘ"), 0x415540, Sjis("ＺＹＸ")},
        {"ideographic space dropped", Sjis("あ　い"), 0x415540, Sjis("あい")},
        {"user-defined rows dropped", std::string("\xF0\x40\x82\xA0"), 0x415540, Sjis("あ")},
    };
    // Both sides go through Utf8 so that a failure prints readable kana instead of escaped
    // Shift_JIS bytes.
    for (const Case& c : kCases)
        EXPECT_EQ(Utf8(Normalized(c.query, c.nStyle)), Utf8(c.expect)) << c.szName;
}

TEST(EBIndexKey, FoldQuery)
{
    struct Case
    {
        const char* szName;
        std::string query;
        int bSpace;
        int bEBG;
        std::string expect;
    };
    // The style is the same for all rows, so differences come from the two flags. A kept blank
    // becomes the full-width one, and with the EBG flag the text stays single-byte: "ab-" turns
    // into "AB-" with its hyphen left in place.
    const Case kCases[] = {
        {"ASCII letters and digits", "ab1", 0, 0, Sjis("ＡＢ１")},
        {"full-width lower case a to z", Sjis("ａｚ"), 0, 0, Sjis("ＡＺ")},
        {"space kept without the space flag", "a b", 0, 0, Sjis("Ａ　Ｂ")},
        {"space dropped with the space flag", "a b", 1, 0, Sjis("ＡＢ")},
        {"EBG: ASCII upper case only", "ab-", 1, 1, "AB-"},
        {"marks dropped by the style", Sjis("ア・イ"), 0, 0, Sjis("アイ")},
    };
    for (const Case& c : kCases) {
        EB_KEY out;
        FoldQuery(c.query.c_str(), 0x415540, c.bSpace, c.bEBG, out);
        EXPECT_EQ(Utf8(Text(out)), Utf8(c.expect)) << c.szName;
    }
}

TEST(EBIndexKey, FoldQueryStopsAt255Bytes)
{
    // Each 'a' becomes a two-byte full-width letter, so 400 of them would need 800 bytes, far past
    // the limit.
    std::string longQuery(400, 'a');
    EB_KEY out;
    FoldQuery(longQuery.c_str(), 0x415540, 1, 0, out);
    EXPECT_LE(out.n, kMaxQueryBytes);
    // The limit of 255 is odd, so a cut made purely by bytes would leave half a character. The
    // longest whole result is 127 characters, or 254 bytes.
    EXPECT_EQ(out.n % 2, 0) << "a character cut in half";
}

TEST(EBIndexKey, IndexKeys)
{
    struct Case
    {
        const char* szName;
        std::string query;
        int bReverse;
        std::vector<uint8_t> expect;
    };
    // A key is a row of two-byte codes, and an entity contributes its four hex digits as one code.
    // For GB 2312 only the first byte loses its top bit: A1 A2 becomes 21 A2. With three digits
    // "&h212;" is no entity, so its six characters are stored as text in 12 bytes, the h raised to
    // H. Reversal swaps whole codes and never the bytes inside one: 24 22 24 24 becomes 24 24 24
    // 22.
    const Case kCases[] = {
        {"JIS pairs", Sjis("あい"), 0, {0x24, 0x22, 0x24, 0x24}},
        {"narrow gaiji entity", "&h2121;", 0, {0x21, 0x21}},
        {"wide gaiji entity in lower-case digits", "&zA1b2;", 0, {0xA1, 0xB2}},
        {"GB 2312 entity loses bit 15", "&gA1A2;", 0, {0x21, 0xA2}},
        {"entity between characters", Sjis("あ") + "&hA121;" + Sjis("い"), 0, {0x24, 0x22, 0xA1, 0x21, 0x24, 0x24}},
        {"not an entity: five characters", "&h212;", 0, {0x21, 0x75, 0x23, 0x48, 0x23, 0x32, 0x23, 0x31, 0x23, 0x32, 0x21, 0x28}},
        {"reversed characters", Sjis("あい"), 1, {0x24, 0x24, 0x24, 0x22}},
        {"reversed with an entity", Sjis("あ") + "&hA121;", 1, {0xA1, 0x21, 0x24, 0x22}},
    };
    for (const Case& c : kCases) {
        EB_KEY folded, norm, key;
        // The steps build on each other: folding makes the text full-width, normalising applies
        // the style rules, and MakeIndexKey turns the result into JIS codes. Entities have to
        // survive the first two steps to be recognised in the last.
        FoldQuery(c.query.c_str(), 0x415540, 1, 0, folded);
        NormalizeKey(folded, 0x415540, norm);
        MakeIndexKey(norm, c.bReverse, 0, key);
        EXPECT_EQ(Bytes(key), c.expect) << c.szName;
    }
}

TEST(EBIndexKey, Compare)
{
    struct Case
    {
        const char* szName;
        std::string q, k;
        int nMode;
        int nSign;   // -1, 0, 1
    };
    // A difference within the common length decides in each mode tested, so the modes part only
    // when one side is the beginning of the other. Exact orders the shorter query below the key,
    // prefix accepts a longer key, and route also accepts a longer query.
    const Case kCases[] = {
        {"equal, exact", "AB", "AB", kKeyExact, 0},
        {"index key longer, exact", "AB", "ABC", kKeyExact, -1},
        {"index key longer, prefix", "AB", "ABC", kKeyPrefix, 0},
        {"query longer, prefix", "ABC", "AB", kKeyPrefix, 1},
        {"query longer, route", "ABC", "AB", kKeyRoute, 0},
        {"first difference decides", "AC", "AB", kKeyPrefix, 1},
        {"first difference, below", "AA", "AB", kKeyExact, -1},
        {"high bytes compare unsigned", "\xA1", "\x21", kKeyExact, 1},
    };
    for (const Case& c : kCases) {
        // The bytes are passed as uint8_t because the order has to be unsigned: A1 is 161 and
        // sorts above 21, whereas a signed char would make it -95 and sort it below.
        int r = CompareKey(reinterpret_cast<const uint8_t*>(c.q.data()), int(c.q.size()),
                           reinterpret_cast<const uint8_t*>(c.k.data()), int(c.k.size()), c.nMode);
        // Only the sign of the result is relied on, so it is reduced to -1, 0 or 1 first; a result
        // of 5, for example, gives 1 - 0 = 1.
        EXPECT_EQ((r > 0) - (r < 0), c.nSign) << c.szName;
    }
}

TEST(EBIndexKey, QueryClasses)
{
    // The long vowel mark and the middle dot count as kana, but a single kanji makes the answer
    // false. Empty text is false too, although it has no character that breaks the rule.
    EXPECT_TRUE(IsKanaOnly(Sjis("かなカナー・").c_str()));
    EXPECT_FALSE(IsKanaOnly(Sjis("かな字").c_str()));
    EXPECT_FALSE(IsKanaOnly("kana"));
    EXPECT_FALSE(IsKanaOnly(""));
    EXPECT_TRUE(IsLettersAndBlanks("new York"));
    EXPECT_FALSE(IsLettersAndBlanks("e-mail"));
    // Blanks are allowed between letters but are not enough alone: at least one letter is needed.
    EXPECT_FALSE(IsLettersAndBlanks("  "));
}

TEST(EBIndexKey, TestStringsAreShiftJis)
{
    // The expected values of the other tests pass through the same helpers, so a wrong conversion
    // could spoil both sides alike and go unnoticed. Fixed bytes pin the helpers down
    // independently.
    EXPECT_EQ(Sjis("かＺ"), std::string("\x82\xA9\x82\x79"));
    EXPECT_EQ(Utf8(std::string("\x82\xA9")), "か");
}
