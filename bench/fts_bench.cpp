// fts_bench.cpp -- the full-text index of a generated book of more than
// 50 MB of text against an SQLite FTS5 table with the trigram tokenizer over
// the same entries' text, built in the same run: build time, index size and
// query latency for queries of 2, 3 and 6 characters (hits and
// microseconds), with the ratios of the book index to FTS5. Each length is
// measured twice on the book side: the query alone on an index held open,
// and the same query through the reader's full-text search (CFtsBookSearch:
// the query in code page 932, the look at the index files before each
// search, the entry addresses handed to a receiver), one object searching
// from the first query on, so its first search includes the open.
// Hits: the book index counts matches and the entries holding them, FTS5
// counts entries (rows). FTS5 answers 3 and 6 characters through MATCH of a
// phrase; a trigram index cannot answer 2 characters (this SQLite's LIKE
// then matches no row at all), so those are an instr() over every row.
// Usage: fts_bench [entries, default 650000] [queries per length, default 20]
#include <chrono>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>

#include "fts/CFtsBookSearch.h"
#include "ftsbuild/CEBFTS.h"
#include "support/BookBuilder.h"
#include "tests/ftsbuild/FtsGenBook.h"
#include "text/Cp932.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

uintmax_t SizeOf(const fs::path& p)
{
    std::error_code ec;
    const uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

struct RESULT
{
    double us = 0;
    long hits = 0;       // book index: matches; FTS5: rows
    long entries = 0;
};

// The receiver of the reader's search: counts the addresses and the
// entries among them (they come in text order, so count the changes).
struct READER_SINK
{
    long hits = 0;
    long entries = 0;
    ADDRPTR last = {UINT32_MAX, 0};
};

int AddReaderHit(void* pContext, const ADDRPTR& entry)
{
    READER_SINK* p = static_cast<READER_SINK*>(pContext);
    ++p->hits;
    p->entries += entry.page != p->last.page || entry.offs != p->last.offs;
    p->last = entry;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t nEntries = argc > 1 ? size_t(std::atol(argv[1])) : 650000;
    const int nQueries = argc > 2 ? std::atoi(argv[2]) : 20;
    char tmpl[] = "/tmp/qxftsbenchXXXXXX";
    if (!mkdtemp(tmpl)) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path dir = tmpl;
    const ftstest::GEN_BOOK gen = ftstest::GenerateBook(nEntries, 0, 1);
    qxtest::CTextFileBuilder file;
    file.AddArea(0x00, gen.text);
    const fs::path book = dir / "DATA/HONMON";
    fs::create_directories(book.parent_path());
    const std::vector<uint8_t> bytes = file.Build();
    std::ofstream out(book, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write the book\n");
        return 1;
    }
    std::printf("book: %zu entries, %.1f MB of text (%zu pages)\n", nEntries, gen.text.size() / 1e6,
                gen.text.size() / 2048 + 1);

    // The book index.
    CEBFTS fts;
    auto t0 = Clock::now();
    if (fts.makeIndex(book, {}, 0) != 0) {
        std::fprintf(stderr, "makeIndex failed\n");
        return 1;
    }
    const double tBook = Seconds(t0);
    const uintmax_t nBookSize = SizeOf(dir / "DATA/fts.db") + SizeOf(dir / "DATA/fts.dat");

    // FTS5 with the trigram tokenizer over the same entries' text.
    const fs::path ftsPath = dir / "fts5.db";
    sqlite3* db = nullptr;
    if (sqlite3_open(ftsPath.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "create virtual table t using fts5(body, tokenize='trigram');", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "no FTS5 trigram tokenizer: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    t0 = Clock::now();
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "insert into t(rowid, body) values (?, ?);", -1, &ins, nullptr);
    for (size_t n = 0; n < gen.entries.size(); ++n) {
        const std::u16string body = gen.Joined(n);
        sqlite3_bind_int64(ins, 1, int64_t(n));
        sqlite3_bind_text16(ins, 2, body.data(), int(body.size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    const double tFts5 = Seconds(t0);
    sqlite3_close(db);
    const uintmax_t nFts5Size = SizeOf(ftsPath);
    // Both indexes also hold the text's positions; FTS5 also holds the text itself.
    std::printf("\n%-22s %12s %12s\n", "", "book index", "FTS5 trigram");
    std::printf("%-22s %12.2f %12.2f   ratio %.2f\n", "build time (s)", tBook, tFts5, tBook / tFts5);
    std::printf("%-22s %12.1f %12.1f   ratio %.2f\n", "index size (MB)", nBookSize / 1e6, nFts5Size / 1e6,
                double(nBookSize) / double(nFts5Size));

    // Queries: substrings of kana runs of random entries.
    std::mt19937 rng(5);
    if (fts.fts_open(dir / "DATA/fts.db") != 0 ||
        sqlite3_open_v2(ftsPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open the indexes\n");
        return 1;
    }
    sqlite3_stmt* match = nullptr;
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db, "select rowid from t where t match ?;", -1, &match, nullptr);
    sqlite3_prepare_v2(db, "select rowid from t where instr(body, ?) > 0;", -1, &scan, nullptr);
    std::printf("\n%-6s %-18s %14s %10s %12s   %14s %12s   %s\n", "length", "", "book hits", "entries", "book us",
                "FTS5 entries", "FTS5 us", "ratio book/FTS5");
    CFtsBookSearch reader;
    for (size_t nLen : {2u, 3u, 6u}) {
        RESULT book5, sql, through;
        int nDone = 0;
        while (nDone < nQueries) {
            const ftstest::GEN_ENTRY& e = gen.entries[rng() % gen.entries.size()];
            const std::u16string& run = e.runs[1];
            if (run.size() < nLen)
                continue;
            const std::u16string sub = run.substr(rng() % (run.size() - nLen + 1), nLen);
            const auto heldOpen = [&] {
                std::u16string q = sub;
                const auto q0 = Clock::now();
                const int n = fts.fts_search(q, 100000000);
                // Matches come in text order, so their entries rise: count the changes.
                long nEntries = 0;
                uint32_t nLast = UINT32_MAX;
                for (int i = 0; i < n; ++i) {
                    const uint32_t head = fts.GetHits()[i].head.page * 2048 + uint32_t(fts.GetHits()[i].head.offs);
                    nEntries += head != nLast;
                    nLast = head;
                }
                book5.us += Seconds(q0) * 1e6;
                book5.hits += n;
                book5.entries += nEntries;
            };
            const auto throughReader = [&] {
                const std::string sjis = U16ToCp932String(sub);
                READER_SINK sink;
                const auto q0 = Clock::now();
                reader.Search(book, 0, sjis.c_str(), 100000000, AddReaderHit, &sink);
                through.us += Seconds(q0) * 1e6;
                through.hits += sink.hits;
                through.entries += sink.entries;
            };
            // Taken in turns first, so neither gains from the lists the other read.
            if (nDone % 2) {
                throughReader();
                heldOpen();
            } else {
                heldOpen();
                throughReader();
            }

            sqlite3_stmt* s = nLen >= 3 ? match : scan;
            const std::u16string pattern = nLen >= 3 ? u"\"" + sub + u"\"" : sub;
            const auto q0 = Clock::now();
            sqlite3_reset(s);
            sqlite3_bind_text16(s, 1, pattern.data(), int(pattern.size() * 2), SQLITE_TRANSIENT);
            while (sqlite3_step(s) == SQLITE_ROW)
                ++sql.hits;
            sql.us += Seconds(q0) * 1e6;
            ++nDone;
        }
        std::printf("%-6zu %-18s %14.1f %10.1f %12.0f   %14.1f %12.0f   %.2f\n", nLen, "index held open", double(book5.hits) / nDone,
                    double(book5.entries) / nDone, book5.us / nDone, double(sql.hits) / nDone, sql.us / nDone,
                    book5.us / sql.us);
        std::printf("%-6zu %-18s %14.1f %10.1f %12.0f   %14.1f %12.0f   %.2f\n", nLen, "through the reader",
                    double(through.hits) / nDone, double(through.entries) / nDone, through.us / nDone,
                    double(sql.hits) / nDone, sql.us / nDone, through.us / sql.us);
    }
    sqlite3_finalize(match);
    sqlite3_finalize(scan);
    sqlite3_close(db);
    fts.fts_close();
    reader.Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
