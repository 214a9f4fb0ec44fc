// CSqlStmt.h -- one prepared SQLite statement of a user dictionary, with the
// binding and column helpers the store uses. Values are always bound, never
// placed into the statement text.
// Owns the statement; borrows the connection, which must outlive it (the
// store finalizes its statements before it closes the connection).
// Texts bound with BindText are not copied: they must stay alive until the
// statement is reset. A view from ColumnText stays valid until the next
// Step, Reset or Finalize.
#pragma once
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class CSqlStmt
{
public:
    CSqlStmt() = default;
    virtual ~CSqlStmt();
    CSqlStmt(const CSqlStmt&) = delete;
    CSqlStmt& operator=(const CSqlStmt&) = delete;

    // 1 when szSql was prepared on db (a statement held before is finalized).
    int Prepare(sqlite3* db, const char* szSql);
    void Finalize();
    int IsReady() const { return m_pStmt != nullptr; }

    // 1 when bound; parameters count from 1.
    int BindText(int nParam, std::u16string_view s);
    int BindInt(int nParam, int64_t nValue);

    // The SQLite result code of one step (SQLITE_ROW, SQLITE_DONE or an
    // error); SQLITE_MISUSE when not prepared.
    int Step();
    // Runs the statement to its end and resets it: 1 when it completed.
    int Run();
    // Resets the statement and clears its bindings.
    void Reset();

    // Columns of the current row; NULL reads as empty text or 0.
    std::u16string_view ColumnText(int nColumn);
    int64_t ColumnInt(int nColumn);

private:
    sqlite3_stmt* m_pStmt = nullptr;
};
