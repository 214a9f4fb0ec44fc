// CSQLIO.h -- the user dictionary store: one SQLite database of entries
// (headword, meaning, phonetic, keyword, kana, id key, number, level), their
// index words, links between entries and a one-row header (SQL_HEADER).
// The host's editor, the DSL indexer and the book reader all read and write
// user dictionaries through this class.
//
// Owns the connection, its prepared statements, the hit list of the last
// search and its string pool. Borrows nothing beyond a call.
// Invariants: the statements exist exactly while the store is open; the hit
// list and pool describe the last Search, SearchById, SearchText (FindFirst
// and Close empty them); every pool offset of a hit is even and its text is
// followed by a zero unit.
//
// Results are 0 on success and -1 on failure unless stated (Open and
// Insert give -2 when another program kept the file locked for longer
// than the store waits, a few seconds); every operation
// but CreateDB fails (or finds 0 hits) when the store is not open. Strings
// are UTF-16; a null input string is the empty text. Output buffers have a
// capacity in units that includes the terminator. An entry and its index
// rows are written together or not at all, also inside Begin/Commit.
// One thread; SearchText polls a stop flag that another thread may set.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/SharedTypes.h"
#include "userdict/CSqlStmt.h"
#include "userdict/SqlRecords.h"

struct sqlite3;

class CSQLIO
{
public:
    CSQLIO();
    virtual ~CSQLIO();
    CSQLIO(const CSQLIO&) = delete;
    CSQLIO& operator=(const CSQLIO&) = delete;

    // ---- lifecycle and header (CSQLIO.cpp, CSQLIOSchema.cpp) ----

    // Replaces any file at path by a new database with the schema and the
    // header row (null header: zeros and the title "(no title)"; a book
    // number of 0 is chosen at random). Works without opening the store and
    // leaves it as it was; a failed creation leaves no file.
    int CreateDB(const char16_t* path, const SQL_HEADER* header);
    // Opens an existing user dictionary and reads its header; -1 when
    // already open, when the file is missing, not SQLite, damaged, lacks
    // the tables or carries views or triggers in their place or on them
    // (the store is then closed again).
    int Open(const char16_t* path);
    // Commits an open transaction, releases the statements, closes the
    // database and clears the hit list. Safe when not open.
    void Close();
    // -1 when not open; else Close and Open(path).
    int Reopen(const char16_t* path);
    int IsOpen() const { return m_bOpen ? 1 : 0; }
    // The header of the open database; null when not open.
    const SQL_HEADER* GetHeader() const;
    // Stores header in the object and in the header row (a book number of 0
    // keeps the stored one).
    int UpdateHeader(const SQL_HEADER* header);
    // The stamp of the file a derived dictionary was made from (a DSL
    // index: its source's size, modification time and hashes of its first
    // and last blocks), in a table of its own, "source_tbl". Write: 0 or -1.
    // Read: 1 with the four values, 0 when the store has none (made before
    // stamps, or not derived), -1 when it cannot be read.
    int WriteSourceStamp(const std::array<int64_t, 4>& stamp);
    int ReadSourceStamp(std::array<int64_t, 4>& stamp);
    // "BEGIN;" / "COMMIT;": Begin fails when in a transaction, Commit when
    // not in one.
    int Begin();
    int Commit();
    // The header as code page 932 text with CR LF line ends, terminated;
    // returns the bytes written (terminator excluded), 0 when not open.
    int Dump(char* buffer, int size);
    // The book number derived from the random number r (0 means none).
    static int32_t BookNumberFrom(uint32_t r);

    // ---- edits (CSQLIOEdit.cpp) ----

    // Adds an entry and its index rows; *pId gets the new row id (-1 on
    // failure, when pId is given).
    int Insert(const char16_t* headword, const char16_t* meaning, const char16_t* phonetic,
               const char16_t* keyword, const char16_t* kana, const char16_t* idkey,
               const char16_t* no, int level, int searchMask, int* pId);
    // Adds n entries, each with its index rows and further rows, inside one
    // transaction unless the caller holds one already. pIds (n values, may be
    // null) get each row id or -1. Returns the number of entries written; an
    // entry that fails is left out whole and the others are kept.
    int InsertMany(const SQL_ENTRY* pEntries, int n, int* pIds);
    // Adds n entries with their index rows inside the caller's open
    // transaction, without a savepoint per entry: for a store that is
    // discarded whole when anything fails. Returns n, or -1 at the first
    // entry that cannot be written (part of it may be written: the caller
    // must not commit the transaction then); -1 when no transaction is open.
    int InsertAll(const SQL_ENTRY* pEntries, int n);
    // Rewrites entry id and rebuilds its index rows; -1 when there is none.
    int Update(int id, const char16_t* headword, const char16_t* meaning, const char16_t* phonetic,
               const char16_t* keyword, const char16_t* kana, const char16_t* idkey,
               const char16_t* no, int level, int searchMask);
    // Removes entry id, its index, info and link rows and the links to it;
    // -1 when there is no such entry.
    int Delete(int id);
    // Adds one index row (reversed when attribute has flag 4, at most 255
    // units); -1 when keyword is empty, is "a" or "the" for attributes 16
    // and 32, or the row cannot be written.
    int InsertIndex(int id, int attribute, const char16_t* tag, const char16_t* keyword);
    // Removes all index rows of entry id.
    int DeleteIndex(int id);
    // Adds a link from entry id to entry relid.
    int InsertLink(int id, int attribute, int relid, int seq, const char16_t* comment);

    // ---- reading (CSQLIO.cpp) ----

    // Every output is first made empty (level 0); -1 when the row does not
    // exist. Texts are cut to their capacity.
    int Read(int id, char16_t* headword, int nHeadCap, char16_t* meaning, int nMeaningCap,
             char16_t* phonetic, int nPhoneticCap, char16_t* keyword, int nKeywordCap,
             char16_t* kana, int nKanaCap, char16_t* idkey, int nIdKeyCap, char16_t* no,
             int nNoCap, int* pLevel);
    // The whole entry id into *pRow; -1 (and *pRow cleared) when none.
    int ReadEntry(int id, SQL_ROW* pRow);
    // Clears the hit list and restarts the walk over all entries in keyword
    // order; ReadNext gives the next entry, -1 after the last, -2 when the
    // walk cannot go on (a damaged page; Problem() says so).
    int FindFirst();
    int ReadNext(int* pId, char16_t* headword, int nHeadCap, char16_t* meaning, int nMeaningCap,
                 char16_t* phonetic, int nPhoneticCap, char16_t* keyword, int nKeywordCap,
                 char16_t* kana, int nKanaCap, char16_t* idkey, int nIdKeyCap, char16_t* no,
                 int nNoCap, int* pLevel);
    // With id > 0 the first link of that entry in seq order, with id <= 0
    // the next link of the same entry; -1 when there is none.
    int ReadLink(int id, int* pAttribute, int* pRelid, int* pSeq, char16_t* comment, int nCap);

    // ---- searches (CSQLIOSearch.cpp) ----

    // Searches of the index (modes: 0 exact, flag 1 word, 16 keyword,
    // 32 cross, 4 end word). Returns the number of hits; *pTruncated is 1
    // when maxHit >= 1 stopped the search.
    int Search(const char16_t* query, int mode, int maxHit, int* pTruncated);
    // "row(N)" finds row N; any other key the entries whose id key equals
    // its first 32 units.
    int SearchById(const char16_t* key);
    // Entries whose meaning or headword holds query. pStop (may be null) is
    // polled during the scan; progress (may be null) is called after each
    // hit with (progressArg, hits, 0, 0). *pTruncated is 1 when the scan
    // stopped before the end.
    int SearchText(const char16_t* query, int maxHit, int* pTruncated,
                   const std::atomic<uint16_t>* pStop, EB_PROGRESS progress, void* progressArg);
    // The same with the book reader's stop flag.
    int SearchText(const char16_t* query, int maxHit, int* pTruncated,
                   const std::atomic<int>& stop, EB_PROGRESS progress, void* progressArg);
    // The hits of the last search: -1 when there are none. The records and
    // the pool stay valid until the next search, FindFirst or Close.
    int GetHits(const SQL_HIT** ppRecords, int* pCount) const;
    // Why the last Search or SearchText gave -1: the file cannot be read
    // there ("damaged: FILE (SQLite's words)" for a malformed file, else
    // "FILE: SQLite's words"); empty after a search that ran to its end.
    const std::string& Problem() const { return m_szProblem; }
    const uint8_t* GetHitPool() const { return m_pool.empty() ? nullptr : m_pool.data(); }
    int GetHitPoolSize() const { return int(m_pool.size()); }
    // Read of the record's row id.
    int ReadHit(const SQL_HIT& record, char16_t* headword, int nHeadCap, char16_t* meaning,
                int nMeaningCap, char16_t* phonetic, int nPhoneticCap, char16_t* keyword,
                int nKeywordCap, char16_t* kana, int nKanaCap, char16_t* idkey, int nIdKeyCap,
                char16_t* no, int nNoCap, int* pLevel);

private:
    // Prepared statements of an open store (texts in CSQLIO.cpp).
    enum Stmt : int {
        kReadById, kReadAll, kInsertEntry, kUpdateEntry, kInsertIndex, kInsertLink, kReadLinks,
        kDeleteEntry, kDeleteIndex, kDeleteInfo, kDeleteLinks, kDeleteBackLinks,
        kSavepoint, kRelease, kRollbackTo,
        kExactIndex, kExactBook, kPrefixIndex, kPrefixBook, kByRowId, kByIdKey, kText,
        kStmtCount
    };

    CSqlStmt& S(Stmt e) { return m_stmts[e]; }
    void ClearHits();
    int AddHit(int64_t nRowId, std::u16string_view headword);
    int CollectHits(CSqlStmt& stmt, int maxHit, int* pTruncated);
    // The body of SearchText for a stop flag of type T.
    template <typename T>
    int ScanText(const char16_t* query, int maxHit, int* pTruncated, const std::atomic<T>* pStop,
                 EB_PROGRESS progress, void* progressArg);
    static void RowFrom(CSqlStmt& stmt, int nFirst, SQL_ROW* pRow);
    static void CopyRow(const SQL_ROW& row, char16_t* headword, int nHeadCap, char16_t* meaning,
                        int nMeaningCap, char16_t* phonetic, int nPhoneticCap, char16_t* keyword,
                        int nKeywordCap, char16_t* kana, int nKanaCap, char16_t* idkey,
                        int nIdKeyCap, char16_t* no, int nNoCap, int* pLevel);
    // The platform path of a UTF-16 path, as SQLite must be given it.
    static std::string DbFileName(std::u16string_view path);
    // 1 when the five names are ordinary tables and there are no triggers.
    int HasPlainSchema();
    // -2 when the last failure was another program's lock, else -1.
    int Failure() const;
    // Records a step result that is neither a row nor the end.
    void NoteStepFailure(int rc);
    int ReadHeader();
    int WriteHeaderRow(const SQL_HEADER& header);
    int32_t NewBookNumber();
    void SyncTransaction();
    // The body of Insert, without its savepoint.
    int InsertRows(const SQL_ENTRY& entry, int64_t* pId);
    int WriteIndexRows(int64_t nId, std::u16string_view word, int searchMask);
    // 1 written or skipped (empty, "a"/"the"), 0 on a failed write.
    int WriteIndexRow(int64_t nId, int attribute, std::u16string_view tag, std::u16string_view keyword);
    // Runs body inside a savepoint: kept when it gives 1, rolled back else.
    template <typename F> int InSavepoint(F body);

    SQL_HEADER m_header;
    sqlite3* m_pDb = nullptr;
    std::string m_szFile;       // the open file's path, for messages
    std::string m_szProblem;    // of the last search
    std::array<CSqlStmt, kStmtCount> m_stmts;
    std::vector<SQL_HIT> m_hits;      // hits of the last search
    std::vector<uint8_t> m_pool;      // their headwords, UTF-16 with a zero unit each
    bool m_bOpen = false;
    bool m_bInTransaction = false;
    bool m_bWalking = false;          // kReadAll is between FindFirst and its end
    bool m_bLinking = false;          // kReadLinks is between ReadLink(id > 0) and its end
    std::mt19937 m_rng;               // book numbers of new databases
};
