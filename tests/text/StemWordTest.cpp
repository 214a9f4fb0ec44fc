// StemWordTest.cpp -- base forms of English queries: the irregular table,
// the Porter stemmer against its published vocabulary, and the output limit.
#include "text/StemWord.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Fixtures.h"

namespace {

// Calls StemWord with a guard byte behind the buffer and checks the output contract before
// returning the text. nCapacity includes the terminating NUL.
std::string Stem(const std::string& input, size_t nCapacity = 256)
{
    std::vector<char> out(nCapacity + 1, '#');
    size_t n = StemWord(input.c_str(), out.data(), nCapacity);
    // The returned length leaves out the NUL and so stays below the capacity. With capacity 0
    // there is no room even for the NUL, and the only length allowed is 0.
    EXPECT_LT(n, nCapacity == 0 ? 1 : nCapacity) << input;
    // Here out holds nothing but the guard byte, so the check for a NUL below would look at a byte
    // StemWord must not write.
    if (nCapacity == 0)
        return std::string();
    EXPECT_EQ(out[n], '\0') << input;
    EXPECT_EQ(out[nCapacity], '#') << "wrote past the capacity for " << input;
    return std::string(out.data(), n);
}

struct StemCase
{
    const char* szName;
    std::string input;
    size_t nCapacity;
    std::string expect;
};

TEST(StemWordTest, BaseForms)
{
    const std::string sixty(60, 'a');
    // The irregular table is tried on the whole input; otherwise each run of letters is stemmed by
    // itself and other characters are copied. Output is dropped by whole stems: with capacity 8,
    // "relat" and the blank take six bytes, and the next stem no longer fits beside the NUL.
    // "understood" with capacity 5 gives nothing, not a shortened "understand". In "ab-cd" with
    // capacity 3, "ab" and the NUL fill the buffer, so the hyphen is lost.
    const StemCase kCases[] = {
        {"irregular lowercase", "went", 256, "go"},
        {"irregular uppercase", "WENT", 256, "go"},
        {"irregular mixed case", "Went", 256, "go"},
        {"irregular only for the whole input", "went home", 256, "went home"},
        {"irregular first of table", "ate", 256, "eat"},
        {"irregular last of table", "wrote", 256, "write"},
        {"irregular form kept as written", "sewd", 256, "sew"},
        {"irregular prefix is not a form", "wentx", 256, "wentx"},
        {"plural sses", "caresses", 256, "caress"},
        {"plural ies", "ponies", 256, "poni"},
        {"ing with double consonant", "running", 256, "run"},
        {"ing hop", "hopping", 256, "hop"},
        {"several steps", "generalizations", 256, "gener"},
        {"bli becomes ble", "possibly", 256, "possibl"},
        {"logi becomes log", "analogy", 256, "analog"},
        {"two letters stay", "is", 256, "is"},
        {"two letters stay as", "as", 256, "as"},
        {"plain plural", "apples", 256, "appl"},
        {"uppercase letters are lowered", "Apples", 256, "appl"},
        {"hyphen copied", "e-mail", 256, "e-mail"},
        {"words and blanks", "running dogs", 256, "run dog"},
        {"digits copied", "2apples", 256, "2appl"},
        {"long word grows the buffer", sixty, 256, sixty},
        {"empty input", "", 256, ""},
        {"stem that no longer fits is dropped", "relational database", 8, "relat "},
        {"nothing fits but the NUL", "apples", 1, ""},
        {"irregular base that does not fit", "understood", 5, ""},
        {"separator at the limit", "ab-cd", 3, "ab"},
    };
    for (const StemCase& c : kCases)
        EXPECT_EQ(Stem(c.input, c.nCapacity), c.expect) << c.szName;
}

TEST(StemWordTest, NullAndZeroCapacity)
{
    char out[4] = {'x', 'x', 'x', 'x'};
    // A null input still leaves a terminated, empty output when there is room for it.
    EXPECT_EQ(StemWord(nullptr, out, sizeof out), 0u);
    EXPECT_EQ(out[0], '\0');
    // Set again because the call above stored a NUL here; otherwise a write with capacity 0 would
    // go unnoticed.
    out[0] = 'x';
    EXPECT_EQ(StemWord("apples", out, 0), 0u);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(StemWord("apples", nullptr, 4), 0u);
}

// The stemmer alone (the irregular table applies to whole queries only) must
// give its author's published output for every word of the vocabulary.
TEST(StemWordTest, PorterPublishedVocabulary)
{
    QX_REQUIRE_FIXTURE("porter/voc.txt");
    QX_REQUIRE_FIXTURE("porter/output.txt");
    // The two files are read in step: a line of output.txt is the expected stem of the same line
    // in voc.txt.
    std::ifstream voc(qxtest::FixturePath("porter/voc.txt"));
    std::ifstream out(qxtest::FixturePath("porter/output.txt"));
    std::string word, expect;
    size_t nWords = 0, nWrong = 0;
    while (std::getline(voc, word)) {
        ASSERT_TRUE(std::getline(out, expect)) << "output.txt ends before voc.txt at " << word;
        // getline removes only the '\n'. A '\r' left from a CRLF file would reach the stemmer as
        // the last character and hide the suffix.
        if (!word.empty() && word.back() == '\r')
            word.pop_back();
        if (!expect.empty() && expect.back() == '\r')
            expect.pop_back();
        std::string stem = word;
        // PorterStem works in place and returns the new length, so the string is cut to that
        // length afterwards.
        stem.resize(PorterStem(stem.data(), stem.size()));
        // nWrong goes up only on a mismatch, because && skips the increment when the stems agree.
        // The first 20 are printed, while the total checked below counts them all.
        if (stem != expect && ++nWrong <= 20)
            ADD_FAILURE() << word << ": got " << stem << ", expected " << expect;
        ++nWords;
    }
    EXPECT_EQ(nWrong, 0u);
    // Without this count an empty or shortened voc.txt would pass, since the loop would find
    // nothing wrong.
    EXPECT_EQ(nWords, 23531u);
}

}  // namespace
