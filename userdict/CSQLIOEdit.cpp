// CSQLIOEdit.cpp -- writing entries, their index rows and links.
//
// An entry and the index rows made from it are written inside one savepoint
// ("qx_entry"): when any row fails, the savepoint is rolled back and the
// call fails with nothing of the entry left behind. Savepoints nest inside
// a caller's Begin/Commit, and outside one a savepoint is a transaction of
// its own, so both cases keep the database consistent.
//
// Index rows made for an entry from a word W (its keyword, else its
// headword; then its kana when there is one), by the search mask:
//   flag 1   attribute 1, W (at most 255 units)
//   flag 4   attribute 4, W reversed character by character (255 units)
//   flag 16  attribute 16, each part of W between the keyword separators,
//            except "a" and "the"
#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "userdict/CSQLIO.h"
#include "userdict/UserDictText.h"

namespace {

// Index attribute flags.
constexpr int kAttrWord = 1;
constexpr int kAttrEndWord = 4;
constexpr int kAttrKeyword = 16;
constexpr int kAttrCross = 32;
// Header indexmask flag: word searches go through altindex.
constexpr int kMaskWordIndex = 1;
// Entries of a bulk insert written under one savepoint.
constexpr int kBatchEntries = 64;

// 1 when the word is stored for attribute (empty words and, for keyword
// and cross rows, "a" and "the" are not).
bool IsIndexed(int attribute, std::u16string_view keyword)
{
    if (keyword.empty())
        return false;
    return !((attribute == kAttrKeyword || attribute == kAttrCross) && IsStopWord(keyword));
}

SQL_ENTRY EntryOf(const char16_t* headword, const char16_t* meaning, const char16_t* phonetic,
                  const char16_t* keyword, const char16_t* kana, const char16_t* idkey,
                  const char16_t* no, int level, int searchMask)
{
    SQL_ENTRY e;
    e.headword = TextOf(headword);
    e.meaning = TextOf(meaning);
    e.phonetic = TextOf(phonetic);
    e.keyword = TextOf(keyword);
    e.kana = TextOf(kana);
    e.idkey = TextOf(idkey);
    e.no = TextOf(no);
    e.level = level;
    e.searchMask = searchMask;
    return e;
}

}  // namespace

template <typename F> int CSQLIO::InSavepoint(F body)
{
    if (!S(kSavepoint).Run())
        return 0;
    if (body() && S(kRelease).Run()) {
        SyncTransaction();
        return 1;
    }
    S(kRollbackTo).Run();
    S(kRelease).Run();
    SyncTransaction();
    return 0;
}

int CSQLIO::WriteIndexRow(int64_t nId, int attribute, std::u16string_view tag, std::u16string_view keyword)
{
    if (!IsIndexed(attribute, keyword))
        return 1;
    std::u16string reversed;
    std::u16string_view stored;
    if (attribute & kAttrEndWord) {
        reversed = ReverseChars(keyword);
        stored = HeadUnits(reversed, kMaxWordUnits);
    } else {
        stored = HeadUnits(keyword, kMaxWordUnits);
    }
    CSqlStmt& stmt = S(kInsertIndex);
    const int bBound = stmt.BindInt(1, nId) & stmt.BindInt(2, attribute) & stmt.BindText(3, tag) &
                       stmt.BindText(4, stored);
    if (!bBound) {
        stmt.Reset();
        return 0;
    }
    return stmt.Run();
}

int CSQLIO::WriteIndexRows(int64_t nId, std::u16string_view word, int searchMask)
{
    const std::u16string_view head = HeadUnits(word, kMaxWordUnits);
    if ((searchMask & kAttrWord) && !WriteIndexRow(nId, kAttrWord, {}, head))
        return 0;
    // The whole word is reversed, so that the ends of long words are kept.
    if ((searchMask & kAttrEndWord) && !WriteIndexRow(nId, kAttrEndWord, {}, word))
        return 0;
    if (searchMask & kAttrKeyword)
        for (std::u16string_view part : SplitKeywords(head))
            if (!WriteIndexRow(nId, kAttrKeyword, {}, part))
                return 0;
    return 1;
}

int CSQLIO::InsertRows(const SQL_ENTRY& e, int64_t* pId)
{
    CSqlStmt& stmt = S(kInsertEntry);
    const std::u16string_view keywordColumn =
        (m_header.indexmask & kMaskWordIndex) ? std::u16string_view() : (e.keyword.empty() ? e.headword : e.keyword);
    const int bBound = stmt.BindText(1, e.idkey) & stmt.BindText(2, e.no) & stmt.BindText(3, e.headword) &
                       stmt.BindText(4, e.meaning) & stmt.BindText(5, e.phonetic) &
                       stmt.BindText(6, keywordColumn) & stmt.BindText(7, e.kana) & stmt.BindInt(8, e.level);
    if (!bBound) {
        stmt.Reset();
        return 0;
    }
    if (!stmt.Run())
        return 0;
    const int64_t nId = sqlite3_last_insert_rowid(m_pDb);
    if (!WriteIndexRows(nId, e.keyword.empty() ? e.headword : e.keyword, e.searchMask))
        return 0;
    if (!e.kana.empty() && !WriteIndexRows(nId, e.kana, e.searchMask))
        return 0;
    for (int i = 0; i < e.nExtra && e.pExtra; ++i) {
        const SQL_INDEX_ROW& row = e.pExtra[i];
        if (!WriteIndexRow(nId, row.attribute, row.tag, row.keyword))
            return 0;
    }
    *pId = nId;
    return 1;
}

int CSQLIO::Insert(const char16_t* headword, const char16_t* meaning, const char16_t* phonetic,
                   const char16_t* keyword, const char16_t* kana, const char16_t* idkey,
                   const char16_t* no, int level, int searchMask, int* pId)
{
    if (pId)
        *pId = -1;
    if (!m_bOpen)
        return -1;
    const SQL_ENTRY e = EntryOf(headword, meaning, phonetic, keyword, kana, idkey, no, level, searchMask);
    int64_t nId = -1;
    if (!InSavepoint([&] { return InsertRows(e, &nId); }))
        return Failure();
    if (pId)
        *pId = int(nId);
    return 0;
}

int CSQLIO::InsertMany(const SQL_ENTRY* pEntries, int n, int* pIds)
{
    for (int i = 0; pIds && i < n; ++i)
        pIds[i] = -1;
    if (!m_bOpen || !pEntries || n <= 0)
        return 0;
    SyncTransaction();
    const bool bOwnTransaction = !m_bInTransaction;
    if (bOwnTransaction && Begin() != 0)
        return 0;
    std::vector<int64_t> ids(size_t(n), -1);
    int nWritten = 0;
    bool bLost = false;
    for (int nStart = 0; nStart < n && !bLost; nStart += kBatchEntries) {
        const int nEnd = std::min(n, nStart + kBatchEntries);
        // The whole group in one savepoint; should an entry fail, the group
        // is rolled back and written again one savepoint per entry.
        const auto group = [&] {
            for (int i = nStart; i < nEnd; ++i)
                if (!InsertRows(pEntries[i], &ids[size_t(i)]))
                    return 0;
            return 1;
        };
        if (InSavepoint(group)) {
            nWritten += nEnd - nStart;
        } else {
            for (int i = nStart; i < nEnd; ++i) {
                ids[size_t(i)] = -1;
                if (m_bInTransaction && InSavepoint([&] { return InsertRows(pEntries[i], &ids[size_t(i)]); }))
                    ++nWritten;
                else
                    ids[size_t(i)] = -1;
            }
        }
        // SQLite gave the whole transaction up (a full disk, an I/O error):
        // nothing of the batch is kept.
        bLost = !m_bInTransaction;
    }
    if (!bLost && bOwnTransaction && Commit() != 0) {
        sqlite3_exec(m_pDb, "ROLLBACK;", nullptr, nullptr, nullptr);
        m_bInTransaction = false;
        bLost = true;
    }
    if (bLost)
        return 0;
    for (int i = 0; pIds && i < n; ++i)
        pIds[i] = int(ids[size_t(i)]);
    return nWritten;
}

int CSQLIO::Update(int id, const char16_t* headword, const char16_t* meaning, const char16_t* phonetic,
                   const char16_t* keyword, const char16_t* kana, const char16_t* idkey,
                   const char16_t* no, int level, int searchMask)
{
    if (!m_bOpen)
        return -1;
    const SQL_ENTRY e = EntryOf(headword, meaning, phonetic, keyword, kana, idkey, no, level, searchMask);
    const auto body = [&] {
        // Unlike Insert, the keyword column always gets the keyword or the
        // headword, whatever the index mask says.
        CSqlStmt& stmt = S(kUpdateEntry);
        const int bBound = stmt.BindText(1, e.idkey) & stmt.BindText(2, e.no) & stmt.BindText(3, e.headword) &
                           stmt.BindText(4, e.meaning) & stmt.BindText(5, e.phonetic) &
                           stmt.BindText(6, e.keyword.empty() ? e.headword : e.keyword) &
                           stmt.BindText(7, e.kana) & stmt.BindInt(8, e.level) & stmt.BindInt(9, id);
        if (!bBound) {
            stmt.Reset();
            return 0;
        }
        if (!stmt.Run() || sqlite3_changes(m_pDb) == 0)
            return 0;
        CSqlStmt& clear = S(kDeleteIndex);
        clear.BindInt(1, id);
        if (!clear.Run())
            return 0;
        if (!WriteIndexRows(id, e.keyword.empty() ? e.headword : e.keyword, e.searchMask))
            return 0;
        return e.kana.empty() || WriteIndexRows(id, e.kana, e.searchMask) ? 1 : 0;
    };
    return InSavepoint(body) ? 0 : -1;
}

int CSQLIO::Delete(int id)
{
    if (!m_bOpen)
        return -1;
    const auto body = [&] {
        CSqlStmt& entry = S(kDeleteEntry);
        entry.BindInt(1, id);
        if (!entry.Run() || sqlite3_changes(m_pDb) == 0)
            return 0;
        for (Stmt e : {kDeleteIndex, kDeleteInfo, kDeleteLinks, kDeleteBackLinks}) {
            S(e).BindInt(1, id);
            if (!S(e).Run())
                return 0;
        }
        return 1;
    };
    return InSavepoint(body) ? 0 : -1;
}

int CSQLIO::InsertIndex(int id, int attribute, const char16_t* tag, const char16_t* keyword)
{
    if (!m_bOpen || !IsIndexed(attribute, TextOf(keyword)))
        return -1;
    return WriteIndexRow(id, attribute, TextOf(tag), TextOf(keyword)) ? 0 : -1;
}

int CSQLIO::DeleteIndex(int id)
{
    if (!m_bOpen)
        return -1;
    CSqlStmt& stmt = S(kDeleteIndex);
    stmt.BindInt(1, id);
    return stmt.Run() ? 0 : -1;
}

int CSQLIO::InsertLink(int id, int attribute, int relid, int seq, const char16_t* comment)
{
    if (!m_bOpen)
        return -1;
    CSqlStmt& stmt = S(kInsertLink);
    const int bBound = stmt.BindInt(1, id) & stmt.BindInt(2, attribute) & stmt.BindInt(3, relid) &
                       stmt.BindInt(4, seq) & stmt.BindText(5, HeadUnits(TextOf(comment), kMaxWordUnits));
    if (!bBound) {
        stmt.Reset();
        return -1;
    }
    return stmt.Run() ? 0 : -1;
}
