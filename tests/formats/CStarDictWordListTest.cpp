// CStarDictWordListTest.cpp -- the binary search of a StarDict word list
// before and after it keeps its key table: every query, exact and prefix,
// gives the same lower bound and the same comparisons as a plain byte walk
// over the words (ASCII letters folded), for words that share their first
// 8 bytes, end inside them, differ only in case or hold bytes above 0x7F.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/CStarDictWordList.h"

namespace {

int Fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// The order of word against query as the list defines it.
int Reference(const std::string& word, const std::string& query, bool bExact)
{
    for (size_t k = 0; k < query.size(); ++k) {
        const int w = k < word.size() ? Fold(word[k]) : 0;
        const int d = w - Fold(query[k]);
        if (d != 0 || k >= word.size())
            return d != 0 ? d : -1;
    }
    return bExact && word.size() > query.size() ? 1 : 0;
}

int Sign(int n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

TEST(CStarDictWordListTest, KeyedSearchAgreesWithTheByteWalk)
{
    std::vector<std::string> words = {
        "a", "A", "ab", "abcdefg", "abcdefgh", "ABCDEFGH", "abcdefghi", "abcdefghij", "abcdefgz", "abd",
        "b", "ba", "Bab", "babel", "babylon", "c", "zebra", "zebras", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9s",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe5\xad\x97",
    };
    std::stable_sort(words.begin(), words.end(), [](const std::string& x, const std::string& y) {
        return Reference(x, y, true) < 0;
    });
    std::vector<uint8_t> bytes;
    for (const std::string& w : words) {
        bytes.insert(bytes.end(), w.begin(), w.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    }
    CStarDictWordList list;
    ASSERT_EQ(list.Build(bytes.data(), bytes.size(), 8, 1000), words.size());

    std::vector<std::string> queries = words;
    for (const std::string& w : words)
        for (size_t n = 1; n < w.size(); ++n)
            queries.push_back(w.substr(0, n));
    for (const char* q : {"", "aa", "abcdefgha", "ABCDEFGHIJ", "zz", "\xc3", "\xff", "0", "abcdefgh\xff"})
        queries.emplace_back(q);

    // Two rounds: the first without keys (at most kKeyedAfter lookups each
    // pass), the second with the key table built.
    for (int round = 0; round < 2; ++round) {
        for (int pass = 0; pass < (round == 0 ? 1 : 2); ++pass) {
            for (const std::string& q : queries) {
                for (bool bExact : {true, false}) {
                    SCOPED_TRACE("query '" + q + (bExact ? "' exact" : "' prefix") + " round " +
                                 std::to_string(round));
                    uint32_t nWant = 0;
                    while (nWant < words.size() && Reference(words[nWant], q, bExact) < 0)
                        ++nWant;
                    EXPECT_EQ(list.LowerBound(q, bExact), nWant);
                    for (uint32_t i = 0; i < words.size(); ++i)
                        EXPECT_EQ(Sign(list.Compare(i, q, bExact)), Sign(Reference(words[i], q, bExact)))
                            << words[i];
                }
            }
        }
    }
}

}  // namespace
