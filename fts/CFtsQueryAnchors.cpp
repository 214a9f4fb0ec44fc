// CFtsQueryAnchors.cpp -- the places of single characters in the index,
// for searches whose matches the bigram lists cannot find side by side
// (a query of several words, whose blanks and line breaks are no n-grams):
// every character of the text but the last starts an n-gram, a bigram or,
// before an escape sequence or a dropped character, a unigram, so the
// n-grams beginning with a character hold all its places.
#include "fts/CFtsQuery.h"

#include <algorithm>

#include <sqlite3.h>

#include "fts/FtsSql.h"

namespace {

// The n-grams from c up to the next character: those that begin with c
// (the index's text is compared by its bytes, UTF-8, in the order of the
// characters), through the index on ngram.
constexpr char kPrefixRows[] = "select ngram, offs from ngram_tbl where ngram >= ? and ngram < ?;";

}  // namespace

template <typename FN>
bool CFtsQuery::ForEachListStartingWith(const std::vector<char16_t>& firsts, FN&& fn)
{
    sqlite3_stmt* pRows = m_pDb ? FtsPrepare(m_pDb, kPrefixRows) : nullptr;
    if (!pRows)
        return false;
    bool bOk = true;
    for (char16_t c : firsts) {
        if (c == 0 || (c >= 0xD7FF && c <= 0xDFFF) || c == 0xFFFF) {
            bOk = false;
            break;
        }
        const char16_t from = c, to = char16_t(c + 1);
        sqlite3_reset(pRows);
        sqlite3_bind_text16(pRows, 1, &from, 2, SQLITE_TRANSIENT);
        sqlite3_bind_text16(pRows, 2, &to, 2, SQLITE_TRANSIENT);
        int rc = SQLITE_ROW;
        while (!m_bAbort.load(std::memory_order_relaxed) && (rc = sqlite3_step(pRows)) == SQLITE_ROW) {
            const char16_t* p = static_cast<const char16_t*>(sqlite3_column_text16(pRows, 0));
            if (p && p[0] == c)
                fn(sqlite3_column_int64(pRows, 1));
        }
        if (rc != SQLITE_DONE && !m_bAbort.load(std::memory_order_relaxed)) {
            bOk = false;
            break;
        }
    }
    sqlite3_finalize(pRows);
    return bOk;
}

int64_t CFtsQuery::CountStartingWith(const std::vector<char16_t>& firsts)
{
    int64_t nCount = 0;
    const bool bOk = ForEachListStartingWith(firsts, [&](int64_t nOffs) {
        uint8_t count[4];
        if (nOffs >= FtsLayout::kHeaderSize && nOffs <= m_nDatSize - 4 && ReadFully(nOffs, count, 4))
            nCount += int64_t(uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 |
                              uint32_t(count[3]) << 24);
    });
    return bOk ? nCount : -1;
}

int CFtsQuery::EntriesStartingWith(const std::vector<char16_t>& firsts, std::vector<uint32_t>& entries,
                                   std::vector<uint32_t>& positions)
{
    entries.clear();
    positions.clear();
    if (!m_pDb || !m_titles.IsOpen())
        return 0;
    m_bAbort.store(false);
    if (!ForEachListStartingWith(firsts, [&](int64_t nOffs) { AppendList(nOffs, positions); }))
        return 0;
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    m_titles.Expect(positions.size());
    entries.resize(positions.size());
    m_titles.EntriesOf(positions.data(), positions.size(), entries.data());
    return 1;
}
