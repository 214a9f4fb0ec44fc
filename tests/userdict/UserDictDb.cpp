// UserDictDb.cpp -- test helpers for user dictionaries.
#include "userdict/UserDictDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace udtest {

// Reads and changes a dictionary file directly through SQLite, and turns a store's hit list into
// plain vectors that tests can compare. The SQL helpers each open a connection of their own and
// close it before returning, so no handle outlives a call. Failures come back as false, -1 or
// whatever rows were gathered, not as exceptions.
SQL_HEADER MakeHeader(std::u16string_view title, int indexmask, int contenttype)
{
    SQL_HEADER h;
    title.substr(0, 255).copy(h.booktitle, 255);
    h.indexmask = indexmask;
    h.contenttype = contenttype;
    return h;
}

namespace {

sqlite3* OpenRaw(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    // Without the create flag, a missing file makes the open fail instead of leaving an empty
    // database behind.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

bool Exec(const std::filesystem::path& path, const char* sql)
{
    sqlite3* db = OpenRaw(path);
    const bool bOk = db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return bOk;
}

std::vector<std::u16string> Column(const std::filesystem::path& path, const char* sql)
{
    std::vector<std::u16string> out;
    sqlite3* db = OpenRaw(path);
    sqlite3_stmt* stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and lasts only until the next step, so it is
            // copied at once; SQL NULL becomes an empty string.
            const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(stmt, 0));
            out.emplace_back(p ? p : u"");
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

int64_t Scalar(const std::filesystem::path& path, const char* sql)
{
    int64_t n = -1;
    sqlite3* db = OpenRaw(path);
    sqlite3_stmt* stmt = nullptr;
    // A query without rows also leaves -1, while a NULL value reads as 0.
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

std::vector<std::u16string> HitWords(const CSQLIO& store)
{
    std::vector<std::u16string> out;
    const SQL_HIT* pHits = nullptr;
    int nCount = 0;
    if (store.GetHits(&pHits, &nCount) != 0)
        return out;
    const uint8_t* pPool = store.GetHitPool();
    for (int i = 0; i < nCount; ++i) {
        // length counts bytes: 10 bytes make a word of 5 units.
        std::u16string word(pHits[i].length / 2, u'\0');
        std::memcpy(word.data(), pPool + pHits[i].poolOffset, pHits[i].length);
        out.push_back(word);
    }
    return out;
}

std::vector<int> HitRows(const CSQLIO& store)
{
    std::vector<int> out;
    const SQL_HIT* pHits = nullptr;
    int nCount = 0;
    if (store.GetHits(&pHits, &nCount) == 0)
        for (int i = 0; i < nCount; ++i)
            out.push_back(int(pHits[i].rowid));
    return out;
}

std::vector<std::u16string> SortedHitWords(const CSQLIO& store)
{
    std::vector<std::u16string> out = HitWords(store);
    // Orders by UTF-16 unit value, so "Z" precedes "a"; duplicates stay.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace udtest
