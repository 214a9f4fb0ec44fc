// fuzz_CEBFTS.cpp -- searches through a damaged full-text index: the fuzz
// input describes the rows of "fts.db" and gives the bytes of "fts.dat",
// which the target writes into a private temporary folder before opening
// them read-only and searching them.
// Input:
//   byte 0        bits 0-5 number of n-gram rows n; bit 6 leave out the
//                 entry-start table; bit 7 the last 8 bytes of the input
//                 are four (position, byte) pairs written over "fts.db"
//   byte 1        query length L (bits 0-4), hit limit (bits 5-7)
//   L bytes       the query, each byte one of "abcdefgh%_" (byte mod 10)
//   n x 4 bytes   rows: two characters (a second byte of 0xFF makes a
//                 unigram), then the row's offs as a signed 16-bit value
//   1 byte        number of entry starts t, then t x 2 bytes of positions
//   the rest      "fts.dat" as it is
// Every search the query allows is run: the whole query, and each of its
// characters alone.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "FuzzTempFile.h"
#include "fts/CFtsQuery.h"
#include "fts/FtsLayout.h"

namespace {

constexpr char16_t kChars[] = u"abcdefgh%_";

class CReader
{
public:
    CReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    virtual ~CReader() = default;
    bool Byte(uint8_t& b)
    {
        if (m_at >= m_n)
            return false;
        b = m_p[m_at++];
        return true;
    }
    size_t Left() const { return m_n - m_at; }
    const uint8_t* Here() const { return m_p + m_at; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
};

bool WriteDb(const std::filesystem::path& path, const std::vector<std::u16string>& grams,
             const std::vector<int>& offs, const std::vector<int>& titles, bool bTitles)
{
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF; BEGIN;", nullptr, nullptr, nullptr);
    for (const char* szSql : FtsLayout::kCreateStatements)
        sqlite3_exec(db, szSql, nullptr, nullptr, nullptr);
    if (!bTitles)
        sqlite3_exec(db, "drop table title_tbl;", nullptr, nullptr, nullptr);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(db, FtsLayout::kInsertNgram, -1, &p, nullptr);
    for (size_t i = 0; p && i < grams.size(); ++i) {
        sqlite3_bind_text16(p, 1, grams[i].data(), int(grams[i].size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 2, offs[i]);
        sqlite3_step(p);
        sqlite3_reset(p);
    }
    sqlite3_finalize(p);
    p = nullptr;
    if (bTitles)
        sqlite3_prepare_v2(db, FtsLayout::kInsertTitle, -1, &p, nullptr);
    for (size_t i = 0; p && i < titles.size(); ++i) {
        sqlite3_bind_int(p, 1, titles[i]);
        sqlite3_step(p);
        sqlite3_reset(p);
    }
    sqlite3_finalize(p);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    return sqlite3_close(db) == SQLITE_OK;
}

void Patch(const std::filesystem::path& path, const uint8_t* pairs)
{
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        return;
    for (int i = 0; i < 4; ++i) {
        const long at = long(pairs[2 * i]) * 16;
        if (std::fseek(f, at, SEEK_SET) == 0)
            std::fputc(pairs[2 * i + 1], f);
    }
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CReader in(data, size);
    uint8_t head = 0, q = 0;
    if (!in.Byte(head) || !in.Byte(q))
        return 0;
    const bool bPatch = (head & 0x80) && size >= 8;
    const size_t nEnd = bPatch ? size - 8 : size;
    std::u16string query;
    for (int i = 0; i < (q & 0x1F); ++i) {
        uint8_t b;
        if (!in.Byte(b))
            return 0;
        query += kChars[b % 10];
    }
    std::vector<std::u16string> grams;
    std::vector<int> offs;
    for (int i = 0; i < (head & 0x3F); ++i) {
        uint8_t c[4];
        for (uint8_t& b : c)
            if (!in.Byte(b))
                return 0;
        std::u16string g(1, kChars[c[0] % 10]);
        if (c[1] != 0xFF)
            g += kChars[c[1] % 10];
        grams.push_back(g);
        offs.push_back(int(int16_t(uint16_t(c[2] | c[3] << 8))));
    }
    uint8_t nTitles = 0;
    std::vector<int> titles;
    if (in.Byte(nTitles))
        for (int i = 0; i < nTitles; ++i) {
            uint8_t lo, hi;
            if (!in.Byte(lo) || !in.Byte(hi))
                break;
            titles.push_back(lo | hi << 8);
        }
    const std::filesystem::path& folder = qxfuzz::TempFolder("qxfuzzfts");
    const std::filesystem::path db = folder / FtsLayout::kDbName;
    const size_t nDat = in.Left() > size - nEnd ? in.Left() - (size - nEnd) : 0;
    if (!WriteDb(db, grams, offs, titles, !(head & 0x40)) ||
        !qxfuzz::WriteFile(folder / FtsLayout::kDatName, in.Here(), nDat))
        return 0;
    if (bPatch)
        Patch(db, data + nEnd);

    CFtsQuery fts;
    if (fts.Open(db) != 0)
        return 0;
    const int nMax = 1 << ((q >> 5) * 2);
    std::u16string whole = query;
    fts.Search(whole, nMax);
    for (char16_t c : query) {
        std::u16string one(1, c);
        const int n = fts.Search(one, nMax);
        for (int i = 0; i < n; ++i)
            if (fts.GetHits()[i].head.offs < 0 || fts.GetHits()[i].text.offs < 0)
                __builtin_trap();
    }
    return 0;
}
