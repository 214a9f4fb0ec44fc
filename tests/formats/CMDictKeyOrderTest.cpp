// CMDictKeyOrderTest.cpp -- keys whose space, '-' or '.' sort them apart
// from where the query sorts: dictionaries written with keys in the order
// as written and in the order with those characters removed, small key
// blocks, UTF-8 and UTF-16. Every exact and prefix search must find every
// key that matches, in key order, once each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MDictTestFiles.h"
#include "formats/CMDict.h"

using qxtest::MDictBuildEntry;
using qxtest::MDictBuildOptions;

namespace {

// What a key means to a search: ASCII case folded, space, '-', '.' gone.
std::string Plain(const std::string& s)
{
    std::string out;
    // Bytes of UTF-8 sequences lie outside 'A' to 'Z', so they pass unchanged: "T-shirt" and "t
    // shirt" both become "tshirt", while a capital beyond ASCII would keep its case.
    for (char c : s)
        if (c != ' ' && c != '-' && c != '.')
            out += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    return out;
}

std::vector<std::string> Keys()
{
    // Groups that differ only in the removed characters are the heart of the list: "a b", "a-b",
    // "ab", "ab." and "-ab" all mean "ab" to a search. String literals are split after an escape
    // such as \xBC because a following 'b' or 'e' would be read as another hex digit.
    std::vector<std::string> keys = {"a b", "a-b", "ab", "... a", "a", "aa", "T-shirt", "t shirt", "ab.",
                                     "-ab", "tsh", "T.S.", "ts", "zz top", "zz-top", "zztop",
                                     // the same kinds beyond ASCII
                                     "\xC3\xBC" "ber-all", "\xC3\xBC" "ber all", "\xC3\xBC" "berall",
                                     "\xC3\xBC" "bera", "... \xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9",
                                     "\xE6\x97\xA5\xE6\x9C\xAC-\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"};
    // Many keys between where "t-shirt" sorts as written and where
    // "tshirt" sorts with the hyphen removed.
    for (char x = 'a'; x <= 'z'; ++x)
        for (char y = 'a'; y <= 'z'; y = char(y + 3)) {
            // The loops give 26 times 9 pairs, so 234 keys under "ta" and as many under "ts". With
            // few keys a block, that puts many blocks between the two places where a hyphenated
            // key could sort.
            keys.push_back(std::string("ta") + x + y);
            keys.push_back(std::string("ts") + x + y);
        }
    for (char x = 'a'; x <= 'z'; x = char(x + 2))
        keys.push_back(std::string("\xC3\xBC") + "ber" + x + "n");
    return keys;
}

// The model the reader is held to: a plain scan over every key, with no use of the sort order.
// Results come out in the order of the sorted list, so it must be the same list the dictionary was
// written from.
std::vector<std::string> Expected(const std::vector<std::string>& sorted, const std::string& q, bool bExact)
{
    const std::string p = Plain(q);
    std::vector<std::string> out;
    // Queries such as "..." and "-" have nothing left after Plain. Without this return a prefix
    // comparison of length 0 would match every key.
    if (p.empty())
        return out;
    for (const std::string& k : sorted) {
        const std::string pk = Plain(k);
        if (bExact ? pk == p : pk.compare(0, p.size(), p) == 0)
            out.push_back(k);
    }
    return out;
}

TEST(CMDictKeyOrder, EveryMatchFoundInBothOrders)
{
    const std::vector<std::string> keys = Keys();
    std::vector<std::string> queries = keys;
    for (const char* sz : {"tshirt", "T SHIRT", "t", "ts", "ta", "a", "ab", "...", "\xC3\xBC" "ber", "-",
                           "\xE6\x97\xA5\xE6\x9C\xAC", "zz", "b", "\xC3\xA9t"})
        queries.push_back(sz);
    struct Order { const char* szName; bool bStripped; };
    for (const Order& order : {Order{"as written", false}, Order{"stripped", true}}) {
        std::vector<std::string> sorted = keys;
        // The stable sort leaves keys that the comparison calls equal in the order of Keys(). The
        // file and the expected lists both come from this one vector, so such ties cannot make
        // them disagree.
        std::stable_sort(sorted.begin(), sorted.end(),
                         order.bStripped ? qxtest::MDictBuildStrippedKeyLess : qxtest::MDictBuildKeyLess);
        std::vector<MDictBuildEntry> entries;
        for (const std::string& k : sorted)
            entries.push_back({k, "record of " + k});
        for (const char* szEncoding : {"UTF-8", "UTF-16"}) {
            // Five keys mean "ab", so with three keys a block no single block can hold them all,
            // and a search has to go on past a block's end. Sixteen a block also puts unrelated
            // keys beside them.
            for (size_t nPerBlock : {3, 16}) {
                qxtest::CTempDir dir;
                MDictBuildOptions opt;
                opt.nKeysPerBlock = nPerBlock;
                opt.sEncoding = szEncoding;
                // The flag has to agree with the comparison used for the sort above, since it
                // tells the writer which of the two orders the entries are in.
                opt.bSortStripped = order.bStripped;
                CMDict d;
                ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "order.mdx", entries, opt))) << d.Error();
                for (int nPass = 0; nPass < 2; ++nPass) {   // blocks unknown, then known
                    for (const std::string& q : queries)
                        for (bool bExact : {true, false})
                            EXPECT_EQ(qxtest::SearchKeys(d, q, bExact), Expected(sorted, q, bExact))
                                << (bExact ? "exact " : "prefix ") << '"' << q << "\" " << order.szName << ", "
                                << szEncoding << ", " << nPerBlock << " keys a block, pass " << nPass;
                }
            }
        }
    }
}

TEST(CMDictKeyOrder, LimitKeepsTheFirstMatchesInKeyOrder)
{
    std::vector<std::string> sorted = Keys();
    std::stable_sort(sorted.begin(), sorted.end(), qxtest::MDictBuildKeyLess);
    std::vector<MDictBuildEntry> entries;
    for (const std::string& k : sorted)
        entries.push_back({k, k});
    qxtest::CTempDir dir;
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 4;
    CMDict d;
    ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "limit.mdx", entries, opt)));
    const std::vector<std::string> all = Expected(sorted, "t", false);
    // More than 20 matches make the limit of 5 cut something off, and keep begin() + 5 inside the
    // vector.
    ASSERT_GT(all.size(), 20u);
    std::vector<MDictHit> hits;
    int bLimit = 0;
    ASSERT_EQ(d.Search("t", false, 5, &hits, &bLimit), 5);
    EXPECT_EQ(bLimit, 1);
    EXPECT_EQ(qxtest::SearchKeys(d, "t", false, 5), std::vector<std::string>(all.begin(), all.begin() + 5));
    // A limit equal to the number of matches leaves nothing out, so the flag must drop back to 0:
    // it means that more keys match, not that the limit was reached.
    ASSERT_EQ(d.Search("t", false, int(all.size()), &hits, &bLimit), int(all.size()));
    EXPECT_EQ(bLimit, 0);
}

TEST(CMDictKeyOrder, CachesHoldBytesNotBlockCounts)
{
    const std::vector<MDictBuildEntry> entries = qxtest::MakeRandomMDictEntries(3000, 7);
    qxtest::CTempDir dir;
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 64;
    opt.nRecordBlockBytes = 4096;
    CMDict d;
    ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "cache.mdx", entries, opt)));
    EXPECT_GE(d.Stats().nCacheLimit, size_t(2) << 20);
    std::string text;
    for (const MDictBuildEntry& e : entries) {   // every block read once: all fit the default limits
        std::vector<MDictHit> hits;
        ASSERT_EQ(d.Search(e.sKey, true, 0, &hits, nullptr), 1) << e.sKey;
        ASSERT_TRUE(d.GetRecordText(hits[0].nRecord, &text));
    }
    // The counters are taken after the first round. The second round reads the same keys and
    // records, so the decompressed byte totals must not move if every block stayed in the cache.
    const MDictStats warm = d.Stats();
    for (const MDictBuildEntry& e : entries) {
        std::vector<MDictHit> hits;
        ASSERT_EQ(d.Search(e.sKey, true, 0, &hits, nullptr), 1);
        ASSERT_TRUE(d.GetRecordText(hits[0].nRecord, &text));
        EXPECT_EQ(text, e.sRecord);
    }
    EXPECT_EQ(d.Stats().nKeyBytesDecompressed, warm.nKeyBytesDecompressed);
    EXPECT_EQ(d.Stats().nRecordBytesDecompressed, warm.nRecordBytesDecompressed);
    d.SetCacheLimits(1, 1);   // one block of each kept
    // A limit of one byte is smaller than a block, yet the block last used stays. One key block
    // and one record block of at most 65536 bytes each give the bound of 131072.
    EXPECT_LE(d.Stats().nCacheBytes, 2 * 65536u);
    // Steps of 97 sample 31 entries, numbers 0 to 2910. Records must still come back right when
    // the caches hold next to nothing.
    for (size_t i = 0; i < entries.size(); i += 97) {
        std::vector<MDictHit> hits;
        ASSERT_EQ(d.Search(entries[i].sKey, true, 0, &hits, nullptr), 1);
        ASSERT_TRUE(d.GetRecordText(hits[0].nRecord, &text));
        EXPECT_EQ(text, entries[i].sRecord);
    }
}

}  // namespace
