// RomajiToKanaTest.cpp -- romaji turned into kana for the search retry.
#include "search/RomajiToKana.h"

#include <gtest/gtest.h>
#include <string>

#include "text/JCode.h"

namespace {

// Turns the Shift_JIS output into UTF-16 so that it can be compared with the readable literals in
// the table.
std::u16string Kana(const char* sjis)
{
    char16_t buf[128];
    int n = _mbstowcs(buf, sjis, 127);
    return std::u16string(buf, size_t(n));
}

// nCap is the output size in bytes, terminator included. szKana is checked on failure too, where
// the output holds the kana converted so far.
struct Case
{
    const char* szName;
    const char* szRomaji;
    int nCap;
    int nResult;
    const char16_t* szKana;
};

// A kana takes two bytes: "kaki" with room for 3 keeps か and its terminator, and "kan" would need
// 5, so 4 is too few. The second N of a pair is used up, which is why "konnichiha" gives い and not
// に.
const Case kCases[] = {
    {"doubled consonant gives small tsu", "katta", 64, 1, u"かった"},
    {"NN is taken as n", "konnichiha", 64, 1, u"こんいちは"},
    {"three Ns: n then ni", "konnnichiha", 64, 1, u"こんにちは"},
    {"N before a consonant and at the end", "shinbun", 64, 1, u"しんぶん"},
    {"upper case as lower", "KURUMA", 64, 1, u"くるま"},
    {"contracted sound", "kyouto", 64, 1, u"きょうと"},
    {"N apostrophe", "kin'en", 64, 1, u"きんえん"},
    {"long vowel mark", "ra-men", 64, 1, u"らーめん"},
    {"long vowel mark after N", "pen-", 64, 1, u"ぺんー"},
    {"v row in katakana", "vaiorin", 64, 1, u"ヴァいおりん"},
    {"small kana by x", "xtuxya", 64, 1, u"っゃ"},
    {"empty input", "", 64, 1, u""},
    {"unknown pair fails", "kx", 64, 0, u""},
    {"N before Y waits for the syllable", "kony", 64, 0, u"こ"},
    {"byte above 0x7F fails", "ka\xe3\x81\x82", 64, 0, u"か"},
    {"digit is no romaji", "ka1", 64, 0, u"か"},
    {"room for one kana only", "kaki", 3, 0, u"か"},
    {"room for nothing", "ka", 1, 0, u""},
    {"final N needs room", "kan", 4, 0, u"か"},
    {"long unknown run stops", "kxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkxkx", 64, 0, u""},
};

TEST(RomajiToKanaTest, ConvertsAsTyped)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // Filled beforehand so that a call that writes nothing is noticed.
        char out[128] = "junk";
        EXPECT_EQ(RomajiToKana(c.szRomaji, out, c.nCap), c.nResult);
        EXPECT_EQ(Kana(out), c.szKana);
    }
}

// With a null input the output is still ended at its first byte, so the old text cannot be taken
// for a result.
TEST(RomajiToKanaTest, NullArgumentsFail)
{
    char out[8] = "junk";
    EXPECT_EQ(RomajiToKana(nullptr, out, 8), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(RomajiToKana("ka", nullptr, 8), 0);
    EXPECT_EQ(RomajiToKana("ka", out, 0), 0);
}

}  // namespace
