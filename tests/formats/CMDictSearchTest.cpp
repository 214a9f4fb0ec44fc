// CMDictSearchTest.cpp -- key lookup, records and encodings on dictionaries
// written by the test builder: matching that skips space, '-' and '.',
// matches that are not next to each other in key order, keys at block
// boundaries, records at block ends, versions, compressions, encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MDictTestFiles.h"
#include "formats/CMDict.h"

using qxtest::MDictBuildEntry;
using qxtest::MDictBuildOptions;

namespace {

// Each record is derived from its key, so "ab" gets "<b>ab</b> record" and no two different keys
// share a text.
std::vector<MDictBuildEntry> Entries(const std::vector<std::string>& keys)
{
    std::vector<MDictBuildEntry> out;
    for (const std::string& k : keys)
        out.push_back({k, "<b>" + k + "</b> record"});
    return out;
}

// Keys that match "ab" (or "abc") only once space, '-' and '.' are skipped
// sort apart from "ab": "a b" < "a-b" < "a.b" < "ab" < "ab c" < "ab-".
const std::vector<std::string> kSkipKeys = {
    "a", "a b", "a-b", "a.b", "aa", "ab", "ab c", "ab-", "aba", "abc", "Abd", "ac",
    "ice cube", "icea", "icecream", "iced", "zebra"};

// The expected keys are compared as a vector, so their order and number count as well as their
// spelling.
struct FindCase
{
    const char* szName;
    const char* szQuery;
    bool bExact;
    std::vector<std::string> expect;
};

TEST(CMDictSearch, MatchingSkipsSpaceHyphenAndDot)
{
    // Exact compares what is left after skipping, in key and query alike: "ab-" leaves "ab" and
    // matches the query "ab", while "ab c" leaves "abc" and belongs to that query instead.
    const FindCase kCases[] = {
        {"exact: key spellings with skipped characters", "ab", true, {"a b", "a-b", "a.b", "ab", "ab-"}},
        {"exact: query with a space", "a b", true, {"a b", "a-b", "a.b", "ab", "ab-"}},
        {"exact: query in upper case", "AB", true, {"a b", "a-b", "a.b", "ab", "ab-"}},
        {"exact: hyphenated query finds the solid key", "Ice-cream", true, {"icecream"}},
        {"exact: spaced key", "abc", true, {"ab c", "abc"}},
        {"exact: key in another case", "abd", true, {"Abd"}},
        {"exact: absent key between others", "abb", true, {}},
        {"exact: after the last key", "zzz", true, {}},
        {"exact: before the first key", "0", true, {}},
        {"prefix: every key starting ab", "ab", false, {"a b", "a-b", "a.b", "ab", "ab c", "ab-", "aba", "abc", "Abd"}},
        {"prefix: ice", "ice", false, {"ice cube", "icea", "icecream", "iced"}},
        {"prefix: the last key", "zeb", false, {"zebra"}},
        {"prefix: only skipped characters", " -.", false, {}},
        {"prefix: empty query", "", false, {}},
    };
    // The block size moves the borders through the matches. With 4 keys a block, the five exact
    // matches for "ab" lie in the first two blocks with "aa" and "ab c" among them; with 100, all
    // 17 keys share one block.
    for (size_t nPerBlock : {4, 5, 8, 100}) {
        for (uint32_t nComp : {0u, 2u}) {
            qxtest::CTempDir dir;
            MDictBuildOptions opt;
            opt.nKeysPerBlock = nPerBlock;
            opt.nCompression = nComp;
            CMDict d;
            ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "skip.mdx", Entries(kSkipKeys), opt)));
            // One open reader serves all the cases in turn, so a result must not depend on the
            // search before it.
            for (const FindCase& c : kCases)
                EXPECT_EQ(qxtest::SearchKeys(d, c.szQuery, c.bExact), c.expect)
                    << c.szName << " (" << nPerBlock << " keys a block, compression " << nComp << ")";
        }
    }
}

// A French-English word list: keys starting "-" sort before the letters,
// so "-able" matches a prefix search for "ab" and "-al" after it does not.
std::vector<std::string> FrenchKeys(size_t* pnAb)
{
    // Of these five keys only "-able" matches "ab". The other four sort between it and the main
    // run, so a search that stops at the first key that does not match would return one hit.
    std::vector<std::string> keys = {"-able", "-al", "a", "a capella", "aa"};
    size_t nAb = 0;
    // The second letter moves in steps of 5 through a, f, k, p, u and z, giving 6 keys for each
    // first letter. Eighteen letters give 108 keys, and "absaer" and "absfer" bring the count to
    // 110, where both loops stop. The step past 'z' is 127, which still fits a signed char.
    for (char x = 'a'; x <= 'z' && nAb < 110; ++x)
        for (char y = 'a'; y <= 'z' && nAb < 110; y = char(y + 5), ++nAb)
            keys.push_back(std::string("ab") + x + y + "er");
    // These sort after the run and end it. "accent" is the only key in the whole list that matches
    // "acc".
    for (const char* sz : {"acacia", "accent", "bateau", "zoo"})
        keys.push_back(sz);
    *pnAb = nAb;
    return keys;
}

TEST(CMDictSearch, PrefixRunPassesOverKeysThatDoNotMatch)
{
    size_t nAb = 0;
    const std::vector<std::string> keys = FrenchKeys(&nAb);
    ASSERT_EQ(nAb, 110u);
    // The list has 119 keys, so even at 64 keys a block the run crosses a block border.
    for (size_t nPerBlock : {8, 16, 64}) {
        qxtest::CTempDir dir;
        MDictBuildOptions opt;
        opt.nKeysPerBlock = nPerBlock;
        CMDict d;
        ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "fr.mdx", Entries(keys), opt)));
        const std::vector<std::string> found = qxtest::SearchKeys(d, "ab", false);
        // The extra one is "-able". The assertion also guards the next two lines, as front() and
        // found[1] need at least two elements.
        ASSERT_EQ(found.size(), nAb + 1) << nPerBlock << " keys a block";
        EXPECT_EQ(found.front(), "-able");
        // The second hit is the first key of the main run, which shows that the four keys between
        // were passed over and not returned.
        EXPECT_EQ(found[1], "abaaer");
        EXPECT_EQ(qxtest::SearchKeys(d, "acc", false), std::vector<std::string>{"accent"});
    }
}

TEST(CMDictSearch, LimitCutsTheRunAndSaysSo)
{
    size_t nAb = 0;
    qxtest::CTempDir dir;
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 16;
    CMDict d;
    // FrenchKeys sets nAb inside this call, so the count is ready for the limits below.
    ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "fr.mdx", Entries(FrenchKeys(&nAb)), opt)));
    std::vector<MDictHit> hits;
    int bLimit = 0;
    // 111 keys match, so a limit of 50 leaves some out and the flag is set.
    EXPECT_EQ(d.Search("ab", false, 50, &hits, &bLimit), 50);
    EXPECT_EQ(bLimit, 1);
    // The limit equals the number of matches here and the flag stays 0. It tells that matches were
    // left out, not that the limit was reached.
    EXPECT_EQ(d.Search("ab", false, int(nAb) + 1, &hits, &bLimit), int(nAb) + 1);
    EXPECT_EQ(bLimit, 0);
}

TEST(CMDictSearch, KeyBlockWhoseLastKeyIsTheQuery)
{
    // Two keys a block: "ab" ends block 1, "abc" ends block 2.
    const std::vector<std::string> keys = {"aa", "ab", "abb", "abc", "abd", "b"};
    qxtest::CTempDir dir;
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 2;
    CMDict d;
    ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "last.mdx", Entries(keys), opt)));
    // The blocks are "aa ab", "abb abc" and "abd b". A query equal to a block's last key must be
    // looked for in that block and not in the next. The prefix search for "ab" starts at the end
    // of the first block and runs through the second into the third.
    const FindCase kCases[] = {
        {"exact: last key of the first block", "ab", true, {"ab"}},
        {"exact: last key of the second block", "abc", true, {"abc"}},
        {"exact: first key of a block", "abb", true, {"abb"}},
        {"prefix: run starts at a block end", "ab", false, {"ab", "abb", "abc", "abd"}},
        {"prefix: last key of the last block", "b", false, {"b"}},
    };
    for (const FindCase& c : kCases)
        EXPECT_EQ(qxtest::SearchKeys(d, c.szQuery, c.bExact), c.expect) << c.szName;
}

TEST(CMDictSearch, RecordsAtBlockEndsReadWhole)
{
    std::vector<MDictBuildEntry> entries;
    // The texts are 5 to 21 bytes long, each one letter repeated, and neighbours differ in both
    // length and letter. A read that is one byte off therefore shows in the comparison. Numbers
    // from 1000 keep the keys equally long, so text order is number order.
    for (int i = 0; i < 60; ++i)
        entries.push_back({"key" + std::to_string(1000 + i), std::string(size_t(5 + i % 17), char('a' + i % 26))});
    // The setting of 1 is below the shortest record, and 1000 is above the 744 bytes of all the
    // texts together. The two between put block ends at varying places in the list.
    for (size_t nBlockBytes : {1, 16, 50, 1000}) {
        qxtest::CTempDir dir;
        MDictBuildOptions opt;
        opt.nRecordBlockBytes = nBlockBytes;
        opt.nKeysPerBlock = 7;
        CMDict d;
        ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "rec.mdx", entries, opt)));
        for (const MDictBuildEntry& e : entries) {
            std::vector<MDictHit> hits;
            // One exact hit is required before hits[0] is used. Its nRecord is what GetRecordText
            // needs to find the text.
            ASSERT_EQ(d.Search(e.sKey, true, 0, &hits, nullptr), 1) << e.sKey;
            std::string text;
            ASSERT_TRUE(d.GetRecordText(hits[0].nRecord, &text));
            EXPECT_EQ(text, e.sRecord) << e.sKey << " with record blocks of " << nBlockBytes;
        }
    }
}

struct FormCase
{
    const char* szName;
    double dVersion;
    uint32_t nCompression;
    const char* szEncoding;
    bool bScramble;
};

TEST(CMDictSearch, VersionsCompressionsEncodingsAndScrambling)
{
    // The rows are a selection, not every combination. Compression is 0 for stored, 1 for LZO and
    // 2 for zlib, and scrambling is set only in rows of version 2.0.
    const FormCase kForms[] = {
        {"2.0 stored UTF-8", 2.0, 0, "UTF-8", false},
        {"2.0 LZO UTF-8", 2.0, 1, "UTF-8", false},
        {"2.0 zlib UTF-8 scrambled", 2.0, 2, "UTF-8", true},
        {"2.0 zlib UTF-16", 2.0, 2, "UTF-16", false},
        {"2.0 LZO UTF-16 scrambled", 2.0, 1, "UTF-16", true},
        {"1.2 zlib UTF-8", 1.2, 2, "UTF-8", false},
        {"1.2 stored UTF-16", 1.2, 0, "UTF-16", false},
    };
    // Keys and texts go in and come back as UTF-8 whatever encoding the file uses, so the checks
    // below can compare bytes. The non-ASCII ones would show a wrong conversion.
    const std::vector<MDictBuildEntry> entries = {
        {"Apfel", "apple"}, {"Straße", "street \xE2\x80\x94 road"}, {"Ärger", "anger"},
        {"zebra", "Zebra"}, {"ice-cream", "Eis"}, {"mot", "\xE5\xAD\x97"}};
    for (const FormCase& f : kForms) {
        qxtest::CTempDir dir;
        MDictBuildOptions opt;
        opt.dVersion = f.dVersion;
        opt.nCompression = f.nCompression;
        opt.sEncoding = f.szEncoding;
        opt.bScramble = f.bScramble;
        // Six entries at two a block make three key blocks, so each form is also read across block
        // borders.
        opt.nKeysPerBlock = 2;
        CMDict d;
        ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "form.mdx", entries, opt))) << f.szName << ": " << d.Error();
        for (const MDictBuildEntry& e : entries) {
            std::vector<MDictHit> hits;
            ASSERT_EQ(d.Search(e.sKey, true, 0, &hits, nullptr), 1) << f.szName << " " << e.sKey;
            std::string key, text;
            EXPECT_TRUE(d.GetKeyText(hits[0].nKeyPos, &key));
            EXPECT_TRUE(d.GetRecordText(hits[0].nRecord, &text));
            EXPECT_EQ(key, e.sKey) << f.szName;
            EXPECT_EQ(text, e.sRecord) << f.szName;
        }
        // The hyphen has to be skipped in the stored key in each form, UTF-16 included.
        EXPECT_EQ(qxtest::SearchKeys(d, "icecream", true), std::vector<std::string>{"ice-cream"}) << f.szName;
    }
}

TEST(CMDictSearch, ChineseEncodings)
{
    // GBK: 中文 = D6 D0 CE C4; BIG5: 中文 = A4 A4 A4 E5.
    struct Case { const char* szEncoding; std::string sKey; };
    // These bytes are already in the file's encoding, unlike the UTF-8 keys of the other tests.
    const Case kCases[] = {{"GBK", "\xD6\xD0\xCE\xC4"}, {"BIG5", "\xA4\xA4\xA4\xE5"}};
    for (const Case& c : kCases) {
        qxtest::CTempDir dir;
        MDictBuildOptions opt;
        opt.sEncoding = c.szEncoding;
        // The entries are given in the order they are to be stored: "Apple" starts with 0x41,
        // below the 0xD6 and 0xA4 that start the Chinese keys.
        opt.bSort = false;
        const std::vector<MDictBuildEntry> entries = {{"Apple", "pomme"}, {c.sKey, c.sKey + " text"}};
        CMDict d;
        ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "zh.mdx", entries, opt))) << c.szEncoding;
        std::vector<MDictHit> hits;
        // The query is the same word in UTF-8, so it can be found only if query and key are
        // brought to one encoding. Key and text come back in UTF-8 as well.
        ASSERT_EQ(d.Search("\xE4\xB8\xAD\xE6\x96\x87", true, 0, &hits, nullptr), 1) << c.szEncoding;
        std::string key, text;
        d.GetKeyText(hits[0].nKeyPos, &key);
        d.GetRecordText(hits[0].nRecord, &text);
        EXPECT_EQ(key, "\xE4\xB8\xAD\xE6\x96\x87") << c.szEncoding;
        EXPECT_EQ(text, "\xE4\xB8\xAD\xE6\x96\x87 text") << c.szEncoding;
        // An ASCII key must still be found without regard to case in a double-byte dictionary.
        EXPECT_EQ(qxtest::SearchKeys(d, "apple", true), std::vector<std::string>{"Apple"}) << c.szEncoding;
    }
}

TEST(CMDictSearch, HitsCarryTheirInstanceAndReadBackAfterOtherSearches)
{
    qxtest::CTempDir dir;
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 3;
    CMDict a, b;
    ASSERT_TRUE(a.Open(qxtest::WriteMDict(dir, "a.mdx", Entries(kSkipKeys), opt)));
    ASSERT_TRUE(b.Open(qxtest::WriteMDict(dir, "b.mdx", Entries(kSkipKeys), opt)));
    // Both files hold the same entries, so the instance tells readers apart, not contents.
    EXPECT_NE(a.Instance(), b.Instance());
    std::vector<MDictHit> hits, other;
    ASSERT_EQ(a.Search("ice", false, 0, &hits, nullptr), 4);
    // This moves the reader to another part of the file. The earlier hits must still lead to their
    // own keys.
    a.Search("zebra", true, 0, &other, nullptr);
    for (const MDictHit& h : hits) {
        EXPECT_EQ(h.nInstance, a.Instance());
        uint32_t w[6];
        // A hit is packed into six 32-bit words and rebuilt. The key is then read through the
        // rebuilt hit, so a position lost on the way would show.
        MDictHitToWords(h, w);
        const MDictHit back = MDictHitFromWords(w);
        std::string key;
        ASSERT_TRUE(a.GetKeyText(back.nKeyPos, &key));
        EXPECT_EQ(key.substr(0, 3), "ice");
    }
}

}  // namespace

namespace {

struct Progress
{
    int nCalls = 0;
    int nLastDone = 0;
    int nTotal = 0;
};

// The pointer is the one passed to FullTextSearch beside the callback, and it must point to a
// Progress because the cast is unchecked. The first number is ignored.
void OnProgress(void* p, int, int nTotal, int nDone)
{
    auto* pr = static_cast<Progress*>(p);
    ++pr->nCalls;
    pr->nLastDone = nDone;
    pr->nTotal = nTotal;
}

TEST(CMDictSearch, FullTextSearchOfRecords)
{
    // "Letter in capitals" is here to be missed: unlike key search, the full-text search tells
    // upper from lower case.
    const std::vector<MDictBuildEntry> entries = {
        {"alpha", "first letter"}, {"beta", "second"}, {"gamma", "ends with letter"}, {"delta", "Letter in capitals"},
        {"omega", "letter"}};
    qxtest::CTempDir dir;
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 2;
    opt.nRecordBlockBytes = 20;
    CMDict d;
    ASSERT_TRUE(d.Open(qxtest::WriteMDict(dir, "ft.mdx", entries, opt)));
    std::vector<MDictHit> hits;
    int bLimit = 0;
    Progress pr;
    EXPECT_EQ(d.FullTextSearch("letter", 0, &bLimit, nullptr, OnProgress, &pr, &hits), 3);
    EXPECT_EQ(bLimit, 0);
    // The callback runs once for each of the five entries, whether or not it matches.
    EXPECT_EQ(pr.nCalls, 5);
    EXPECT_EQ(pr.nTotal, 5);
    std::vector<std::string> keys;
    for (const MDictHit& h : hits) {
        std::string k;
        d.GetKeyText(h.nKeyPos, &k);
        keys.push_back(k);
    }
    // The hits come in key order, which puts "delta" before "gamma" although the list above has
    // them the other way round.
    EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "gamma", "omega"}));
    // Three records match, so a limit of 2 cuts the run and sets the flag.
    EXPECT_EQ(d.FullTextSearch("letter", 2, &bLimit, nullptr, nullptr, nullptr, &hits), 2);
    EXPECT_EQ(bLimit, 1);
    // The stop flag is set before the search begins, yet one hit comes back. It takes effect after
    // a match, not before the first entry, and the result is marked as cut.
    std::atomic<uint16_t> stop{1};
    EXPECT_EQ(d.FullTextSearch("letter", 0, &bLimit, &stop, nullptr, nullptr, &hits), 1);
    EXPECT_EQ(bLimit, 1);
    // An empty search text finds nothing; it does not match every record.
    EXPECT_EQ(d.FullTextSearch("", 0, &bLimit, nullptr, nullptr, nullptr, &hits), 0);
}

}  // namespace

#include "formats/CMDictHeader.h"
#include "formats/MDictKeyCompare.h"

namespace {

// The block before the one a query falls in is read only when one of its
// keys could match with spaces, '-' or '.' skipped.
TEST(CMDictSearch, BlockBeforeIsReadOnlyWhenItMayMatch)
{
    struct Case { const char* szName; const char* szFirst; const char* szLast; const char* szQuery; bool bMay; };
    // A row is true when a matching key could lie between first and last. For "cb", the key "c b"
    // fits between "ba" and "cab". It cannot fit between "caa" and "cab", where every key starts
    // "ca". For "ca", the key ".ca" fits after "-x". For "c#", the key "c #" fits before "c!", as
    // space sorts lowest.
    const Case kCases[] = {
        {"block ends before the query's letter", "ba", "bz", "ca", false},
        {"block starts with a hyphen", "-x", "bz", "ca", true},
        {"last key shares the first letter", "ba", "cab", "cb", true},
        {"first and last key share the same part", "caa", "cab", "cb", false},
        {"last key ends in a space run", "ba", "c zz", "cb", true},
        {"a space before a low character", "ba", "c!", "c#", true},
        {"one-letter query after the block", "ba", "bz", "c", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(MDictBlockMayMatch(kMDictEncUtf8, c.szFirst, c.szLast, c.szQuery), c.bMay) << c.szName;
}

}  // namespace
