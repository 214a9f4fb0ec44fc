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
#include <unordered_map>
#include <vector>

#include "fts/CFtsTitles.h"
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
    // 0 when both opened; -1 otherwise, with nothing left open. A data file
    // without its magic or shorter than the list of the database's last
    // row (the end of the file) is refused.
    int Open(const std::filesystem::path& dbPath);
    // Searches the query (A-Z are lowered in it, in place) and keeps at
    // most nMaxHit hits, in the order of the first bigram's positions (one
    // character: every n-gram beginning with it, in n-gram order). A query
    // of more than 256 bigrams finds nothing. Returns the hit count; 0
    // without an open index.
    int Search(std::u16string& query, int nMaxHit);
    // Places of single characters (CFtsQueryAnchors.cpp). The number of
    // places of the n-grams that begin with one of firsts, or -1 when they
    // cannot be read.
    int64_t CountStartingWith(const std::vector<char16_t>& firsts);
    // Those places, ascending and unique, and beside each the entry start
    // that holds it. 1, or 0 without an index (or when they cannot be read).
    int EntriesStartingWith(const std::vector<char16_t>& firsts, std::vector<uint32_t>& entries,
                            std::vector<uint32_t>& positions);
    // Closes both files and frees the hits.
    void Close();
    int IsOpen() const { return m_pDb != nullptr; }
    // Stops a running search; cleared when the next search starts.
    void Abort() { m_bAbort.store(true); }
    // 1 when the entry starts are held in memory (after enough lookups).
    int HasTitleCache() const { return m_titles.IsLoaded(); }

    // The hits of the last search; valid until the next Search or Close.
    const FTS_HIT* GetHits() const { return m_hits.empty() ? nullptr : m_hits.data(); }
    int GetHitCount() const { return int(m_hits.size()); }

private:
    template <typename FN>
    bool ForEachListStartingWith(const std::vector<char16_t>& firsts, FN&& fn);
    bool DataFileWhole() const;
    // nBytes from byte nOffs of the data file; false when they cannot be read.
    bool ReadFully(int64_t nOffs, void* pOut, size_t nBytes) const;
    // Appends the position list at byte offset nOffs of the data file;
    // false (nothing appended) when it lies outside the file or cannot be read.
    bool AppendList(int64_t nOffs, std::vector<uint32_t>& list) const;
    // The position list of the n-gram (the lists of all its rows), sorted.
    void CollectLists(const std::u16string& ngram, std::vector<uint32_t>& list);
    // Reads every n-gram row into m_ngrams; false when that fails.
    bool LoadNgrams();
    int SearchBigrams(const std::u16string& query, size_t nMaxHit, std::vector<uint32_t>& matches);
    int SearchOneChar(char16_t c, size_t nMaxHit, std::vector<uint32_t>& matches);
    void MakeHits(const std::vector<uint32_t>& matches);

    sqlite3* m_pDb = nullptr;
    // Prepared once per open: the n-gram and n-gram prefix lookups.
    sqlite3_stmt* m_pSelectNgram = nullptr;
    sqlite3_stmt* m_pSelectPrefix = nullptr;
    int m_fd = -1;                     // the data file, open for reading
    int64_t m_nDatSize = 0;
    CFtsTitles m_titles;               // the entry starts
    // N-gram rows: looked up one by one, then (as the entry starts) all
    // held in memory once the lookups would have paid for reading them.
    int64_t m_nNgramRows = 0;
    int64_t m_nNgramLookups = 0;
    bool m_bNgramsLoaded = false;
    struct NGRAM_ROWS
    {
        std::vector<int64_t> offsets;   // of its position lists in the data file
        bool bInOrder = false;          // its one list was read and found in order
    };
    std::unordered_map<std::u16string, NGRAM_ROWS> m_ngrams;
    std::atomic<bool> m_bAbort{false};
    std::vector<FTS_HIT> m_hits;
};
