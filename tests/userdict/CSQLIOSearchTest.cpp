// CSQLIOSearchTest.cpp -- the searches of the user dictionary store: every
// mode with and without the word index, queries and values that look like
// SQL or LIKE patterns, searches by id key and row, the text scan with its
// limit, progress and stop flag, and the hit records.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "userdict/UserDictDb.h"

namespace {

using udtest::CDbFile;
using Words = std::vector<std::u16string>;

// The fields are not in Insert's order. CSearchStore passes szHead, szMeaning, an empty text,
// szKeyword and then szKana, so keep the constructor in step when a field is added here.
struct Entry
{
    const char16_t* szHead;
    const char16_t* szKeyword;
    const char16_t* szKana;
    const char16_t* szMeaning;
    // The modes to index the entry for, with the numbers Search takes: 1 word prefix, 4 end word,
    // 16 keyword. For example pineapple has 1 | 4 = 5, so a keyword search never finds it.
    int nMask;
};

// Entries every search table runs over.
const Entry kEntries[] = {
    {u"apple", u"", u"", u"a red fruit", 1 | 4 | 16},
    {u"Apricot", u"", u"あぷりこっと", u"an orange fruit", 1 | 4 | 16},
    {u"the quick-brown fox", u"", u"", u"jumps", 1 | 16},
    {u"pineapple", u"", u"", u"a tropical fruit", 1 | 4},
    {u"crossed", u"", u"", u"", 1},
    {u"Avocado", u"", u"avocado-pear", u"a green fruit", 1 | 4 | 16},
};

// A new dictionary filled with the given entries. The tests count on entry i getting id i + 1, as
// when they read fox as id 3.
class CSearchStore
{
public:
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, so
    // the steps use EXPECT. After a failure the remaining steps still run and may report errors
    // that only follow from the first.
    explicit CSearchStore(int nIndexMask, const Entry* pEntries, size_t n)
    {
        SQL_HEADER h = udtest::MakeHeader(u"search", nIndexMask);
        EXPECT_EQ(store.CreateDB(db.Path16().c_str(), &h), 0);
        EXPECT_EQ(store.Open(db.Path16().c_str()), 0);
        for (size_t i = 0; i < n; ++i) {
            const Entry& e = pEntries[i];
            EXPECT_EQ(store.Insert(e.szHead, e.szMeaning, u"", e.szKeyword, e.szKana, u"", u"", 0, e.nMask, nullptr), 0);
        }
    }
    // Declared before store on purpose: members are destroyed in reverse order, so the store goes
    // first and the file object outlives it.
    CDbFile db;
    CSQLIO store;
};

struct SearchCase
{
    const char* szName;
    const char16_t* szQuery;
    int nMode;
    // Capitals sort before small letters, 'A' being 0x41 and 'a' 0x61, so a list must be written
    // as {Apricot, apple} and not the other way round.
    Words expect;   // sorted headwords
};

// Checks both the hit list left in the store and the returned count, so a stale list from the
// previous case would show. An empty expect means that the search must find nothing.
void RunCases(CSQLIO& store, const std::vector<SearchCase>& cases)
{
    for (const SearchCase& c : cases) {
        // Starts at a value Search is not expected to give, so the check for 0 also proves that
        // Search wrote the flag.
        int bTruncated = -1;
        // A limit of 0 means no limit: the cases expect all their hits and no truncation.
        const int n = store.Search(c.szQuery, c.nMode, 0, &bTruncated);
        EXPECT_EQ(udtest::SortedHitWords(store), c.expect) << c.szName;
        EXPECT_EQ(n, int(c.expect.size())) << c.szName;
        EXPECT_EQ(bTruncated, 0) << c.szName;
    }
}

TEST(CSQLIOSearchTest, EveryModeThroughTheEntryColumns)
{
    CSearchStore s(0, kEntries, std::size(kEntries));
    // No mask in kEntries contains 32, so Insert is not asked for a cross row. This one is added
    // by hand for id 5, the fifth entry, crossed.
    ASSERT_TRUE(udtest::Exec(s.db.Path(), "insert into altindex(id,attribute,tag,keyword) values (5,32,'','crossed')"));
    // With index mask 0 the prefix and exact cases must work from the entry's own columns. The
    // keyword cases show how a headword is split: bro finds "quick-brown" because the hyphen
    // separates words as a space does. Modes 2 and -1 must give an empty result, not fall back to
    // another mode.
    RunCases(s.store, {
        {"exact", u"apple", 0, {u"apple"}},
        {"exact ignores ASCII case", u"APPLE", 0, {u"apple"}},
        {"exact is not a prefix", u"app", 0, {}},
        {"exact by kana", u"あぷりこっと", 0, {u"Apricot"}},
        {"word prefix", u"ap", 1, {u"Apricot", u"apple"}},
        {"word prefix ignores case", u"AP", 1, {u"Apricot", u"apple"}},
        {"word prefix of headword and kana", u"avo", 1, {u"Avocado"}},
        {"word prefix by kana", u"あぷ", 1, {u"Apricot"}},
        {"word whole headword", u"the quick-brown fox", 1, {u"the quick-brown fox"}},
        {"keyword part", u"bro", 16, {u"the quick-brown fox"}},
        {"keyword of a headword start", u"pine", 16, {}},
        {"keyword the is not stored", u"the", 16, {}},
        {"end word", u"ple", 4, {u"apple", u"pineapple"}},
        {"end word of kana", u"こっと", 4, {u"Apricot"}},
        {"end word ignores case", u"COT", 4, {u"Apricot"}},
        {"cross", u"cross", 32, {u"crossed"}},
        {"no such mode", u"apple", 2, {}},
        {"negative mode", u"apple", -1, {}},
        {"empty query", u"", 1, {}},
    });
}

TEST(CSQLIOSearchTest, WordIndexMaskSearchesThroughTheIndexTable)
{
    // Index mask 1 moves the prefix words from the keyword column to altindex. The same entries
    // are used as in the test above, so the hits must not depend on where the words are kept.
    CSearchStore s(1, kEntries, std::size(kEntries));
    // With flag 1 the keyword column stays empty and the index row holds
    // the word.
    EXPECT_EQ(udtest::Column(s.db.Path(), "select keyword from book where id=1"), Words{u""});
    EXPECT_EQ(udtest::Column(s.db.Path(), "select keyword from altindex where id=1 and attribute=1"), Words{u"apple"});
    // End words are stored backwards, which turns an end search into a prefix search: ple reversed
    // is elp, and elppa begins with it.
    EXPECT_EQ(udtest::Column(s.db.Path(), "select keyword from altindex where id=1 and attribute=4"), Words{u"elppa"});
    // The headword is split at spaces and at the hyphen, and "the" is left out, so three rows
    // remain of four words.
    EXPECT_EQ(udtest::Column(s.db.Path(), "select keyword from altindex where id=3 and attribute=16 order by keyword"),
              (Words{u"brown", u"fox", u"quick"}));
    RunCases(s.store, {
        {"exact", u"Apple", 0, {u"apple"}},
        {"exact by kana row", u"あぷりこっと", 0, {u"Apricot"}},
        {"word prefix", u"app", 1, {u"apple"}},
        {"word prefix of several", u"a", 1, {u"Apricot", u"Avocado", u"apple"}},
        // Avocado has two matching rows (headword and kana): one hit.
        {"word prefix of headword and kana", u"avo", 1, {u"Avocado"}},
        {"word prefix by kana", u"あぷ", 1, {u"Apricot"}},
        {"end word", u"ple", 4, {u"apple", u"pineapple"}},
    });
    // Update with an empty keyword stores the headword in the keyword column
    // even with flag 1.
    ASSERT_EQ(s.store.Update(1, u"apple", u"a red fruit", u"", u"", u"", u"", u"", 0, 1), 0);
    EXPECT_EQ(udtest::Column(s.db.Path(), "select keyword from book where id=1"), Words{u"apple"});
}

TEST(CSQLIOSearchTest, LongWordsKeepTheirEndsForEndWordSearch)
{
    // 300 + 4 = 304 units, more than the 255 a hit's headword can hold. The first 255 units are
    // all x, so a word cut at that length before it was indexed by its end could never match tail.
    const std::u16string longWord = std::u16string(300, u'x') + u"tail";
    const Entry entries[] = {{longWord.c_str(), u"", u"", u"", 1 | 4}};
    CSearchStore s(0, entries, 1);
    EXPECT_EQ(s.store.Search(u"tail", 4, 0, nullptr), 1);
    // One unit more than the tail, to show that the units before it are kept in their right order
    // as well.
    EXPECT_EQ(s.store.Search((u"x" + std::u16string(u"tail")).c_str(), 4, 0, nullptr), 1);
    // The headword of the hit is cut to 255 units.
    EXPECT_EQ(udtest::HitWords(s.store), Words{std::u16string(255, u'x')});
}

TEST(CSQLIOSearchTest, QueriesAndValuesAreNeverSql)
{
    // Some entries are there to be found by mistake. If % were a wildcard, the prefix 100% would
    // also match "1000 yen", and if _ were one, a_ would also match axb.
    const Entry entries[] = {
        {u"O'Brien", u"", u"", u"an Irish name", 1 | 16},
        {u"100%", u"", u"", u"all of it", 1},
        {u"1000 yen", u"", u"", u"money", 1},
        {u"a_b", u"", u"", u"underscore", 1},
        {u"axb", u"", u"", u"x in the middle", 1},
        {u"a\\b", u"", u"", u"back slash", 1},
        {u"x;y", u"", u"", u"semicolon", 1},
        {u"Robert'); DROP TABLE book;--", u"", u"", u"'); DELETE FROM book; --", 1},
        {u"\"double\"", u"", u"", u"quoted \"text\"", 1},
    };
    CSearchStore s(0, entries, std::size(entries));
    // A condition that was taken as SQL would return many or all of the nine entries, so the
    // expected empty lists are the real test for the always-true queries.
    RunCases(s.store, {
        {"exact with a quote", u"O'Brien", 0, {u"O'Brien"}},
        {"prefix with a quote", u"O'", 1, {u"O'Brien"}},
        {"keyword with a quote", u"O'B", 16, {u"O'Brien"}},
        {"percent is a character", u"100%", 1, {u"100%"}},
        {"percent alone", u"%", 1, {}},
        {"underscore is a character", u"a_", 1, {u"a_b"}},
        {"underscore alone", u"_", 1, {}},
        {"back slash is a character", u"a\\", 1, {u"a\\b"}},
        {"semicolon", u"x;y", 0, {u"x;y"}},
        {"statement in the query", u"Robert'); DROP TABLE book;--", 0, {u"Robert'); DROP TABLE book;--"}},
        {"always-true condition", u"' OR '1'='1", 0, {}},
        {"always-true prefix", u"' OR 1=1 --", 1, {}},
        {"double quotes", u"\"double\"", 0, {u"\"double\""}},
    });
    // The only % in the data is in the headword "100%", so the text scan must cover headwords and
    // must take the sign literally.
    EXPECT_EQ(s.store.SearchText(u"%", 0, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(udtest::HitWords(s.store), Words{u"100%"});
    EXPECT_EQ(s.store.SearchText(u"_", 0, nullptr, nullptr, nullptr, nullptr), 1);
    // This text stands only in the meaning of the eighth entry, so the scan must cover meanings
    // too.
    EXPECT_EQ(s.store.SearchText(u"DELETE FROM", 0, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(s.store.SearchById(u"' OR 1=1 --"), 0);
    // Row 1 exists, so reading just the leading digit would give a hit. The whole text between the
    // parentheses has to be a number.
    EXPECT_EQ(s.store.SearchById(u"row(1 OR 1=1)"), 0);
    // Every entry and table is still there, the values as written.
    EXPECT_EQ(udtest::Scalar(s.db.Path(), "select count(*) from book"), int64_t(std::size(entries)));
    EXPECT_EQ(udtest::Column(s.db.Path(), "select meaning from book where id=8"), Words{u"'); DELETE FROM book; --"});
}

TEST(CSQLIOSearchTest, ByIdKeyAndByRow)
{
    CDbFile db;
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    const std::u16string longKey(40, u'k');
    for (int i = 1; i <= 45; ++i) {
        // The last digit of i and then a letter for its tens make each headword different: 42
        // gives w2e.
        const std::u16string head = u"w" + std::u16string(1, char16_t(u'0' + i % 10)) + char16_t(u'a' + i / 10);
        // Rows 10 and 20 share one key, because keys need not be unique, and row 30 gets the
        // 40-unit key.
        const char16_t* szKey = i == 10 || i == 20 ? u"A-001" : i == 30 ? longKey.c_str() : u"";
        ASSERT_EQ(store.Insert(head.c_str(), u"", u"", u"", u"", szKey, u"", 0, 1, nullptr), 0);
    }
    EXPECT_EQ(store.SearchById(u"row(42)"), 1);
    EXPECT_EQ(udtest::HitRows(store), std::vector<int>{42});
    EXPECT_EQ(store.SearchById(u"A-001"), 2);
    EXPECT_EQ(udtest::HitRows(store), (std::vector<int>{10, 20}));
    // Keys are compared on their first 32 units.
    EXPECT_EQ(store.SearchById(std::u16string(32, u'k').c_str()), 0);
    // Row 30 was inserted with 40 units, so neither the 32-unit key above nor this one of 44
    // units, which merely begins with the inserted text, finds it.
    EXPECT_EQ(store.SearchById((longKey + u"more").c_str()), 0);
    // Row 42 exists, so "row(42" shows that a missing parenthesis is not forgiven. A null key must
    // count as no hit and not crash.
    const struct { const char* szName; const char16_t* szKey; } kNothing[] = {
        {"no number", u"row(abc)"}, {"empty number", u"row()"}, {"no parenthesis", u"row(42"},
        {"no such row", u"row(999)"}, {"empty key", u""}, {"null key", nullptr},
        {"sign", u"row(-1)"},
    };
    for (const auto& c : kNothing)
        EXPECT_EQ(store.SearchById(c.szKey), 0) << c.szName;
}

TEST(CSQLIOSearchTest, HitRecordsAndPool)
{
    CSearchStore s(0, kEntries, std::size(kEntries));
    ASSERT_EQ(s.store.Search(u"ap", 1, 0, nullptr), 2);
    const SQL_HIT* pHits = nullptr;
    int nCount = 0;
    ASSERT_EQ(s.store.GetHits(&pHits, &nCount), 0);
    ASSERT_EQ(nCount, 2);
    // The pool holds the headwords one after another in UTF-16. Offsets and lengths count bytes:
    // apple takes 5 * 2 = 10 bytes plus 2 for its zero unit, Apricot 14 + 2, so the pool size is
    // 12 + 16 = 28.
    const uint8_t* pPool = s.store.GetHitPool();
    uint32_t nOffset = 0;
    for (int i = 0; i < nCount; ++i) {
        EXPECT_EQ(pHits[i].bookno, uint32_t(s.store.GetHeader()->bookno));
        EXPECT_EQ(pHits[i].poolOffset, nOffset);
        EXPECT_EQ(pHits[i].poolOffset % 2, 0u);
        char16_t end;
        // The pool is a byte pointer, so the unit is copied out and not read through a cast
        // pointer.
        std::memcpy(&end, pPool + pHits[i].poolOffset + pHits[i].length, 2);
        EXPECT_EQ(end, 0);   // each headword ends in a zero unit
        nOffset += pHits[i].length + 2;
    }
    EXPECT_EQ(s.store.GetHitPoolSize(), int(nOffset));
    // A search without hits empties the list.
    EXPECT_EQ(s.store.Search(u"zzz", 1, 0, nullptr), 0);
    // No hits is reported as -1, yet the count is still written, so a caller that ignores the
    // result sees 0.
    EXPECT_EQ(s.store.GetHits(&pHits, &nCount), -1);
    EXPECT_EQ(nCount, 0);
    EXPECT_EQ(s.store.GetHitPool(), nullptr);
}

TEST(CSQLIOSearchTest, MaxHitStopsAndReportsTruncated)
{
    CSearchStore s(0, kEntries, std::size(kEntries));
    int bTruncated = 0;
    // Two entries match ap. A limit of 1 cuts the list and sets the flag, while a limit of 5 is
    // not reached and must clear it again.
    EXPECT_EQ(s.store.Search(u"ap", 1, 1, &bTruncated), 1);
    EXPECT_EQ(bTruncated, 1);
    EXPECT_EQ(s.store.Search(u"ap", 1, 5, &bTruncated), 2);
    EXPECT_EQ(bTruncated, 0);
    // Four meanings contain "fruit", so a limit of 2 leaves some out.
    EXPECT_EQ(s.store.SearchText(u"fruit", 2, &bTruncated, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(bTruncated, 1);
}

// What OnProgress reaches through its void pointer: counters for the test to read, and the flag it
// raises to stop the scan.
struct ProgressLog
{
    std::atomic<uint16_t>* pStop = nullptr;
    int nCalls = 0;
    int nLastHits = 0;
    // The hit count at which the callback stops the scan. Hit counts are not negative, so -1 means
    // never.
    int nStopAt = 0;
};

// Called from inside SearchText on the caller's data pointer. Raising the flag here tests a stop
// that comes in the middle of a scan.
void OnProgress(void* p, int nHits, int nTotal, int nDone)
{
    ProgressLog& log = *static_cast<ProgressLog*>(p);
    ++log.nCalls;
    log.nLastHits = nHits;
    // The text scan gives no total and no done count, only the hits so far.
    EXPECT_EQ(nTotal, 0);
    EXPECT_EQ(nDone, 0);
    if (nHits == log.nStopAt)
        log.pStop->store(1);
}

TEST(CSQLIOSearchTest, TextScanReportsProgressAndStops)
{
    CDbFile db;
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    // One transaction around the 3000 inserts. Without it SQLite would commit each statement by
    // itself, which is far slower.
    ASSERT_EQ(store.Begin(), 0);
    for (int i = 0; i < 3000; ++i) {
        const std::u16string head = u"entry" + std::u16string(1, char16_t(0x4E00 + i));
        // i % 100 == 0 holds for 0, 100 up to 2900, so 30 entries contain the needle.
        ASSERT_EQ(store.Insert(head.c_str(), i % 100 == 0 ? u"a needle here" : u"hay", u"", u"", u"", u"", u"", 0, 1,
                               nullptr), 0);
    }
    ASSERT_EQ(store.Commit(), 0);

    std::atomic<uint16_t> stop{0};
    ProgressLog log;
    log.pStop = &stop;
    log.nStopAt = -1;
    int bTruncated = -1;
    // The query is in capitals and the stored text is not, so the text scan ignores ASCII case as
    // well.
    EXPECT_EQ(store.SearchText(u"NEEDLE", 0, &bTruncated, &stop, OnProgress, &log), 30);
    EXPECT_EQ(bTruncated, 0);
    // One call for each hit: 30 calls for 30 hits, although 3000 entries are scanned.
    EXPECT_EQ(log.nCalls, 30);
    EXPECT_EQ(log.nLastHits, 30);

    log = ProgressLog();
    // The assignment above reset the pointer to null, and the callback stores through it at the
    // third hit, so it must be set again.
    log.pStop = &stop;
    log.nStopAt = 3;
    EXPECT_EQ(store.SearchText(u"needle", 0, &bTruncated, &stop, OnProgress, &log), 3);
    EXPECT_EQ(bTruncated, 1);

    // A flag set before the scan stops it even where nothing matches.
    EXPECT_EQ(store.SearchText(u"nothing like this", 0, &bTruncated, &stop, nullptr, nullptr), 0);
    EXPECT_EQ(bTruncated, 1);
    // The callback's 1 is still in the flag, because SearchText does not clear it. The caller has
    // to do so before the next scan.
    stop.store(0);
    EXPECT_EQ(store.SearchText(u"nothing like this", 0, &bTruncated, &stop, nullptr, nullptr), 0);
    EXPECT_EQ(bTruncated, 0);
    // The store still works after an interrupted scan.
    EXPECT_EQ(store.Insert(u"after", u"", u"", u"", u"", u"", u"", 0, 1, nullptr), 0);
    EXPECT_EQ(store.Search(u"after", 0, 0, nullptr), 1);
}

}  // namespace
