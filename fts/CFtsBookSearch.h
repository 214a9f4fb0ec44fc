// CFtsBookSearch.h -- the full-text search of a book through the index
// beside its text file, as the book reader runs it: the 8-bit query is
// searched in "fts.db"/"fts.dat" of the text file's folder (or of its
// folder in the cache folder, for a book on read-only media) and each result
// is handed on as the address of the entry holding it, in book pages.
// Owns its query object for its whole life, so that Stop from another
// thread always reaches a live object. The index stays open between
// searches (its tables, once read, stay in memory) until Close, another
// book's path, or a change of either index file: every search first looks
// at both files and opens them again when one was replaced, rewritten or
// removed. One thread searches.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SharedTypes.h"
#include "fts/CFtsQuery.h"

class CFtsBookSearch
{
public:
    // Receives one entry address; a negative result ends the search.
    typedef int (*ADD_HIT)(void* pContext, const ADDRPTR& entry);

    CFtsBookSearch();
    virtual ~CFtsBookSearch();

    // 1 when "fts.db" and "fts.dat" both exist in the folder of the text
    // file, or in its folder of the cache folder (fts/FtsPlace.h).
    static int HasIndex(const std::filesystem::path& textFilePath, const std::filesystem::path& cacheFolder = {});
    // The cache folder searched for the index of a book whose folder has
    // none (empty: the default one).
    void SetCacheFolder(const std::filesystem::path& folder) { m_cacheFolder = folder; }
    // Searches szQuery (code page 932, at most 260 characters used) with at
    // most nMaxHit results; each result's entry start, moved by
    // nTextFirstPage (the first page of the text area), goes to pfnAdd.
    // Returns the number of addresses handed on; 0 without an index.
    int Search(const std::filesystem::path& textFilePath, uint32_t nTextFirstPage, const char* szQuery, int nMaxHit,
               ADD_HIT pfnAdd, void* pContext);
    // Book pages, first and last.
    struct PAGE_RANGE
    {
        uint32_t nFirst = 0;
        uint32_t nLast = 0;
    };
    // The pages where the matches of a query may lie, for a search that
    // reads them (a query of several words: the index holds no n-gram of
    // the blanks between them). Each anchor lists the forms a character of
    // the query takes in the index; a match holds every anchor. For the
    // anchor with the fewest places: from the entry start of each place to
    // the page after the place, merged when they touch, in book order.
    // 1 with the ranges (none: nothing can match), 0 without an index.
    int CandidatePages(const std::filesystem::path& textFilePath, uint32_t nTextFirstPage,
                       const std::vector<std::vector<char16_t>>& anchors, std::vector<PAGE_RANGE>& pages);
    // Closes the index kept open since the last search.
    void Close();
    int IsOpen() const { return m_query.IsOpen(); }
    // Stops a running search (any thread).
    void Stop() { m_query.Abort(); }

private:
    // What tells one version of an index file from another.
    struct FILE_STAMP
    {
        uint64_t nDev = 0;
        uint64_t nInode = 0;
        int64_t nSize = -1;
        int64_t nModified = 0;   // last write, nanoseconds
        int64_t nChanged = 0;    // last status change, nanoseconds
        bool operator==(const FILE_STAMP&) const = default;
    };
    struct INDEX_STAMP
    {
        std::filesystem::path folder;
        FILE_STAMP db;
        FILE_STAMP dat;
        bool operator==(const INDEX_STAMP&) const = default;
    };
    // The stamps of both index files in folder; false when either is not
    // a regular file.
    static bool StampIndex(const std::filesystem::path& folder, INDEX_STAMP& stamp);
    // Opens the index beside the text file unless it is open already.
    bool OpenIndexOf(const std::filesystem::path& textFilePath);

    CFtsQuery m_query;
    INDEX_STAMP m_open;   // of the index m_query holds open
    std::filesystem::path m_cacheFolder;
};
