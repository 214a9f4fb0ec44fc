// CSqlStmt.cpp -- prepared statements of the user dictionary store.
// Statements are prepared persistent (they are reused for the life of the
// open store) and UTF-16 texts are bound without copying.
#include "userdict/CSqlStmt.h"

#include <sqlite3.h>

CSqlStmt::~CSqlStmt()
{
    Finalize();
}

int CSqlStmt::Prepare(sqlite3* db, const char* szSql)
{
    Finalize();
    if (!db || !szSql)
        return 0;
    if (sqlite3_prepare_v3(db, szSql, -1, SQLITE_PREPARE_PERSISTENT, &m_pStmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
        return 0;
    }
    return m_pStmt ? 1 : 0;
}

void CSqlStmt::Finalize()
{
    if (m_pStmt)
        sqlite3_finalize(m_pStmt);
    m_pStmt = nullptr;
}

int CSqlStmt::BindText(int nParam, std::u16string_view s)
{
    if (!m_pStmt || s.size() > size_t(INT32_MAX / 2))
        return 0;
    // A zero-length view may have no storage; SQLite needs a valid pointer.
    static const char16_t kEmpty[1] = {0};
    const char16_t* p = s.empty() ? kEmpty : s.data();
    return sqlite3_bind_text16(m_pStmt, nParam, p, int(s.size() * 2), SQLITE_STATIC) == SQLITE_OK ? 1 : 0;
}

int CSqlStmt::BindInt(int nParam, int64_t nValue)
{
    if (!m_pStmt)
        return 0;
    return sqlite3_bind_int64(m_pStmt, nParam, nValue) == SQLITE_OK ? 1 : 0;
}

int CSqlStmt::Step()
{
    return m_pStmt ? sqlite3_step(m_pStmt) : SQLITE_MISUSE;
}

int CSqlStmt::Run()
{
    int rc = Step();
    while (rc == SQLITE_ROW)
        rc = Step();
    Reset();
    return rc == SQLITE_DONE ? 1 : 0;
}

void CSqlStmt::Reset()
{
    if (!m_pStmt)
        return;
    sqlite3_reset(m_pStmt);
    sqlite3_clear_bindings(m_pStmt);
}

std::u16string_view CSqlStmt::ColumnText(int nColumn)
{
    if (!m_pStmt)
        return {};
    const void* p = sqlite3_column_text16(m_pStmt, nColumn);
    if (!p)
        return {};
    const int nBytes = sqlite3_column_bytes16(m_pStmt, nColumn);
    return std::u16string_view(static_cast<const char16_t*>(p), size_t(nBytes > 0 ? nBytes : 0) / 2);
}

int64_t CSqlStmt::ColumnInt(int nColumn)
{
    return m_pStmt ? sqlite3_column_int64(m_pStmt, nColumn) : 0;
}
