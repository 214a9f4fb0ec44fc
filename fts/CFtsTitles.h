// CFtsTitles.h -- the entry starts (title_tbl of "fts.db") of an open
// full-text index: the entry of a match is the last entry start before it.
// They are looked up in the database one match at a time until the lookups
// since Open add up to a share of the entry count; then they are read once
// into memory, so that an index kept open for many searches pays at most
// about twice what the cheaper of the two ways would have cost.
// Borrows the database connection, which must stay open until Close.
// One thread uses it; the abort flag it is given may be set by any other.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CFtsTitles
{
public:
    CFtsTitles();
    virtual ~CFtsTitles();
    CFtsTitles(const CFtsTitles&) = delete;
    CFtsTitles& operator=(const CFtsTitles&) = delete;

    // Prepares the lookup on pDb; pbAbort stops a load of every entry start.
    // 1, or 0 when the table cannot be read (then no lookup is made).
    int Open(sqlite3* pDb, const std::atomic<bool>* pbAbort);
    void Close();
    // Called before nLookups lookups of one search: loads every entry start
    // when the lookups since Open would have paid for it.
    void Expect(size_t nLookups);
    // The last entry start below p, or p when there is none (or no table).
    uint32_t EntryOf(uint32_t p);
    // EntryOf for each of n positions, into pOut (n values).
    void EntriesOf(const uint32_t* pPositions, size_t n, uint32_t* pOut);
    int IsLoaded() const { return m_bLoaded ? 1 : 0; }
    int IsOpen() const { return m_pSelect != nullptr; }

private:
    bool Load();

    sqlite3* m_pDb = nullptr;             // borrowed: the index's connection
    const std::atomic<bool>* m_pbAbort = nullptr;
    sqlite3_stmt* m_pSelect = nullptr;
    int64_t m_nRows = 0;
    int64_t m_nLookups = 0;
    bool m_bLoaded = false;
    std::vector<uint32_t> m_titles;       // ascending
    // m_atPage[n]: the index in m_titles of the first entry start at or
    // after text page n (position / 2048), for pages 0 .. last + 1.
    std::vector<uint32_t> m_atPage;
};
