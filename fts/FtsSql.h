// FtsSql.h -- the one SQLite helper the index files' readers share.
#pragma once
#include <sqlite3.h>

// The statement for szSql on pDb, or nullptr when it does not prepare.
inline sqlite3_stmt* FtsPrepare(sqlite3* pDb, const char* szSql)
{
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(pDb, szSql, -1, &p, nullptr) != SQLITE_OK) {
        sqlite3_finalize(p);
        return nullptr;
    }
    return p;
}
