// dsl_bench.cpp -- DSL indexing and lookups in the index it makes:
//  1. CreateDSLIndex over a DSL source (bench/make_gcide_dsl.sh makes one of
//     about 200,000 cards from Debian's dict-gcide): cards per second;
//  2. the floor, in the same run (before and after, the faster counts): the same rows (collected beforehand by a
//     walk of the source) inserted through raw prepared statements in one
//     transaction into a store of the same schema; target: indexing at
//     least 0.7x the floor's speed;
//  3. exact lookups of random headword keys in the resulting .dsl.ebd
//     through CSQLIO::Search: lookups per second; target 50,000/s.
// Usage: dsl_bench SOURCE.dsl [lookups, default 200000]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/CDSLIndexer.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Processor time of this process, in seconds.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One timed run: wall-clock and processor seconds.
struct TIMES
{
    double dWall = 0;
    double dCpu = 0;
};

struct ROW
{
    std::u16string headword;
    std::u16string meaning;
    std::vector<std::u16string> keys;
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "dsl_bench: %s failed\n", what);
    std::exit(1);
}

std::vector<ROW> Collect(const fs::path& source)
{
    std::vector<ROW> rows;
    CDSLIndexer indexer;
    if (indexer.ReadHeader(source) != 0)
        Fail("reading the source");
    indexer.CreateIndex([&](const DSL_CARD& c) {
        ROW& r = rows.emplace_back();
        r.headword = c.headword;
        const std::string m = "[" + std::to_string(c.nOffset) + ":" + std::to_string(c.nLength) + "]\r\n";
        r.meaning.assign(m.begin(), m.end());
        r.keys = *c.pKeys;
        return 1;
    });
    return rows;
}

void Bind(sqlite3_stmt* s, int n, const std::u16string& v)
{
    sqlite3_bind_text16(s, n, v.data(), int(v.size() * 2), SQLITE_STATIC);
}

// The rows through raw prepared statements in one transaction.
TIMES Floor(const fs::path& path, const std::vector<ROW>& rows)
{
    CSQLIO make;
    SQL_HEADER h;
    h.indexmask = 1;
    h.contenttype = 4;
    const std::u16string name = ToU16Path(path);
    if (make.CreateDB(name.c_str(), &h) != 0)
        Fail("floor database");
    const auto t0 = Clock::now();
    const double c0 = CpuSeconds();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        Fail("floor open");
    sqlite3_stmt* book = nullptr;
    sqlite3_stmt* index = nullptr;
    sqlite3_prepare_v2(db, "insert into book(idkey,no,headword,meaning,phonetic,keyword,kana,level) values (?,?,?,?,?,?,?,?)",
                       -1, &book, nullptr);
    sqlite3_prepare_v2(db, "insert into altindex(id,attribute,tag,keyword) values (?,?,?,?)", -1, &index, nullptr);
    if (!book || !index)
        Fail("floor statements");
    const std::u16string empty;
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (const ROW& r : rows) {
        Bind(book, 1, empty);
        Bind(book, 2, empty);
        Bind(book, 3, r.headword);
        Bind(book, 4, r.meaning);
        Bind(book, 5, empty);
        Bind(book, 6, empty);
        Bind(book, 7, empty);
        sqlite3_bind_int(book, 8, 0);
        if (sqlite3_step(book) != SQLITE_DONE)
            Fail("floor entry insert");
        sqlite3_reset(book);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (const std::u16string& k : r.keys) {
            sqlite3_bind_int64(index, 1, id);
            sqlite3_bind_int(index, 2, 1);
            Bind(index, 3, empty);
            Bind(index, 4, k);
            if (sqlite3_step(index) != SQLITE_DONE)
                Fail("floor index insert");
            sqlite3_reset(index);
        }
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_finalize(book);
    sqlite3_finalize(index);
    sqlite3_close(db);
    return {Seconds(t0), CpuSeconds() - c0};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dsl_bench SOURCE.dsl [lookups]\n");
        return 2;
    }
    const fs::path source = fs::absolute(argv[1]);
    const int nLookups = argc > 2 ? std::atoi(argv[2]) : 200000;
    const std::vector<ROW> rows = Collect(source);
    size_t nKeys = 0;
    for (const ROW& r : rows)
        nKeys += r.keys.size();
    std::printf("source: %s, %zu cards, %zu keys\n", source.c_str(), rows.size(), nKeys);

    // The floor runs before and after the index and its faster run counts,
    // so that a warm or cold file cache favours neither side.
    const fs::path floorPath = source.parent_path() / "dsl_bench_floor.ebd";
    TIMES floor = Floor(floorPath, rows);

    Quillex::Dictionary dict;
    dict.InitializeDictionary();
    const auto t0 = Clock::now();
    const double c0 = CpuSeconds();
    if (dict.CreateDSLIndex(ToU16Path(source), 1, 4) != 0)
        Fail("CreateDSLIndex");
    const TIMES index{Seconds(t0), CpuSeconds() - c0};
    dict.FinalizeDictionary();

    const TIMES again = Floor(floorPath, rows);
    floor.dWall = std::min(floor.dWall, again.dWall);
    floor.dCpu = std::min(floor.dCpu, again.dCpu);
    fs::remove(floorPath);
    const double n = double(rows.size());
    std::printf("index:  %.2f s, %.0f cards/s (processor %.2f s)\n", index.dWall, n / index.dWall, index.dCpu);
    std::printf("floor:  %.2f s, %.0f cards/s (processor %.2f s; prepared inserts in one transaction)\n",
                floor.dWall, n / floor.dWall, floor.dCpu);
    std::printf("ratio:  %.2fx the floor by the clock, %.2fx by processor time (target >= 0.7x)\n",
                floor.dWall / index.dWall, floor.dCpu / index.dCpu);

    CSQLIO db;
    const std::u16string indexPath = ToU16Path(source.string() + ".ebd");
    if (db.Open(indexPath.c_str()) != 0)
        Fail("opening the index");
    std::mt19937 rng(12345);
    std::uniform_int_distribution<size_t> pick(0, rows.size() - 1);
    std::vector<const std::u16string*> queries(static_cast<size_t>(nLookups));
    for (auto& q : queries)
        q = &rows[pick(rng)].keys[0];
    int nFound = 0;
    const auto t1 = Clock::now();
    for (const std::u16string* q : queries) {
        int nTruncated = 0;
        nFound += db.Search(q->c_str(), 0, 0, &nTruncated) > 0;
    }
    const double dLookups = Seconds(t1);
    std::printf("lookups: %d in %.2f s, %.0f lookups/s (target >= 50000), %d found\n", nLookups, dLookups,
                double(nLookups) / dLookups, nFound);
    return nFound == nLookups ? 0 : 1;
}
