// CFtsQueryTest.cpp -- searches through index files written by CFtsWriter
// from n-gram tables made in the test: bigram intersection, odd queries,
// one-character queries (also of LIKE wildcards), entry starts, the limit
// of 256 bigrams, hit limits, and damaged or missing files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "fts/CFtsNgramTable.h"
#include "fts/CFtsQuery.h"
#include "fts/CFtsWriter.h"
#include "fts/FtsLayout.h"
#include "fts/FtsProgress.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// Positions of a text of single-byte characters laid out 2 bytes apart,
// every adjacent pair a bigram (the last character gets none).
void AddText(CFtsNgramTable& table, const std::string& text, uint32_t nFirst)
{
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty text. The text
    // "abc" at 10 adds ab at 10 and bc at 12.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        table.Add(CFtsNgramTable::MakeKey(uint8_t(text[i]), uint8_t(text[i + 1])), nFirst + uint32_t(2 * i));
}

bool WriteIndex(const fs::path& folder, const CFtsNgramTable& table, const std::vector<uint32_t>& titles)
{
    CFtsWriter w;
    FTS_PROGRESS progress;
    if (w.Create(folder, 0) != 0)
        return false;
    for (uint32_t t : titles)
        w.AddTitle(t);
    // The && keeps Commit from running after a failed write. Returning without a commit leaves it
    // to the writer's destructor to discard the files.
    return w.WriteNgrams(table, progress) == 0 && w.Commit() == 0;
}

// Each hit becomes one number, page * 2048 + offset, which can be compared with the positions
// given to AddText. The query is taken by value because Search lowers it in place.
std::vector<uint32_t> Positions(CFtsQuery& q, std::u16string query, int nMax = 1000000)
{
    std::vector<uint32_t> out;
    const int n = q.Search(query, nMax);
    for (int i = 0; i < n; ++i)
        out.push_back(q.GetHits()[i].text.page * 2048 + uint32_t(q.GetHits()[i].text.offs));
    return out;
}

void Exec(const fs::path& db, const char* szSql)
{
    sqlite3* p = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &p), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(p, szSql, nullptr, nullptr, nullptr), SQLITE_OK) << szSql;
    sqlite3_close(p);
}

}  // namespace

TEST(CFtsQuery, Searches)
{
    qxtest::CTempDir dir;
    CFtsNgramTable table;
    AddText(table, "abcdabce", 10);          // positions 10, 12, ... 24
    AddText(table, "xabcdy", 4000);          // across a page: 4000..4010
    AddText(table, "%a_b", 6000);
    ASSERT_TRUE(WriteIndex(dir.Path(), table, {8, 3990}));
    CFtsQuery q;
    ASSERT_EQ(q.Open((dir.Path() / "fts.db").u16string()), 0);
    struct Case
    {
        const char* szName;
        std::u16string query;
        int nMax;
        std::vector<uint32_t> expect;
    };
    // For abcd, cd must stand four bytes after ab: 10 has it at 14, but 18 is followed by ce at
    // 22. The query dab is da at 16 and the overlapping ab at 18. For c, the n-gram cd (14, 4006)
    // sorts before ce (22), so 22 comes last. The _ finds only _b, as a plain character and not as
    // a wildcard.
    const Case kCases[] = {
        {"one bigram", u"ab", 100, {10, 18, 4002}},
        {"two bigrams side by side", u"abcd", 100, {10, 4002}},
        {"odd length: the last bigram overlaps", u"abc", 100, {10, 18, 4002}},
        {"odd length needs the overlap in place", u"dab", 100, {16}},
        {"upper case is lowered", u"ABCD", 100, {10, 4002}},
        {"missing bigram", u"abz", 100, {}},
        {"hit limit", u"ab", 2, {10, 18}},
        {"no hits allowed", u"ab", 0, {}},
        {"one character: every n-gram it begins, in n-gram order", u"c", 100, {14, 4006, 22}},
        {"one character: %", u"%", 100, {6000}},
        {"one character: _", u"_", 100, {6004}},
        {"empty query", u"", 100, {}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Positions(q, c.query, c.nMax), c.expect) << c.szName;
    // Entry starts: the last before the match, or the match itself.
    std::u16string query = u"ab";
    ASSERT_EQ(q.Search(query, 100), 3);
    EXPECT_EQ(query, u"ab");
    const FTS_HIT* h = q.GetHits();
    // The match at 10 gets the last start not after it, 8. The match at 4002 is offset 1954 of
    // page 1, and its start 3990 is offset 1942 of the same page.
    EXPECT_EQ(h[0].head.page * 2048 + uint32_t(h[0].head.offs), 8u);
    EXPECT_EQ(h[2].head.page, 1u);
    EXPECT_EQ(h[2].head.offs, 3990 - 2048);
    EXPECT_EQ(h[2].text.page, 1u);
    EXPECT_EQ(h[2].text.offs, 4002 - 2048);
    std::u16string upper = u"XAB";
    q.Search(upper, 10);
    EXPECT_EQ(upper, u"xab") << "the query is lowered in place";
    std::u16string before = u"%a";
    // The match at 6000 lies on page 2 and the last entry start, 3990, on page 1, so the start has
    // to be found across a page border.
    ASSERT_EQ(q.Search(before, 10), 1);
    EXPECT_EQ(q.GetHits()[0].head.page * 2048 + uint32_t(q.GetHits()[0].head.offs), 3990u);
}

TEST(CFtsQuery, AtMost256Bigrams)
{
    qxtest::CTempDir dir;
    CFtsNgramTable table;
    // This gives 1199 bigrams at positions 0, 2, ... 2396. A query of 512 characters fits at 1200
    // - 511 = 689 places, and each of them must be a hit.
    AddText(table, std::string(1200, 'a'), 0);
    ASSERT_TRUE(WriteIndex(dir.Path(), table, {}));
    CFtsQuery q;
    ASSERT_EQ(q.Open((dir.Path() / "fts.db").u16string()), 0);
    EXPECT_EQ(Positions(q, std::u16string(512, u'a')).size(), 1200u - 511u) << "256 bigrams";
    // 511 characters make 255 pairs and one overlapping bigram for the odd last character, so 256
    // again, while 513 characters need 257.
    EXPECT_EQ(Positions(q, std::u16string(511, u'a')).size(), 1200u - 510u) << "256 bigrams, odd";
    EXPECT_TRUE(Positions(q, std::u16string(513, u'a')).empty()) << "257 bigrams find nothing";
    EXPECT_TRUE(Positions(q, std::u16string(5000, u'a')).empty());
}

TEST(CFtsQuery, DamagedAndMissingFiles)
{
    struct Case
    {
        const char* szName;
        const char* szSql;            // run on fts.db after writing
        size_t nTruncateDat;          // 0: keep fts.dat whole
        std::vector<uint32_t> abExpect;
        bool bOpens = true;           // false: a data file shorter than the index is refused
    };
    const Case kCases[] = {
        {"whole", nullptr, 0, {0, 8}},
        {"offset past the file", "update ngram_tbl set offs=100000 where ngram='ab';", 0, {}},
        {"offset just before the end", "update ngram_tbl set offs=(select max(offs) from ngram_tbl)+1 "
                                       "where ngram='ab';", 0, {}},
        {"negative offset", "update ngram_tbl set offs=-4 where ngram='ab';", 0, {}},
        {"offset in the header", "update ngram_tbl set offs=0 where ngram='ab';", 0, {}},
        {"offset as text", "update ngram_tbl set offs='x' where ngram='ab';", 0, {}},
        {"two rows for one bigram", "insert into ngram_tbl(ngram,offs) select ngram,offs from ngram_tbl "
                                    "where ngram='ab';", 0, {0, 8}},
        {"fts.dat cut inside the list", nullptr, 15, {}, false},
        {"fts.dat cut to its header", nullptr, 8, {}, false},
        {"fts.dat cut inside the header", nullptr, 3, {}, false},
        {"no title table", "drop table title_tbl;", 0, {}},
        {"no n-gram table", "drop table ngram_tbl;", 0, {}},
    };
    for (const Case& c : kCases) {
        qxtest::CTempDir dir;
        CFtsNgramTable table;
        AddText(table, "abcdab", 0);
        ASSERT_TRUE(WriteIndex(dir.Path(), table, {}));
        if (c.szSql)
            Exec(dir.Path() / "fts.db", c.szSql);
        if (c.nTruncateDat)
            fs::resize_file(dir.Path() / "fts.dat", c.nTruncateDat);
        CFtsQuery q;
        ASSERT_EQ(q.Open((dir.Path() / "fts.db").u16string()), c.bOpens ? 0 : -1) << c.szName;
        EXPECT_EQ(Positions(q, u"ab"), c.abExpect) << c.szName;
        Positions(q, u"a");
        Positions(q, u"abcd");
    }
    // A count word larger than the file.
    {
        qxtest::CTempDir dir;
        CFtsNgramTable table;
        AddText(table, "abcdab", 0);
        ASSERT_TRUE(WriteIndex(dir.Path(), table, {}));
        std::vector<uint8_t> dat = qxtest::ReadFileBytes(dir.Path() / "fts.dat");
        ASSERT_GT(dat.size(), 12u);
        dat[8] = dat[9] = dat[10] = dat[11] = 0xFF;   // the first list: "ab"
        ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "fts.dat", dat));
        CFtsQuery q;
        ASSERT_EQ(q.Open((dir.Path() / "fts.db").u16string()), 0);
        EXPECT_TRUE(Positions(q, u"ab").empty()) << "count past the file";
        EXPECT_EQ(Positions(q, u"bc"), std::vector<uint32_t>{2});
    }
    // Missing files: nothing opens and nothing is created.
    {
        qxtest::CTempDir dir;
        CFtsQuery q;
        EXPECT_EQ(q.Open((dir.Path() / "fts.db").u16string()), -1);
        EXPECT_EQ(q.IsOpen(), 0);
        EXPECT_TRUE(fs::is_empty(dir.Path()));
        CFtsNgramTable table;
        AddText(table, "ab", 0);
        ASSERT_TRUE(WriteIndex(dir.Path(), table, {}));
        fs::remove(dir.Path() / "fts.dat");
        EXPECT_EQ(q.Open((dir.Path() / "fts.db").u16string()), -1) << "no fts.dat";
        std::u16string s = u"ab";
        EXPECT_EQ(q.Search(s, 10), 0);
    }
}

// The files of a folder but the writers' lock file, which stays.
std::vector<std::string> FilesBut(const fs::path& folder, const std::string& kept)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != kept)
            names.push_back(e.path().filename().string());
    return names;
}

TEST(CFtsQuery, WriterLeavesNothingOnDiscard)
{
    qxtest::CTempDir dir;
    {
        CFtsWriter w;
        ASSERT_EQ(w.Create(dir.Path(), 0), 0);
        w.AddTitle(4);
    }
    EXPECT_EQ(FilesBut(dir.Path(), FtsLayout::kLockName), std::vector<std::string>{});
    CFtsWriter w;
    EXPECT_EQ(w.Create(dir.Path() / "missing", 0), -1);
    EXPECT_EQ(FilesBut(dir.Path(), FtsLayout::kLockName), std::vector<std::string>{});
}

// One build of a folder at a time: a second writer is told, writes nothing,
// and the first one's index is whole; after it, the folder is free again.
TEST(CFtsQuery, SecondWriterOfAFolderIsRefused)
{
    qxtest::CTempDir dir;
    CFtsNgramTable table;
    AddText(table, "abcdab", 0);
    CFtsWriter first;
    ASSERT_EQ(first.Create(dir.Path(), 0), 0);
    {
        CFtsWriter second;
        EXPECT_EQ(second.Create(dir.Path(), 0), -2);
    }
    FTS_PROGRESS progress;
    ASSERT_EQ(first.WriteNgrams(table, progress), 0);
    ASSERT_EQ(first.Commit(), 0);
    CFtsQuery q;
    ASSERT_EQ(q.Open((dir.Path() / "fts.db").u16string()), 0);
    EXPECT_EQ(Positions(q, u"ab"), (std::vector<uint32_t>{0, 8}));
    CFtsWriter again;
    EXPECT_EQ(again.Create(dir.Path(), 0), 0);
}

TEST(CFtsNgramTable, KeysSortAsTheirBytes)
{
    CFtsNgramTable t;
    // A second code of 0 makes the key of a single character. The keys are added out of order
    // below, so SortedKeys must put a before ab, and 82A0 alone after the keys that begin with a.
    const uint64_t a = CFtsNgramTable::MakeKey('a', 0);
    const uint64_t ab = CFtsNgramTable::MakeKey('a', 'b');
    const uint64_t aKana = CFtsNgramTable::MakeKey('a', 0x82A0);
    const uint64_t kana = CFtsNgramTable::MakeKey(0x82A0, 0);
    const uint64_t kanaA = CFtsNgramTable::MakeKey(0x82A0, 'a');
    for (uint64_t k : {kanaA, ab, kana, aKana, a})
        t.Add(k, 1);
    EXPECT_EQ(t.SortedKeys(), (std::vector<uint64_t>{a, ab, aKana, kana, kanaA}));
    // The code 'a' gives one byte and 0x82A0 two, high byte first; a second code of 0 gives none.
    EXPECT_EQ(CFtsNgramTable::KeyBytes(aKana), std::string("a\x82\xA0"));
    EXPECT_EQ(CFtsNgramTable::KeyBytes(kana), std::string("\x82\xA0"));
}
