// CSQLIOSearch.cpp -- the searches of a user dictionary and their hit list.
//
// Conditions by search mode (the query is always a bound value):
//   0         exact: with indexmask flag 1 an altindex row of attribute 1
//             whose keyword equals the query, else keyword or kana equals it
//   flag 1    word: with indexmask flag 1 an altindex row of attribute mode
//             whose keyword starts with the query, else keyword or kana does
//   16, 32    keyword, cross: an altindex row of attribute mode starting
//             with the query
//   flag 4    end word: an altindex row of attribute mode starting with the
//             query reversed (at most 255 units)
// Equality follows the columns' NOCASE collation. "Starts with" is LIKE
// with the query's own "\", "%" and "_" escaped and "%" appended, so the
// query matches only as the text it is; LIKE ignores the case of ASCII
// letters. An empty query finds nothing.
//
// Hits: see SQL_HIT. Each search replaces the list; the records start with
// room for 1024 and the pool with 16384 bytes, both grown as needed.
#include <sqlite3.h>

#include "userdict/CSQLIO.h"
#include "userdict/UserDictText.h"

namespace {

constexpr size_t kFirstHits = 1024;
constexpr size_t kFirstPoolBytes = 16384;
constexpr size_t kMaxIdKeyUnits = 32;
// Virtual machine steps between two looks at the stop flag of a text scan.
constexpr int kStopPollSteps = 1000;

// SQLite's progress handler: a non-zero result interrupts the statement.
// T is the type of the caller's stop flag.
template <typename T>
int StopRequested(void* pFlag)
{
    return static_cast<const std::atomic<T>*>(pFlag)->load(std::memory_order_relaxed) != 0;
}

// 1 and *pnRow set when key is "row(" decimal digits ")".
int ParseRowKey(std::u16string_view key, int64_t* pnRow)
{
    constexpr std::u16string_view kPrefix = u"row(";
    if (key.size() < kPrefix.size() + 2 || key.substr(0, kPrefix.size()) != kPrefix || key.back() != u')')
        return 0;
    const std::u16string_view digits = key.substr(kPrefix.size(), key.size() - kPrefix.size() - 1);
    if (digits.size() > 18)
        return 0;
    int64_t n = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c - u'0');
    }
    *pnRow = n;
    return 1;
}

}  // namespace

void CSQLIO::ClearHits()
{
    m_hits.clear();
    m_pool.clear();
}

int CSQLIO::AddHit(int64_t nRowId, std::u16string_view headword)
{
    if (m_hits.capacity() == 0)
        m_hits.reserve(kFirstHits);
    if (m_pool.capacity() == 0)
        m_pool.reserve(kFirstPoolBytes);
    const std::u16string_view head = HeadUnits(headword, kMaxWordUnits);
    SQL_HIT hit;
    hit.bookno = uint32_t(m_header.bookno);
    hit.rowid = uint32_t(nRowId);
    hit.poolOffset = uint32_t(m_pool.size());
    hit.length = uint32_t(head.size() * 2);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(head.data());
    m_pool.insert(m_pool.end(), p, p + head.size() * 2);
    m_pool.insert(m_pool.end(), 2, uint8_t(0));
    m_hits.push_back(hit);
    return int(m_hits.size());
}

int CSQLIO::CollectHits(CSqlStmt& stmt, int maxHit, int* pTruncated)
{
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        const int nCount = AddHit(stmt.ColumnInt(0), stmt.ColumnText(1));
        if (maxHit >= 1 && nCount >= maxHit) {
            if (pTruncated)
                *pTruncated = 1;
            break;
        }
    }
    stmt.Reset();
    // A page that cannot be read ends the search: its hits would be a part
    // that looks whole.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        NoteStepFailure(rc);
        ClearHits();
        return -1;
    }
    m_szProblem.clear();
    return int(m_hits.size());
}

int CSQLIO::Search(const char16_t* query, int mode, int maxHit, int* pTruncated)
{
    ClearHits();
    if (pTruncated)
        *pTruncated = 0;
    const std::u16string_view q = TextOf(query);
    if (!m_bOpen || q.empty() || mode < 0)
        return 0;
    const bool bWordIndex = (m_header.indexmask & 1) != 0;
    std::u16string pattern;
    Stmt e;
    if (mode == 0) {
        e = bWordIndex ? kExactIndex : kExactBook;
    } else if (mode & 1) {
        e = bWordIndex ? kPrefixIndex : kPrefixBook;
        pattern = LikeEscape(q) + u'%';
    } else if (mode & (16 | 32)) {
        e = kPrefixIndex;
        pattern = LikeEscape(q) + u'%';
    } else if (mode & 4) {
        e = kPrefixIndex;
        pattern = LikeEscape(HeadUnits(ReverseChars(q), kMaxWordUnits)) + u'%';
    } else {
        return 0;
    }
    CSqlStmt& stmt = S(e);
    int bBound = stmt.BindText(1, e == kExactIndex || e == kExactBook ? q : std::u16string_view(pattern));
    if (e == kPrefixIndex)
        bBound &= stmt.BindInt(2, mode);
    if (!bBound) {
        stmt.Reset();
        return 0;
    }
    return CollectHits(stmt, maxHit, pTruncated);
}

int CSQLIO::SearchById(const char16_t* key)
{
    ClearHits();
    const std::u16string_view k = TextOf(key);
    if (!m_bOpen || k.empty())
        return 0;
    int64_t nRow = 0;
    if (k.substr(0, 4) == u"row(") {
        if (!ParseRowKey(k, &nRow))
            return 0;
        CSqlStmt& stmt = S(kByRowId);
        stmt.BindInt(1, nRow);
        return CollectHits(stmt, 0, nullptr);
    }
    CSqlStmt& stmt = S(kByIdKey);
    stmt.BindText(1, HeadUnits(k, kMaxIdKeyUnits));
    return CollectHits(stmt, 0, nullptr);
}

int CSQLIO::SearchText(const char16_t* query, int maxHit, int* pTruncated,
                       const std::atomic<uint16_t>* pStop, EB_PROGRESS progress, void* progressArg)
{
    return ScanText(query, maxHit, pTruncated, pStop, progress, progressArg);
}

int CSQLIO::SearchText(const char16_t* query, int maxHit, int* pTruncated,
                       const std::atomic<int>& stop, EB_PROGRESS progress, void* progressArg)
{
    return ScanText(query, maxHit, pTruncated, &stop, progress, progressArg);
}

template <typename T>
int CSQLIO::ScanText(const char16_t* query, int maxHit, int* pTruncated, const std::atomic<T>* pStop,
                     EB_PROGRESS progress, void* progressArg)
{
    ClearHits();
    if (pTruncated)
        *pTruncated = 0;
    const std::u16string_view q = TextOf(query);
    if (!m_bOpen || q.empty())
        return 0;
    const std::u16string pattern = u'%' + LikeEscape(q) + u'%';
    CSqlStmt& stmt = S(kText);
    if (!stmt.BindText(1, pattern)) {
        stmt.Reset();
        return 0;
    }
    // The flag is also looked at between rows, so that a scan that finds
    // nothing for a long time can still be stopped.
    if (pStop)
        sqlite3_progress_handler(m_pDb, kStopPollSteps, StopRequested<T>,
                                 const_cast<std::atomic<T>*>(pStop));
    bool bStopped = false;
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        const int nCount = AddHit(stmt.ColumnInt(0), stmt.ColumnText(1));
        if (maxHit > 0 && nCount >= maxHit) {
            bStopped = true;
            break;
        }
        if (progress)
            progress(progressArg, nCount, 0, 0);
        if (pStop && pStop->load(std::memory_order_relaxed) != 0) {
            bStopped = true;
            break;
        }
    }
    if (rc == SQLITE_INTERRUPT)
        bStopped = true;
    stmt.Reset();
    if (pStop)
        sqlite3_progress_handler(m_pDb, 0, nullptr, nullptr);
    if (pTruncated)
        *pTruncated = bStopped ? 1 : 0;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_INTERRUPT) {
        NoteStepFailure(rc);
        ClearHits();
        return -1;
    }
    m_szProblem.clear();
    return int(m_hits.size());
}

int CSQLIO::GetHits(const SQL_HIT** ppRecords, int* pCount) const
{
    if (ppRecords)
        *ppRecords = m_hits.empty() ? nullptr : m_hits.data();
    if (pCount)
        *pCount = int(m_hits.size());
    return m_hits.empty() ? -1 : 0;
}

int CSQLIO::ReadHit(const SQL_HIT& record, char16_t* headword, int nHeadCap, char16_t* meaning,
                    int nMeaningCap, char16_t* phonetic, int nPhoneticCap, char16_t* keyword,
                    int nKeywordCap, char16_t* kana, int nKanaCap, char16_t* idkey, int nIdKeyCap,
                    char16_t* no, int nNoCap, int* pLevel)
{
    return Read(int(record.rowid), headword, nHeadCap, meaning, nMeaningCap, phonetic, nPhoneticCap,
                keyword, nKeywordCap, kana, nKanaCap, idkey, nIdKeyCap, no, nNoCap, pLevel);
}
