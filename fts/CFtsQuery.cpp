// CFtsQuery.cpp -- reading the full-text index of a book.
//
// A query of L UTF-16 units (L >= 2) is cut into bigrams at character
// positions 0, 2, 4, ...; when L is odd the last bigram is the last two
// characters and overlaps the one before by one character. Every character
// of the text takes two bytes, so bigram k of a match at position p lies at
// p + 4k (the overlapping last one at p + 4(k - 1) + 2). The positions of
// the first bigram are the candidates; each other bigram's list is sorted
// and searched by binary search from where the previous candidate's search
// ended (candidates rise, so no list is walked more than once).
// A query of one character takes every n-gram that begins with it.
// The entry of a match is the last entry start before it, or the match
// itself when there is none.
//
// The data file is hostile: a list is read only when its count word and
// all its positions lie inside the file, so a damaged offset or count
// contributes nothing and never makes a large allocation.
#include "fts/CFtsQuery.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include <sqlite3.h>


namespace {

// A prepared statement, finalized when it goes out of scope.
class CStatement
{
public:
    CStatement(sqlite3* pDb, const char* szSql)
    {
        if (sqlite3_prepare_v2(pDb, szSql, -1, &m_p, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_p);
            m_p = nullptr;
        }
    }
    virtual ~CStatement() { sqlite3_finalize(m_p); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    sqlite3_stmt* Get() const { return m_p; }

private:
    sqlite3_stmt* m_p = nullptr;
};

uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

CFtsQuery::CFtsQuery() = default;

CFtsQuery::~CFtsQuery()
{
    Close();
}

int CFtsQuery::Open(const std::filesystem::path& db)
{
    Close();
    if (sqlite3_open_v2(db.c_str(), &m_pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Close();
        return -1;
    }
    // Entry starts are looked up once per hit: map the database into memory
    // instead of reading its pages one system call at a time.
    sqlite3_exec(m_pDb, "PRAGMA mmap_size=1073741824;", nullptr, nullptr, nullptr);
    const std::filesystem::path dat = db.parent_path() / FtsLayout::kDatName;
    m_pDat = std::fopen(dat.c_str(), "rb");
    if (!m_pDat || fseeko(m_pDat, 0, SEEK_END) != 0 || (m_nDatSize = ftello(m_pDat)) < 0) {
        Close();
        return -1;
    }
    return 0;
}

void CFtsQuery::Close()
{
    if (m_pDb)
        sqlite3_close(m_pDb);
    m_pDb = nullptr;
    if (m_pDat)
        std::fclose(m_pDat);
    m_pDat = nullptr;
    m_nDatSize = 0;
    std::vector<FTS_HIT>().swap(m_hits);
}

bool CFtsQuery::ReadList(int64_t nOffs, std::vector<uint32_t>& list)
{
    uint8_t count[4];
    if (nOffs < FtsLayout::kHeaderSize || nOffs > m_nDatSize - 4 || fseeko(m_pDat, nOffs, SEEK_SET) != 0 ||
        std::fread(count, 1, 4, m_pDat) != 4)
        return false;
    const uint32_t n = LE32(count);
    if (uint64_t(n) > uint64_t(m_nDatSize - nOffs - 4) / 4)
        return false;
    const size_t nOld = list.size();
    try {
        list.resize(nOld + n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Read straight into the list, then put each little-endian word in order.
    uint8_t* pBytes = reinterpret_cast<uint8_t*>(list.data() + nOld);
    if (n > 0 && std::fread(pBytes, 4, n, m_pDat) != n) {
        list.resize(nOld);
        return false;
    }
    for (uint32_t i = 0; i < n; ++i)
        list[nOld + i] = LE32(pBytes + size_t(i) * 4);
    return true;
}

void CFtsQuery::CollectLists(sqlite3_stmt* pStmt, std::vector<uint32_t>& list)
{
    int nRows = 0;
    while (!m_bAbort.load() && sqlite3_step(pStmt) == SQLITE_ROW) {
        ReadList(sqlite3_column_int64(pStmt, 0), list);
        ++nRows;
    }
    // One row per n-gram keeps its list in text order; more rows (or a
    // damaged file) need sorting before the binary searches.
    if (nRows > 1 || !std::is_sorted(list.begin(), list.end())) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

int CFtsQuery::SearchBigrams(const std::u16string& query, size_t nMaxHit, std::vector<uint32_t>& matches)
{
    const size_t L = query.size();
    const size_t nBigrams = (L + 1) / 2;
    if (nBigrams > size_t(FtsLayout::kMaxBigrams))
        return 0;
    CStatement select(m_pDb, FtsLayout::kSelectNgram);
    if (!select.Get())
        return 0;
    std::vector<std::vector<uint32_t>> lists(nBigrams);
    std::vector<uint32_t> deltas(nBigrams);
    for (size_t k = 0; k < nBigrams; ++k) {
        const bool bOverlap = (L % 2) == 1 && k + 1 == nBigrams;
        const size_t nAt = bOverlap ? L - 2 : 2 * k;
        deltas[k] = bOverlap ? uint32_t(4 * (k - 1) + 2) : uint32_t(4 * k);
        sqlite3_reset(select.Get());
        sqlite3_clear_bindings(select.Get());
        sqlite3_bind_text16(select.Get(), 1, query.data() + nAt, 4, SQLITE_TRANSIENT);
        CollectLists(select.Get(), lists[k]);
        if (lists[k].empty())
            return 0;
    }
    // The candidates rise, and so does each position wanted from list k:
    // the search in list k starts where the one before stopped.
    std::vector<size_t> from(nBigrams, 0);
    for (uint32_t p : lists[0]) {
        if (m_bAbort.load() || matches.size() >= nMaxHit)
            break;
        bool bMatch = true;
        for (size_t k = 1; k < nBigrams && bMatch; ++k) {
            const uint64_t want = uint64_t(p) + deltas[k];
            const std::vector<uint32_t>& list = lists[k];
            const auto it = std::lower_bound(list.begin() + std::ptrdiff_t(from[k]), list.end(), want,
                                             [](uint32_t a, uint64_t b) { return a < b; });
            from[k] = size_t(it - list.begin());
            bMatch = it != list.end() && *it == want;
        }
        if (bMatch)
            matches.push_back(p);
    }
    return int(matches.size());
}

int CFtsQuery::SearchOneChar(char16_t c, size_t nMaxHit, std::vector<uint32_t>& matches)
{
    CStatement select(m_pDb, FtsLayout::kSelectPrefix);
    if (!select.Get())
        return 0;
    std::u16string pattern;
    if (c == u'%' || c == u'_' || c == u'\\')
        pattern += u'\\';
    pattern += c;
    pattern += u'%';
    sqlite3_bind_text16(select.Get(), 1, pattern.data(), int(pattern.size() * 2), SQLITE_TRANSIENT);
    std::vector<uint32_t> list;
    while (matches.size() < nMaxHit && !m_bAbort.load() && sqlite3_step(select.Get()) == SQLITE_ROW) {
        list.clear();
        ReadList(sqlite3_column_int64(select.Get(), 0), list);
        for (size_t i = 0; i < list.size() && matches.size() < nMaxHit; ++i)
            matches.push_back(list[i]);
    }
    return int(matches.size());
}

void CFtsQuery::MakeHits(const std::vector<uint32_t>& matches)
{
    CStatement title(m_pDb, FtsLayout::kSelectTitle);
    if (!title.Get())
        return;
    m_hits.reserve(matches.size());
    for (uint32_t p : matches) {
        sqlite3_reset(title.Get());
        sqlite3_clear_bindings(title.Get());
        sqlite3_bind_int64(title.Get(), 1, p);
        int64_t nStart = p;
        if (sqlite3_step(title.Get()) == SQLITE_ROW) {
            const int64_t v = sqlite3_column_int64(title.Get(), 0);
            if (v >= 0 && v < int64_t(p))
                nStart = v;
        }
        FTS_HIT hit;
        hit.head = FtsLayout::ToAddress(uint32_t(nStart));
        hit.text = FtsLayout::ToAddress(p);
        m_hits.push_back(hit);
    }
}

int CFtsQuery::Search(std::u16string& query, int nMaxHit)
{
    m_hits.clear();
    if (!m_pDb || !m_pDat)
        return 0;
    m_bAbort.store(false);
    for (char16_t& c : query)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    if (query.empty() || nMaxHit < 1)
        return 0;
    std::vector<uint32_t> matches;
    // One read transaction for the whole search: otherwise every statement
    // takes and drops the file lock and checks the database header again.
    const bool bTransaction = sqlite3_exec(m_pDb, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    try {
        if (query.size() == 1)
            SearchOneChar(query[0], size_t(nMaxHit), matches);
        else
            SearchBigrams(query, size_t(nMaxHit), matches);
        MakeHits(matches);
    } catch (const std::bad_alloc&) {
        m_hits.clear();
    }
    if (bTransaction)
        sqlite3_exec(m_pDb, "COMMIT;", nullptr, nullptr, nullptr);
    return int(m_hits.size());
}
