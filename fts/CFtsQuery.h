// CFtsQuery.h -- searches through the full-text index of one book: the
// files "fts.db" and "fts.dat" (layout in FtsLayout.h) opened for reading.
// Owns the database connection, the data file and the hits of the last
// search. Nothing is ever written or created: a folder without an index
// stays as it is.
// One thread searches; Abort may be called from any other thread and stops
// a running search with the hits found so far.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fts/FtsLayout.h"

struct sqlite3;
struct sqlite3_stmt;

class CFtsQuery
{
public:
    CFtsQuery();
    virtual ~CFtsQuery();
    CFtsQuery(const CFtsQuery&) = delete;
    CFtsQuery& operator=(const CFtsQuery&) = delete;

    // Opens the database at dbPath (read-only) and "fts.dat" in its folder.
    // 0 when both opened; -1 otherwise, with nothing left open.
    int Open(const std::filesystem::path& dbPath);
    // Searches the query (A-Z are lowered in it, in place) and keeps at
    // most nMaxHit hits, in the order of the first bigram's positions (one
    // character: every n-gram beginning with it, in n-gram order). A query
    // of more than 256 bigrams finds nothing. Returns the hit count; 0
    // without an open index.
    int Search(std::u16string& query, int nMaxHit);
    // Closes both files and frees the hits.
    void Close();
    int IsOpen() const { return m_pDb != nullptr; }
    // Stops a running search; cleared when the next search starts.
    void Abort() { m_bAbort.store(true); }

    // The hits of the last search; valid until the next Search or Close.
    const FTS_HIT* GetHits() const { return m_hits.empty() ? nullptr : m_hits.data(); }
    int GetHitCount() const { return int(m_hits.size()); }

private:
    // Appends the position list at byte offset nOffs of the data file;
    // false (nothing appended) when it lies outside the file or cannot be read.
    bool ReadList(int64_t nOffs, std::vector<uint32_t>& list);
    // Every position list the rows of the bound statement name, sorted.
    void CollectLists(sqlite3_stmt* pStmt, std::vector<uint32_t>& list);
    int SearchBigrams(const std::u16string& query, size_t nMaxHit, std::vector<uint32_t>& matches);
    int SearchOneChar(char16_t c, size_t nMaxHit, std::vector<uint32_t>& matches);
    void MakeHits(const std::vector<uint32_t>& matches);

    sqlite3* m_pDb = nullptr;
    std::FILE* m_pDat = nullptr;
    int64_t m_nDatSize = 0;
    std::atomic<bool> m_bAbort{false};
    std::vector<FTS_HIT> m_hits;
};
