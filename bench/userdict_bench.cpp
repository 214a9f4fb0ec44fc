// userdict_bench.cpp -- the user dictionary store's speed:
//  1. exact lookups per second in a store of N entries (default 100,000),
//     through the entry columns (index mask 0) and through the index table
//     (index mask 1); target 50,000 lookups/s; and word (prefix) searches;
//  2. bulk inserts of DSL-index-like rows (entry plus index rows of
//     attributes 1 and 4, a further headword on every fourth card) through
//     InsertMany and through Insert/InsertIndex inside Begin/Commit, against
//     the floor: the same rows through raw prepared statements in one
//     transaction, measured in the same run; target 0.7x the floor.
// Usage: userdict_bench [entries, default 100000]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "userdict/CSQLIO.h"
#include "userdict/UserDictText.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the clock at the call itself, so whatever stands between taking t0 and this call is
// counted; work that isn't to be measured has to come before t0 or after the call.
double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A pronounceable distinct word for i.
std::u16string Word(uint32_t i)
{
    // The inner size 3 is two letters plus the terminating null.
    static const char16_t kSyllables[][3] = {u"ka", u"ri", u"mo", u"te", u"su", u"na", u"lo", u"pe",
                                             u"gu", u"zi", u"ba", u"do", u"fe", u"hi", u"ju", u"wa"};
    std::u16string w;
    // Writes i in base 16, lowest digit first, one syllable a digit: 7919 is 1-14-14-15 from the
    // top, so it gives "wajujuri". The test at the end lets 0 yield "ka" rather than an empty
    // word, and since no other number ends in "ka", two numbers can't share a word.
    do {
        w += kSyllables[i % 16];
        i /= 16;
    } while (i);
    return w;
}

// One generated dictionary card. The timed code binds or passes pointers straight into these
// strings, so the vector of cards must outlive each run and stay unchanged during it.
struct Card
{
    std::u16string headword;
    std::u16string meaning;
    std::u16string extra;          // a further headword, or empty
    std::u16string reversed;       // for the floor only
    std::u16string extraReversed;  // for the floor only
};

std::vector<Card> MakeCards(uint32_t n)
{
    std::vector<Card> cards(n);
    uint32_t nOffset = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Card& c = cards[i];
        // Scatters the headwords so that they don't arrive in numeric order. Multiplying by the
        // prime 7919 modulo 4n gives distinct numbers as long as n is no multiple of 7919 and the
        // product fits 32 bits. With n = 100000 the largest product is about 792 million; i = 51
        // gives 403869 % 400000 = 3869, "hiriwa".
        c.headword = Word(i * 7919u % (n * 4u));
        const uint32_t nLen = 40 + i % 200;
        // Offsets run on from card to card: "[0:40]", "[40:41]", "[81:42]". The text is plain
        // ASCII, so assign can widen it char by char.
        const std::string m = "[" + std::to_string(nOffset) + ":" + std::to_string(nLen) + "]\r\n";
        c.meaning.assign(m.begin(), m.end());
        nOffset += nLen;
        if (i % 4 == 0)
            c.extra = c.headword + u" extra";
        // Reversed here, outside the clock, so the floor measures SQLite alone.
        c.reversed = ReverseChars(c.headword);
        c.extraReversed = ReverseChars(c.extra);
    }
    return cards;
}

std::u16string NewPath(const std::filesystem::path& dir, const char* szName)
{
    const std::filesystem::path p = dir / szName;
    std::error_code ec;
    // Each run starts from a new file. The error_code overload keeps a file that isn't there from
    // throwing.
    std::filesystem::remove(p, ec);
    return p.u16string();
}

// Ends the process and doesn't return, so callers need no error path after it.
void Fail(const char* szWhat)
{
    std::fprintf(stderr, "userdict_bench: %s failed\n", szWhat);
    std::exit(1);
}

void CreateOpen(CSQLIO& store, const std::u16string& path, int nIndexMask)
{
    SQL_HEADER h;
    // The index mask goes into the header at creation, so comparing two masks takes two stores.
    h.indexmask = nIndexMask;
    h.contenttype = 4;
    if (store.CreateDB(path.c_str(), &h) != 0 || store.Open(path.c_str()) != 0)
        Fail("creating the store");
}

// Attributes 1 (the word) and 4 (the word reversed) as bits, 5 in all; it serves both as the
// store's index mask and as the search mask of the entries.
constexpr int kDslMask = 1 | 4;

// The floor: the same rows as InsertMany writes, through raw prepared
// statements in one transaction.
double FloorRowsPerSec(const std::u16string& path, const std::vector<Card>& cards)
{
    {
        // CSQLIO only lays out the tables here; the block ends its life before the raw connection
        // opens the same file.
        CSQLIO store;
        CreateOpen(store, path, kDslMask);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK)
        Fail("opening the floor database");
    sqlite3_stmt* entry = nullptr;
    sqlite3_stmt* index = nullptr;
    sqlite3_prepare_v2(db, "insert into book(idkey,no,headword,meaning,phonetic,keyword,kana,level) values (?,?,?,?,?,?,?,?)",
                       -1, &entry, nullptr);
    sqlite3_prepare_v2(db, "insert into altindex(id,attribute,tag,keyword) values (?,?,?,?)", -1, &index, nullptr);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which works because w refers to
    // a card's string and outlives the step. Lengths are in bytes, hence size times 2.
    const auto addIndex = [&](sqlite3_int64 id, int attr, const std::u16string& w) {
        sqlite3_bind_int64(index, 1, id);
        sqlite3_bind_int(index, 2, attr);
        sqlite3_bind_text16(index, 3, u"", 0, SQLITE_STATIC);
        sqlite3_bind_text16(index, 4, w.data(), int(w.size() * 2), SQLITE_STATIC);
        if (sqlite3_step(index) != SQLITE_DONE)
            Fail("floor index insert");
        // A statement must be reset before it can be bound again; the old bindings survive the
        // reset, but all four are overwritten on the next call.
        sqlite3_reset(index);
    };
    const auto t0 = Clock::now();
    // Without an open transaction SQLite would commit after every single insert, and the commits
    // would dominate the figure.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (const Card& c : cards) {
        sqlite3_bind_text16(entry, 1, u"", 0, SQLITE_STATIC);
        sqlite3_bind_text16(entry, 2, u"", 0, SQLITE_STATIC);
        sqlite3_bind_text16(entry, 3, c.headword.data(), int(c.headword.size() * 2), SQLITE_STATIC);
        sqlite3_bind_text16(entry, 4, c.meaning.data(), int(c.meaning.size() * 2), SQLITE_STATIC);
        sqlite3_bind_text16(entry, 5, u"", 0, SQLITE_STATIC);
        sqlite3_bind_text16(entry, 6, u"", 0, SQLITE_STATIC);
        sqlite3_bind_text16(entry, 7, u"", 0, SQLITE_STATIC);
        sqlite3_bind_int(entry, 8, 0);
        if (sqlite3_step(entry) != SQLITE_DONE)
            Fail("floor entry insert");
        sqlite3_reset(entry);
        // Read before the index rows go in, since those inserts change the last rowid too.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        addIndex(id, 1, c.headword);
        addIndex(id, 4, c.reversed);
        if (!c.extra.empty()) {
            addIndex(id, 1, c.extra);
            addIndex(id, 4, c.extraReversed);
        }
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    // Taken after COMMIT, so the cost of making the rows durable is included.
    const double dSec = Seconds(t0);
    // Statements come first: sqlite3_close refuses a connection that still has unfinalized ones.
    sqlite3_finalize(entry);
    sqlite3_finalize(index);
    sqlite3_close(db);
    // Counts cards, not table rows: 100,000 cards are 100,000 entries plus 250,000 index rows, yet
    // count as 100,000. The other two insert figures count the same way, so the ratios hold.
    return double(cards.size()) / dSec;
}

double InsertManyRowsPerSec(const std::u16string& path, const std::vector<Card>& cards)
{
    CSQLIO store;
    CreateOpen(store, path, kDslMask);
    // Sized in full beforehand, two slots a card, because the entries point into it and growth
    // would move the rows. Card 8 uses slots 16 and 17; cards without a further headword leave
    // theirs unused.
    std::vector<SQL_INDEX_ROW> extras(cards.size() * 2);
    std::vector<SQL_ENTRY> entries(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        SQL_ENTRY& e = entries[i];
        e.headword = c.headword;
        e.meaning = c.meaning;
        e.keyword = c.headword;
        e.searchMask = kDslMask;
        if (!c.extra.empty()) {
            extras[2 * i] = {1, u"", c.extra};
            // Passed unreversed, unlike the floor's attribute 4 row.
            extras[2 * i + 1] = {4, u"", c.extra};
            e.pExtra = &extras[2 * i];
            e.nExtra = 2;
        }
    }
    const auto t0 = Clock::now();
    if (store.InsertMany(entries.data(), int(entries.size()), nullptr) != int(entries.size()))
        Fail("InsertMany");
    return double(cards.size()) / Seconds(t0);
}

double InsertLoopRowsPerSec(const std::u16string& path, const std::vector<Card>& cards)
{
    CSQLIO store;
    CreateOpen(store, path, kDslMask);
    const auto t0 = Clock::now();
    store.Begin();
    for (const Card& c : cards) {
        // Receives the new entry's id, which ties the further headword's rows to it.
        int id = -1;
        if (store.Insert(c.headword.c_str(), c.meaning.c_str(), u"", c.headword.c_str(), u"", u"", u"", 0, kDslMask,
                         &id) != 0)
            Fail("Insert");
        if (!c.extra.empty()) {
            store.InsertIndex(id, 1, u"", c.extra.c_str());
            store.InsertIndex(id, 4, u"", c.extra.c_str());
        }
    }
    if (store.Commit() != 0)
        Fail("Commit");
    return double(cards.size()) / Seconds(t0);
}

// Exact lookups of random headwords, then word searches (mode 1, at most 50
// hits) of their first four characters, in a store of the cards.
struct Lookups
{
    double dExact = 0;
    double dPrefix = 0;
};

Lookups LookupsPerSec(const std::u16string& path, const std::vector<Card>& cards, int nIndexMask, size_t nLookups)
{
    CSQLIO store;
    CreateOpen(store, path, nIndexMask);
    std::vector<SQL_ENTRY> entries(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        entries[i].headword = cards[i].headword;
        entries[i].meaning = cards[i].meaning;
        entries[i].searchMask = 1;
    }
    if (store.InsertMany(entries.data(), int(entries.size()), nullptr) != int(entries.size()))
        Fail("filling the lookup store");
    // The fixed seed gives both index masks the same words to look up.
    std::mt19937 rng(42);
    std::uniform_int_distribution<size_t> pick(0, cards.size() - 1);
    std::vector<const char16_t*> queries(nLookups);
    for (const char16_t*& q : queries)
        q = cards[pick(rng)].headword.c_str();
    size_t nFound = 0;
    const auto t0 = Clock::now();
    for (const char16_t* q : queries) {
        int bTruncated = 0;
        // Counts queries with at least one hit, not hits. Each word comes from the cards stored
        // above, so anything short of nLookups means a broken search.
        nFound += store.Search(q, 0, 50, &bTruncated) > 0 ? 1 : 0;
    }
    Lookups result;
    result.dExact = double(nLookups) / Seconds(t0);
    if (nFound != nLookups)
        Fail("a lookup found nothing");
    // A tenth of the queries, cut to two syllables ("hiriwa" to "hiri") before the clock starts; a
    // shorter word such as "ka" stays whole.
    std::vector<std::u16string> prefixes(nLookups / 10);
    for (size_t i = 0; i < prefixes.size(); ++i)
        prefixes[i] = std::u16string(queries[i]).substr(0, 4);
    nFound = 0;
    const auto t1 = Clock::now();
    for (const std::u16string& q : prefixes) {
        int bTruncated = 0;
        nFound += store.Search(q.c_str(), 1, 50, &bTruncated) > 0 ? 1 : 0;
    }
    result.dPrefix = double(prefixes.size()) / Seconds(t1);
    if (nFound != prefixes.size())
        Fail("a word search found nothing");
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const uint32_t nEntries = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000u;
    // Also turns away text that isn't a number, which strtoul reads as 0, and guarantees cards to
    // pick from.
    if (nEntries < 100)
        Fail("the entry count (at least 100)");
    std::error_code ec;
    // The process id keeps simultaneous runs out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) /
                                      ("qx-userdict-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir, ec);
    const std::vector<Card> cards = MakeCards(nEntries);

    std::printf("user dictionary store, %u entries\n", nEntries);
    constexpr double kLookupTarget = 50000;
    for (int nMask : {0, 1}) {
        const Lookups r = LookupsPerSec(NewPath(dir, "lookup.EBD"), cards, nMask, 200000);
        std::printf("exact lookups, index mask %d: %.0f /s (target %.0f /s: %.2fx)\n", nMask, r.dExact,
                    kLookupTarget, r.dExact / kLookupTarget);
        std::printf("word searches (4-character prefix, up to 50 hits), index mask %d: %.0f /s\n", nMask,
                    r.dPrefix);
    }
    // Each figure is the best of three runs, taken alternately.
    double dFloor = 0, dMany = 0, dLoop = 0;
    // Alternating spreads a slow spell of the machine over all three methods, and the maximum
    // keeps the least disturbed run of each.
    for (int nRun = 0; nRun < 3; ++nRun) {
        dFloor = std::max(dFloor, FloorRowsPerSec(NewPath(dir, "floor.EBD"), cards));
        dMany = std::max(dMany, InsertManyRowsPerSec(NewPath(dir, "many.EBD"), cards));
        dLoop = std::max(dLoop, InsertLoopRowsPerSec(NewPath(dir, "loop.EBD"), cards));
    }
    std::printf("bulk insert floor (raw prepared statements, one transaction): %.0f rows/s\n", dFloor);
    std::printf("bulk insert InsertMany: %.0f rows/s (%.2fx the floor; target 0.70x)\n", dMany, dMany / dFloor);
    std::printf("bulk insert Insert+InsertIndex in Begin/Commit: %.0f rows/s (%.2fx the floor)\n", dLoop,
                dLoop / dFloor);
    std::filesystem::remove_all(dir, ec);
    // Missing a target only shows in the printed ratios; the exit status is nonzero just for
    // failures caught by Fail.
    return 0;
}
