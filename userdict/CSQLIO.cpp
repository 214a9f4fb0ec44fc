// CSQLIO.cpp -- opening and closing a user dictionary, its transactions and
// the reading of entries and links. The tables are described where they are
// made (CSQLIOSchema.cpp).
//
// Every statement is prepared once by Open and reused with bound values; no
// SQL text is ever built from a value. Reads select the level with the
// other columns, so an entry read and written back keeps it.
//
// Files are opened read-write without being created (a missing dictionary
// is a failure, not a new empty file), in defensive mode and with the
// schema untrusted. A dictionary is refused when one of its five names is
// not an ordinary table or when it carries triggers: a file from elsewhere
// must not change what the store's statements do (a view or a trigger can
// hold any query, also one that never ends).
#include "userdict/CSQLIO.h"

#include <sqlite3.h>

#include <chrono>

#include "text/PathText.h"
#include "userdict/UserDictText.h"

namespace {

// How long a write waits for another program's lock on the file.
constexpr int kBusyMillis = 5000;

// Statement texts, in the order of CSQLIO::Stmt.
constexpr const char* kStmtText[] = {
    "select id,idkey,no,headword,meaning,phonetic,keyword,kana,level from book where id=?;",
    "select id,idkey,no,headword,meaning,phonetic,keyword,kana,level from book order by keyword;",
    "insert into book(idkey,no,headword,meaning,phonetic,keyword,kana,level) values (?,?,?,?,?,?,?,?)",
    "update book set idkey=?,no=?,headword=?,meaning=?,phonetic=?,keyword=?,kana=?,level=? where id=?",
    "insert into altindex(id,attribute,tag,keyword) values (?,?,?,?)",
    "insert into link(id,attribute,relid,seq,comment) values (?,?,?,?,?)",
    "select attribute,relid,seq,comment from link where id=? order by seq",
    "delete from book where id=?",
    "delete from altindex where id=?",
    "delete from altinfo where id=?",
    "delete from link where id=?",
    "delete from link where relid=?",
    "savepoint qx_entry",
    "release qx_entry",
    "rollback to qx_entry",
    "select id,headword from book where id in "
    "(select id from altindex where keyword=?1 and attribute=1);",
    "select id,headword from book where keyword=?1 or kana=?1;",
    "select id,headword from book where id in "
    "(select id from altindex where keyword like ?1 escape '\\' and attribute=?2);",
    "select id,headword from book where keyword like ?1 escape '\\' or kana like ?1 escape '\\';",
    "select id,headword from book where id=?1;",
    "select id,headword from book where idkey=?1;",
    "select id,headword from book where meaning like ?1 escape '\\' or headword like ?1 escape '\\';",
};
static_assert(sizeof(kStmtText) / sizeof(kStmtText[0]) == 22, "one text per statement");

// Columns of the two entry reads, from the first.
enum : int { kColId, kColIdKey, kColNo, kColHead, kColMeaning, kColPhonetic, kColKeyword, kColKana, kColLevel };

}  // namespace

CSQLIO::CSQLIO()
    : m_rng(uint32_t(std::random_device{}()) ^
            uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()))
{
}

CSQLIO::~CSQLIO()
{
    Close();
}

int CSQLIO::Open(const char16_t* path)
{
    const std::u16string_view name = TextOf(path);
    if (m_bOpen || name.empty())
        return -1;
    if (sqlite3_open_v2(DbFileName(name).c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const int nResult = Failure();
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        return nResult;
    }
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Another program writing the same file holds its lock for a moment:
    // wait for it rather than fail (the journal mode stays the file's).
    sqlite3_busy_timeout(m_pDb, kBusyMillis);
    // Each entry is written in a savepoint: its sub-journal stays in memory
    // instead of spilling into a temporary file (a third of the speed of
    // bulk inserts).
    sqlite3_exec(m_pDb, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
    for (int i = 0; i < kStmtCount; ++i) {
        if (!m_stmts[i].Prepare(m_pDb, kStmtText[i])) {
            const int nResult = Failure();
            Close();
            return nResult;
        }
    }
    m_bOpen = true;
    m_szFile = ToFsPath(std::u16string(name)).string();
    if (!HasPlainSchema() || ReadHeader() != 0) {
        const int nResult = Failure();
        Close();
        return nResult;
    }
    return 0;
}

void CSQLIO::NoteStepFailure(int rc)
{
    const int nCode = rc & 0xFF;
    const char* szWhy = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(rc);
    if (nCode == SQLITE_CORRUPT || nCode == SQLITE_NOTADB)
        m_szProblem = "damaged: " + m_szFile + " (" + szWhy + ")";
    else if (nCode == SQLITE_BUSY || nCode == SQLITE_LOCKED)
        m_szProblem = m_szFile + ": locked by another program";
    else
        m_szProblem = m_szFile + ": " + szWhy;
}

int CSQLIO::Failure() const
{
    const int nCode = m_pDb ? sqlite3_errcode(m_pDb) & 0xFF : SQLITE_OK;
    return nCode == SQLITE_BUSY || nCode == SQLITE_LOCKED ? -2 : -1;
}

void CSQLIO::Close()
{
    for (CSqlStmt& stmt : m_stmts)
        stmt.Finalize();
    if (m_pDb) {
        if (!sqlite3_get_autocommit(m_pDb))
            sqlite3_exec(m_pDb, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(m_pDb);
    }
    m_pDb = nullptr;
    m_bOpen = false;
    m_bInTransaction = false;
    m_bWalking = false;
    m_bLinking = false;
    m_header = SQL_HEADER();
    ClearHits();
}

// SQLite here takes names beginning "file:" as URIs with options; a path
// is always a path.
std::string CSQLIO::DbFileName(std::u16string_view path)
{
    const std::string name = ToFsPath(std::u16string(path)).string();
    return name.starts_with("file:") ? "./" + name : name;
}

int CSQLIO::HasPlainSchema()
{
    CSqlStmt check;
    if (!check.Prepare(m_pDb, "select count(*) from sqlite_schema where type='trigger' or "
                              "(lower(name) in ('book','altindex','altinfo','link','bookinfo') and "
                              "(type<>'table' or sql like 'create virtual%'));"))
        return 0;
    return check.Step() == SQLITE_ROW && check.ColumnInt(0) == 0 ? 1 : 0;
}

int CSQLIO::Reopen(const char16_t* path)
{
    if (!m_bOpen)
        return -1;
    Close();
    return Open(path);
}

const SQL_HEADER* CSQLIO::GetHeader() const
{
    return m_bOpen ? &m_header : nullptr;
}

int CSQLIO::Begin()
{
    SyncTransaction();
    if (!m_bOpen || m_bInTransaction)
        return -1;
    if (sqlite3_exec(m_pDb, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return -1;
    m_bInTransaction = true;
    return 0;
}

int CSQLIO::Commit()
{
    SyncTransaction();
    if (!m_bOpen || !m_bInTransaction)
        return -1;
    if (sqlite3_exec(m_pDb, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        SyncTransaction();
        return -1;
    }
    m_bInTransaction = false;
    return 0;
}

// SQLite rolls a whole transaction back by itself after some failures (a
// full disk, an I/O error): the flag follows the connection, so a later
// Commit reports that the work was lost.
void CSQLIO::SyncTransaction()
{
    if (m_bInTransaction && (!m_pDb || sqlite3_get_autocommit(m_pDb)))
        m_bInTransaction = false;
}

// ---- reading entries ----

void CSQLIO::RowFrom(CSqlStmt& stmt, int nFirst, SQL_ROW* pRow)
{
    pRow->id = stmt.ColumnInt(nFirst + kColId);
    pRow->idkey = stmt.ColumnText(nFirst + kColIdKey);
    pRow->no = stmt.ColumnText(nFirst + kColNo);
    pRow->headword = stmt.ColumnText(nFirst + kColHead);
    pRow->meaning = stmt.ColumnText(nFirst + kColMeaning);
    pRow->phonetic = stmt.ColumnText(nFirst + kColPhonetic);
    pRow->keyword = stmt.ColumnText(nFirst + kColKeyword);
    pRow->kana = stmt.ColumnText(nFirst + kColKana);
    pRow->level = int(stmt.ColumnInt(nFirst + kColLevel));
}

void CSQLIO::CopyRow(const SQL_ROW& row, char16_t* headword, int nHeadCap, char16_t* meaning,
                     int nMeaningCap, char16_t* phonetic, int nPhoneticCap, char16_t* keyword,
                     int nKeywordCap, char16_t* kana, int nKanaCap, char16_t* idkey,
                     int nIdKeyCap, char16_t* no, int nNoCap, int* pLevel)
{
    CopyOut(headword, nHeadCap, row.headword);
    CopyOut(meaning, nMeaningCap, row.meaning);
    CopyOut(phonetic, nPhoneticCap, row.phonetic);
    CopyOut(keyword, nKeywordCap, row.keyword);
    CopyOut(kana, nKanaCap, row.kana);
    CopyOut(idkey, nIdKeyCap, row.idkey);
    CopyOut(no, nNoCap, row.no);
    if (pLevel)
        *pLevel = row.level;
}

int CSQLIO::ReadEntry(int id, SQL_ROW* pRow)
{
    if (!pRow)
        return -1;
    *pRow = SQL_ROW();
    if (!m_bOpen)
        return -1;
    CSqlStmt& stmt = S(kReadById);
    stmt.BindInt(1, id);
    const int rc = stmt.Step();
    if (rc == SQLITE_ROW)
        RowFrom(stmt, 0, pRow);
    stmt.Reset();
    return rc == SQLITE_ROW ? 0 : -1;
}

int CSQLIO::Read(int id, char16_t* headword, int nHeadCap, char16_t* meaning, int nMeaningCap,
                 char16_t* phonetic, int nPhoneticCap, char16_t* keyword, int nKeywordCap,
                 char16_t* kana, int nKanaCap, char16_t* idkey, int nIdKeyCap, char16_t* no,
                 int nNoCap, int* pLevel)
{
    SQL_ROW row;
    const int nResult = ReadEntry(id, &row);
    CopyRow(row, headword, nHeadCap, meaning, nMeaningCap, phonetic, nPhoneticCap, keyword,
            nKeywordCap, kana, nKanaCap, idkey, nIdKeyCap, no, nNoCap, pLevel);
    return nResult;
}

int CSQLIO::FindFirst()
{
    ClearHits();
    if (!m_bOpen)
        return -1;
    S(kReadAll).Reset();
    m_bWalking = true;
    m_szProblem.clear();
    return 0;
}

int CSQLIO::ReadNext(int* pId, char16_t* headword, int nHeadCap, char16_t* meaning,
                     int nMeaningCap, char16_t* phonetic, int nPhoneticCap, char16_t* keyword,
                     int nKeywordCap, char16_t* kana, int nKanaCap, char16_t* idkey,
                     int nIdKeyCap, char16_t* no, int nNoCap, int* pLevel)
{
    SQL_ROW row;
    int nResult = -1;
    if (m_bOpen && m_bWalking) {
        CSqlStmt& stmt = S(kReadAll);
        const int rc = stmt.Step();
        if (rc == SQLITE_ROW) {
            RowFrom(stmt, 0, &row);
            nResult = 0;
        } else {
            if (rc != SQLITE_DONE) {
                NoteStepFailure(rc);
                nResult = -2;
            }
            stmt.Reset();
            m_bWalking = false;
        }
    }
    if (pId)
        *pId = nResult == 0 ? int(row.id) : -1;
    CopyRow(row, headword, nHeadCap, meaning, nMeaningCap, phonetic, nPhoneticCap, keyword,
            nKeywordCap, kana, nKanaCap, idkey, nIdKeyCap, no, nNoCap, pLevel);
    return nResult;
}

int CSQLIO::ReadLink(int id, int* pAttribute, int* pRelid, int* pSeq, char16_t* comment, int nCap)
{
    if (pAttribute)
        *pAttribute = 0;
    if (pRelid)
        *pRelid = 0;
    if (pSeq)
        *pSeq = 0;
    CopyOut(comment, nCap, {});
    if (!m_bOpen)
        return -1;
    CSqlStmt& stmt = S(kReadLinks);
    if (id > 0) {
        stmt.Reset();
        stmt.BindInt(1, id);
        m_bLinking = true;
    }
    if (!m_bLinking)
        return -1;
    if (stmt.Step() != SQLITE_ROW) {
        stmt.Reset();
        m_bLinking = false;
        return -1;
    }
    if (pAttribute)
        *pAttribute = int(stmt.ColumnInt(0));
    if (pRelid)
        *pRelid = int(stmt.ColumnInt(1));
    if (pSeq)
        *pSeq = int(stmt.ColumnInt(2));
    CopyOut(comment, nCap, stmt.ColumnText(3));
    return 0;
}
