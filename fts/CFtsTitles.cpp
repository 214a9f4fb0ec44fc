// CFtsTitles.cpp -- entry starts of a full-text index, one at a time from
// "select offs from title_tbl where offs<? order by offs desc limit 1", or
// all of them from the table's index in ascending order. The loaded starts
// are bucketed by text page, so that a lookup reads one short run of them
// instead of binary-searching (cache miss after cache miss) the whole array.
// The table is hostile: values outside 0 .. 2^32 - 1 are dropped and an
// order the index should have given is restored by sorting.
#include "fts/CFtsTitles.h"

#include <algorithm>

#include <sqlite3.h>

#include "fts/FtsSql.h"

#include "fts/FtsLayout.h"

namespace {

// One lookup costs about as much as reading this many entry starts in a row.
constexpr int64_t kLookupsPerLoad = 16;
constexpr char kCountTitles[] = "select max(rowid) from title_tbl;";
constexpr char kAllTitles[] = "select offs from title_tbl order by offs;";

}  // namespace

CFtsTitles::CFtsTitles() = default;

CFtsTitles::~CFtsTitles()
{
    Close();
}

int CFtsTitles::Open(sqlite3* pDb, const std::atomic<bool>* pbAbort)
{
    Close();
    m_pDb = pDb;
    m_pbAbort = pbAbort;
    m_pSelect = pDb ? FtsPrepare(pDb, FtsLayout::kSelectTitle) : nullptr;
    if (!m_pSelect)
        return 0;
    if (sqlite3_stmt* pCount = FtsPrepare(pDb, kCountTitles)) {
        if (sqlite3_step(pCount) == SQLITE_ROW)
            m_nRows = std::max<int64_t>(0, sqlite3_column_int64(pCount, 0));
        sqlite3_finalize(pCount);
    }
    return 1;
}

void CFtsTitles::Close()
{
    sqlite3_finalize(m_pSelect);
    m_pSelect = nullptr;
    m_pDb = nullptr;
    m_nRows = 0;
    m_nLookups = 0;
    m_bLoaded = false;
    std::vector<uint32_t>().swap(m_titles);
    std::vector<uint32_t>().swap(m_atPage);
}

void CFtsTitles::Expect(size_t nLookups)
{
    m_nLookups += int64_t(nLookups);
    if (m_pSelect && !m_bLoaded && m_nLookups * kLookupsPerLoad > m_nRows)
        Load();
}

bool CFtsTitles::Load()
{
    sqlite3_stmt* pAll = FtsPrepare(m_pDb, kAllTitles);
    if (!pAll)
        return false;
    std::vector<uint32_t> titles;
    int rc = SQLITE_ROW;
    while (!(m_pbAbort && m_pbAbort->load(std::memory_order_relaxed)) && (rc = sqlite3_step(pAll)) == SQLITE_ROW) {
        const int64_t v = sqlite3_column_int64(pAll, 0);
        if (v >= 0 && v <= int64_t(UINT32_MAX))
            titles.push_back(uint32_t(v));
    }
    sqlite3_finalize(pAll);
    if (rc != SQLITE_DONE)
        return false;
    if (!std::is_sorted(titles.begin(), titles.end()))
        std::sort(titles.begin(), titles.end());
    const uint32_t nPages = titles.empty() ? 1 : titles.back() / FtsLayout::kPageSize + 2;
    std::vector<uint32_t> atPage(nPages);
    size_t k = 0;
    for (uint32_t page = 0; page < nPages; ++page) {
        while (k < titles.size() && titles[k] / FtsLayout::kPageSize < page)
            ++k;
        atPage[page] = uint32_t(k);
    }
    m_titles.swap(titles);
    m_atPage.swap(atPage);
    m_bLoaded = true;
    return true;
}

void CFtsTitles::EntriesOf(const uint32_t* pPositions, size_t n, uint32_t* pOut)
{
    if (!m_bLoaded) {
        for (size_t i = 0; i < n; ++i)
            pOut[i] = EntryOf(pPositions[i]);
        return;
    }
    // Matches lie far apart, so each lookup misses the cache twice (its
    // page bucket, then its run of entry starts). Asking for the memory of
    // a batch ahead lets those misses overlap instead of following each other.
    constexpr size_t kAhead = 16;
    const size_t nLastPage = m_atPage.size() - 1;
    for (size_t i = 0; i < n && i < kAhead; ++i)
        __builtin_prefetch(&m_atPage[std::min<size_t>(pPositions[i] / FtsLayout::kPageSize, nLastPage)]);
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(
                &m_atPage[std::min<size_t>(pPositions[i + kAhead] / FtsLayout::kPageSize, nLastPage)]);
        if (i + kAhead / 2 < n) {
            const size_t k = m_atPage[std::min<size_t>(pPositions[i + kAhead / 2] / FtsLayout::kPageSize, nLastPage)];
            if (k < m_titles.size())
                __builtin_prefetch(&m_titles[k]);
        }
        pOut[i] = EntryOf(pPositions[i]);
    }
}

uint32_t CFtsTitles::EntryOf(uint32_t p)
{
    if (m_bLoaded) {
        // In p's page, else the last entry start of the pages before it.
        const size_t nPage = std::min<size_t>(p / FtsLayout::kPageSize, m_atPage.size() - 1);
        const size_t nEnd = nPage + 1 < m_atPage.size() ? m_atPage[nPage + 1] : m_titles.size();
        const auto it = std::lower_bound(m_titles.begin() + m_atPage[nPage], m_titles.begin() + nEnd, p);
        return it == m_titles.begin() ? p : *(it - 1);
    }
    if (!m_pSelect)
        return p;
    sqlite3_reset(m_pSelect);
    sqlite3_bind_int64(m_pSelect, 1, p);
    uint32_t nStart = p;
    if (sqlite3_step(m_pSelect) == SQLITE_ROW) {
        const int64_t v = sqlite3_column_int64(m_pSelect, 0);
        if (v >= 0 && v < int64_t(p))
            nStart = uint32_t(v);
    }
    sqlite3_reset(m_pSelect);
    return nStart;
}
