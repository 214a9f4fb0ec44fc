// Tests of the page builder's output: Shift_JIS runs converted character by
// character through the units already known must give exactly what the code
// page 932 converter gives for the whole run, whatever the bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/CHtmlWriter.h"
#include "text/Cp932.h"

namespace {

std::u16string Whole(const std::string& run)
{
    std::vector<char16_t> out(run.size() + 1, 0);
    const size_t n = Cp932ToUtf16(out.data(), out.size(), run.data(), run.size());
    return std::u16string(out.data(), n);
}

std::u16string ByWriter(CHtmlWriter& w, const std::string& run)
{
    std::vector<char16_t> out(run.size() + 16, 0);
    w.Begin(out.data(), out.size());
    EXPECT_EQ(w.AppendSjis(run.data(), run.size()), 1);
    return std::u16string(out.data(), w.Count());
}

}  // namespace

TEST(CHtmlWriter, SjisRunsAsTheConverterGivesThem)
{
    struct Case
    {
        const char* szName;
        std::string run;
    };
    const Case kCases[] = {
        {"ASCII and a backslash", "a\\b~"},
        {"kana and kanji", "\x82\xA0\x82\xA2\x93\x8C\x8B\x9E"},
        {"half-width katakana", "\xB1\xB2\xDF"},
        {"lead byte at the end", "\x82\xA0\x82"},
        {"lead byte before a lead byte", "\x85\x82\xA0"},
        {"unassigned code", "\x85\x40" "a"},
        {"bytes no character starts with", "\x80\xA0\xFD\xFE\xFF" "b"},
        {"extension rows", "\x87\x40\xED\x40\xFA\x40"},
        {"NUL inside", std::string("a\0b", 3)},
    };
    CHtmlWriter w;
    for (int pass = 0; pass < 2; ++pass)   // units unknown, then known
        for (const Case& c : kCases)
            EXPECT_EQ(ByWriter(w, c.run), Whole(c.run)) << c.szName << ", pass " << pass;
}

// Every double-byte code after every single byte, in one writer, so that
// each is met both unknown and known.
TEST(CHtmlWriter, EveryCodeAsTheConverterGivesIt)
{
    CHtmlWriter w;
    for (int pass = 0; pass < 2; ++pass)
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            std::string run;
            for (int trail = 0x00; trail <= 0xFF; ++trail) {
                run += 'x';
                run += char(lead);
                run += char(trail == 0 ? 1 : trail);
            }
            ASSERT_EQ(ByWriter(w, run), Whole(run)) << "lead " << lead << ", pass " << pass;
        }
}
