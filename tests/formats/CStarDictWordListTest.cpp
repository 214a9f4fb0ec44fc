// CStarDictWordListTest.cpp -- the binary search of a StarDict word list
// over its pages and inside them: every query, exact and prefix,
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
    for (int i = 0; i < 90; ++i)   // several pages
        words.push_back((i % 2 ? "M" : "m") + std::to_string(i * 7 % 90));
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

    // Two rounds: lookups in a fresh list, then after all the others.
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

namespace {

// An adopted page table is checked on a sample only: an offset the sample
// does not see may point anywhere, and reads there give an empty word
// instead of leaving the bytes.
TEST(CStarDictWordListTest, AdoptedTableWithAStrayOffsetStaysInsideTheBytes)
{
    const uint32_t nCount = 200 * CStarDictWordList::kPage;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> table, keys;
    for (uint32_t i = 0; i < nCount; ++i) {
        const std::string w = "w" + std::to_string(100000 + i);
        if (i % CStarDictWordList::kPage == 0) {
            table.push_back(uint32_t(bytes.size()));
            keys.push_back(CStarDictWordList::PageKey(reinterpret_cast<const uint8_t*>(w.data()), w.size()));
        }
        bytes.insert(bytes.end(), w.begin(), w.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), 8, 0x7F);
    }
    CStarDictWordList good;
    ASSERT_EQ(good.Adopt(bytes.data(), bytes.size(), 8, table.data(), keys.data(), nCount), 1);
    EXPECT_EQ(good.Word(nCount - 1), "w" + std::to_string(100000 + nCount - 1));

    const size_t nStep = table.size() / CStarDictWordList::kAdoptSamples;
    ASSERT_GT(nStep, 2u);
    const size_t nStray = 2;   // neither a sampled page nor the one after one
    ASSERT_NE(nStray % nStep, 0u);
    ASSERT_NE((nStray - 1) % nStep, 0u);
    std::vector<uint32_t> bad = table;
    bad[nStray] = 0xFFFFFF00u;
    CStarDictWordList list;
    ASSERT_EQ(list.Adopt(bytes.data(), bytes.size(), 8, bad.data(), keys.data(), nCount), 1);
    const uint32_t nEntry = uint32_t(nStray) * CStarDictWordList::kPage;
    EXPECT_EQ(list.Word(nEntry), "");
    EXPECT_EQ(list.Word(nEntry + 5), "");   // the walk from it stays outside too
    EXPECT_NE(list.Tail(nEntry), nullptr);
    for (int k = 0; k < 40; ++k)
        EXPECT_LE(list.LowerBound("w100100", true), nCount);

    std::vector<uint32_t> other = table;
    other[nStep + 1] += 1;   // the page after a sampled one off its boundary
    CStarDictWordList refused;
    EXPECT_EQ(refused.Adopt(bytes.data(), bytes.size(), 8, other.data(), keys.data(), nCount), 0);
    EXPECT_EQ(refused.Count(), 0u);
}

// Entries inside pages, read in any order, in order and by offset, give the
// words the bytes hold.
TEST(CStarDictWordListTest, EntriesInsidePagesReadInAnyOrder)
{
    std::vector<uint8_t> bytes;
    std::vector<std::string> words;
    std::vector<uint32_t> offsets;
    for (int i = 0; i < 1000; ++i) {
        offsets.push_back(uint32_t(bytes.size()));
        words.push_back("k" + std::to_string(10000 + i) + std::string(size_t(i % 7), 'x'));
        bytes.insert(bytes.end(), words.back().begin(), words.back().end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), 8, uint8_t(i));
    }
    CStarDictWordList list;
    ASSERT_EQ(list.Build(bytes.data(), bytes.size(), 8, 5000), 1000u);
    EXPECT_EQ(list.PageCount(), (1000 + CStarDictWordList::kPage - 1) / CStarDictWordList::kPage);
    for (uint32_t i : {999u, 0u, 31u, 32u, 33u, 500u, 499u, 998u, 64u, 63u})
        EXPECT_EQ(list.Word(i), words[i]) << i;
    for (uint32_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(list.Word(i), words[i]);
        ASSERT_EQ(list.Offset(i), offsets[i]);
        ASSERT_EQ(list.Tail(i)[0], uint8_t(i));
    }
    for (uint32_t i = 1000; i-- > 0;)
        ASSERT_EQ(list.IndexOfOffset(offsets[i]), int64_t(i));
    EXPECT_EQ(list.IndexOfOffset(offsets[10] + 1), -1);
    EXPECT_EQ(list.IndexOfOffset(uint32_t(bytes.size())), -1);
}

}  // namespace
