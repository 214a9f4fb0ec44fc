// CEBFTS.h -- the full-text index of one book: building it from the book's
// text file ("fts.db" and "fts.dat" in a folder), removing it, and
// searching through it.
// Owns the progress record and the query part; while makeIndex runs it
// also owns the reader of the book, the n-gram table and the writer.
// makeIndex and fts_search run on the caller's thread; getPercent and abort
// may be called from any other thread while they run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "fts/CFtsQuery.h"
#include "fts/FtsProgress.h"

// Why the last makeIndex failed.
enum : int
{
    kFtsFailNone = 0,
    kFtsFailBook = 1,       // the book cannot be opened or has no text area
    kFtsFailTooLarge = 2,   // a text area of 0x200000 pages or more
    kFtsFailNoFolder = 3,   // neither the book's folder nor the cache folder takes files
    kFtsFailWrite = 4,      // the index files could not be written
    kFtsFailStopped = 5,    // abort stopped it
    kFtsFailBusy = 6,       // another build of the same folder runs
};

class CEBFTS
{
public:
    CEBFTS();
    virtual ~CEBFTS();
    CEBFTS(const CEBFTS&) = delete;
    CEBFTS& operator=(const CEBFTS&) = delete;

    // Builds the index of the book text file infname ("START",
    // "DATA/HONMON", ...) into outfpath, or the folder of infname when
    // outfpath is empty; makeindex is the index mask (1: leave out symbols,
    // 2: index the full-width space). 0 on success; -1 when the book cannot
    // be opened, has no text area, is too large (0x200000 pages or more),
    // the files cannot be made, or abort stopped it; -2 when another build
    // of the same folder is running (this one writes nothing). On -1 and -2
    // no new index is left, and an index built before stays as it was.
    // With outfpath empty and a book folder that takes no files, the index
    // goes to the book's folder of the cache folder (fts/FtsPlace.h).
    int makeIndex(const std::filesystem::path& infname, const std::filesystem::path& outfpath, int makeindex);
    // The cache folder of the books whose folder takes no files (empty: the
    // default one).
    void SetCacheFolder(const std::filesystem::path& folder) { m_cacheFolder = folder; }
    // The folder the last makeIndex wrote to (or meant to); why it failed.
    const std::filesystem::path& LastFolder() const { return m_lastFolder; }
    int LastFailure() const { return m_nFailure; }
    // 0 to 100; 0 before a build has a total.
    int getPercent() const { return m_progress.Percent(); }
    // Stops a running build or search (any thread).
    void abort();
    // Deletes "fts.db" and "fts.dat" in the folder path; missing files are no error.
    void removeIndex(const std::filesystem::path& path);
    // Opens the index whose database is infname ("fts.db") for searching,
    // read-only. 0, or -1 when it or "fts.dat" beside it does not open.
    int fts_open(const std::filesystem::path& infname);
    // Searches the open index (see CFtsQuery::Search). Returns the hit count.
    int fts_search(std::u16string& query, int maxHit);
    void fts_close();

    // The hits of the last search, relative to the text area; valid until
    // the next search or fts_close.
    const FTS_HIT* GetHits() const { return m_query.GetHits(); }
    int GetHitCount() const { return m_query.GetHitCount(); }
    // 1 when the last makeIndex refused a text area of 0x200000 pages or more.
    int IsTooLarge() const { return m_bTooLarge ? 1 : 0; }

private:
    FTS_PROGRESS m_progress;
    CFtsQuery m_query;
    bool m_bTooLarge = false;
    int m_nFailure = kFtsFailNone;
    std::filesystem::path m_cacheFolder;
    std::filesystem::path m_lastFolder;
};
