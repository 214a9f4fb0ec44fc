// CFtsWriter.h -- writes the full-text index of a book into a folder
// (layout in FtsLayout.h). The files are built under temporary names of
// this build alone ("fts.db.build.*", "fts.dat.build.*") and renamed to
// "fts.db" and "fts.dat" only by a successful Commit, so an aborted or
// failed build leaves no index behind and keeps an index that was there
// before. One build of a folder at a time: the writer holds a lock on
// "fts.lock" there from Create to Commit or Discard.
// Owns the database connection, its statements and the data file while
// building. One thread.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "storage/CFileLock.h"

struct sqlite3;
struct sqlite3_stmt;
struct FTS_PROGRESS;
class CFtsNgramTable;

class CFtsWriter
{
public:
    CFtsWriter();
    virtual ~CFtsWriter();
    CFtsWriter(const CFtsWriter&) = delete;
    CFtsWriter& operator=(const CFtsWriter&) = delete;

    // Creates the data file and the database with its tables, indexes, the
    // dbinfo row (version 1, nIndexMask) and the insert statements, and
    // begins the transaction of the entry starts. 0, -2 when another build
    // of the folder is running, or -1; nothing left behind on failure.
    int Create(const std::filesystem::path& folder, uint32_t nIndexMask);
    // Records an entry start (a failed insert is ignored).
    void AddTitle(uint32_t nPos);
    // Commits the entry starts, then writes every n-gram: its row and its
    // position list, in key order, in one transaction; done counts the
    // n-grams written. Stops at the abort flag. 0, or -1 on a write failure
    // or abort.
    int WriteNgrams(const CFtsNgramTable& table, FTS_PROGRESS& progress);
    // Closes both files and renames them into place. 0, or -1 (the build
    // files are removed; an older index is kept).
    int Commit();
    // Closes and removes the build files.
    void Discard();

private:
    void CloseFiles();
    bool Exec(const char* szSql);
    bool WriteBytes(const void* p, size_t n);

    std::filesystem::path m_folder;
    std::filesystem::path m_dbBuild;
    std::filesystem::path m_datBuild;
    CFileLock m_lock;
    sqlite3* m_pDb = nullptr;
    sqlite3_stmt* m_pInsertNgram = nullptr;
    sqlite3_stmt* m_pInsertTitle = nullptr;
    std::FILE* m_pDat = nullptr;
    int64_t m_nDatSize = 0;
    bool m_bInTransaction = false;
};
