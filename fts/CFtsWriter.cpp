// CFtsWriter.cpp -- building the two index files under temporary names.
//
// The database is made by the statements of FtsLayout.h in their order; the
// entry starts go in while the text is scanned (one transaction), the
// n-grams afterwards (a second one): each row's offs is the size of the data
// file before its list, a 64-bit value. Commit removes an old "fts.db"
// before renaming, so that an old database never pairs with a new data
// file: the data file is renamed first, the database last.
#include "fts/CFtsWriter.h"

#include <string>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "fts/CFtsNgramTable.h"
#include "fts/FtsLayout.h"
#include "fts/FtsProgress.h"
#include "text/Cp932.h"

namespace {

// Shifts fix the byte order whatever the host's own is, and p needs no alignment: 0x12345678 is
// stored as 78 56 34 12.
void PutLE32(uint8_t* p, uint32_t n)
{
    p[0] = uint8_t(n);
    p[1] = uint8_t(n >> 8);
    p[2] = uint8_t(n >> 16);
    p[3] = uint8_t(n >> 24);
}

// The error_code overload reports a failed removal in ec instead of throwing, which matters
// because the destructor gets here through Discard. A missing file is passed over.
void RemoveFile(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

CFtsWriter::CFtsWriter() = default;

CFtsWriter::~CFtsWriter()
{
    Discard();
}

bool CFtsWriter::Exec(const char* szSql)
{
    return sqlite3_exec(m_pDb, szSql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The size grows only after a full write, because WriteNgrams takes it as the offset of the next
// position list.
bool CFtsWriter::WriteBytes(const void* p, size_t n)
{
    if (std::fwrite(p, 1, n, m_pDat) != n)
        return false;
    m_nDatSize += int64_t(n);
    return true;
}

int CFtsWriter::Create(const std::filesystem::path& folder, uint32_t nIndexMask)
{
    // A writer used again first drops its unfinished build and that build's lock.
    Discard();
    const int nLock = m_lock.Lock(folder / FtsLayout::kLockName, false);
    if (nLock <= 0)
        return nLock == 0 ? -2 : -1;
    // From here a non-empty m_folder tells Discard that there are build names to remove, so it is
    // set before either file is opened.
    m_folder = folder;
    m_datBuild = UniqueTempName(folder / FtsLayout::kDatBuildName);
    m_dbBuild = UniqueTempName(folder / FtsLayout::kDbBuildName);
    const std::filesystem::path& dat = m_datBuild;
    const std::filesystem::path& db = m_dbBuild;
    m_pDat = std::fopen(dat.c_str(), "wb");
    if (!m_pDat) {
        Discard();
        return -1;
    }
    // SQLite can hand back a connection even when opening fails; it stays in m_pDb so that Discard
    // closes it. After the first failure bOk skips the remaining steps.
    bool bOk = sqlite3_open_v2(db.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    for (const char* szSql : FtsLayout::kCreateStatements)
        bOk = bOk && Exec(szSql);
    sqlite3_stmt* pInfo = nullptr;
    bOk = bOk && sqlite3_prepare_v2(m_pDb, FtsLayout::kInsertInfo, -1, &pInfo, nullptr) == SQLITE_OK;
    bOk = bOk && sqlite3_bind_int(pInfo, 1, FtsLayout::kVersion) == SQLITE_OK &&
          sqlite3_bind_int64(pInfo, 2, nIndexMask) == SQLITE_OK && sqlite3_step(pInfo) == SQLITE_DONE;
    // Finalizing null does nothing, so this also serves a failed prepare.
    sqlite3_finalize(pInfo);
    bOk = bOk && sqlite3_prepare_v2(m_pDb, FtsLayout::kInsertNgram, -1, &m_pInsertNgram, nullptr) == SQLITE_OK;
    bOk = bOk && sqlite3_prepare_v2(m_pDb, FtsLayout::kInsertTitle, -1, &m_pInsertTitle, nullptr) == SQLITE_OK;
    bOk = bOk && Exec("BEGIN;");
    if (!bOk) {
        Discard();
        return -1;
    }
    // WriteNgrams requires this flag and Commit refuses it, which forces the order Create,
    // AddTitle calls, WriteNgrams, Commit.
    m_bInTransaction = true;
    return 0;
}

void CFtsWriter::AddTitle(uint32_t nPos)
{
    if (!m_pInsertTitle)
        return;
    // Bound as 64 bits because a position of 0x80000000 or more would turn negative as an int.
    sqlite3_bind_int64(m_pInsertTitle, 1, nPos);
    sqlite3_step(m_pInsertTitle);
    sqlite3_reset(m_pInsertTitle);
    sqlite3_clear_bindings(m_pInsertTitle);
}

int CFtsWriter::WriteNgrams(const CFtsNgramTable& table, FTS_PROGRESS& progress)
{
    if (!m_pDb || !m_pDat || !m_bInTransaction)
        return -1;
    m_bInTransaction = false;
    if (!Exec("COMMIT;") || !Exec("BEGIN;"))
        return -1;
    m_bInTransaction = true;
    const std::vector<uint64_t> keys = table.SortedKeys();
    uint8_t header[FtsLayout::kHeaderSize];
    for (int i = 0; i < 4; ++i)
        header[i] = uint8_t(FtsLayout::kMagic[i]);
    PutLE32(header + 4, uint32_t(keys.size()));
    if (!WriteBytes(header, sizeof(header)))
        return -1;
    // The progress counters are int, so a larger count is clamped.
    progress.Begin(keys.size() > size_t(INT32_MAX) ? INT32_MAX : int(keys.size()));
    std::vector<uint8_t> buf;
    for (uint64_t key : keys) {
        // Returning here leaves the transaction flag set, so CloseFiles rolls the rows back.
        if (progress.bAbort.load())
            return -1;
        const std::string bytes = CFtsNgramTable::KeyBytes(key);
        const std::u16string text = Cp932ToU16String(bytes);
        // The length is in bytes, not characters: two UTF-16 units give 4.
        sqlite3_bind_text16(m_pInsertNgram, 1, text.data(), int(text.size() * 2), SQLITE_TRANSIENT);
        // The offset is bound before the list is written. The first list starts at 8, after the
        // header; with 3 positions it takes 4 + 3 * 4 = 16 bytes, so the next row gets 24.
        sqlite3_bind_int64(m_pInsertNgram, 2, m_nDatSize);
        sqlite3_step(m_pInsertNgram);
        sqlite3_reset(m_pInsertNgram);
        sqlite3_clear_bindings(m_pInsertNgram);
        const std::vector<uint32_t>& list = *table.Positions(key);
        buf.resize(4 + list.size() * 4);
        PutLE32(buf.data(), uint32_t(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            PutLE32(buf.data() + 4 + i * 4, list[i]);
        if (!WriteBytes(buf.data(), buf.size()))
            return -1;
        progress.nDone.fetch_add(1);
    }
    m_bInTransaction = false;
    return Exec("COMMIT;") ? 0 : -1;
}

// Statements are finalized before the connection, since sqlite3_close refuses while any remain.
// The nulled members let this run repeatedly, and the zeroed size suits the next build.
void CFtsWriter::CloseFiles()
{
    if (m_pDb) {
        if (m_bInTransaction)
            Exec("ROLLBACK;");
        sqlite3_finalize(m_pInsertNgram);
        sqlite3_finalize(m_pInsertTitle);
        sqlite3_close(m_pDb);
    }
    m_pInsertNgram = nullptr;
    m_pInsertTitle = nullptr;
    m_pDb = nullptr;
    m_bInTransaction = false;
    if (m_pDat)
        std::fclose(m_pDat);
    m_pDat = nullptr;
    m_nDatSize = 0;
}

int CFtsWriter::Commit()
{
    if (!m_pDb || !m_pDat || m_bInTransaction) {
        Discard();
        return -1;
    }
    sqlite3_finalize(m_pInsertNgram);
    sqlite3_finalize(m_pInsertTitle);
    m_pInsertNgram = nullptr;
    m_pInsertTitle = nullptr;
    // Both close results count, as buffered data may fail to reach the disk only now.
    const bool bDbClosed = sqlite3_close(m_pDb) == SQLITE_OK;
    m_pDb = nullptr;
    const bool bDatClosed = std::fflush(m_pDat) == 0 && std::fclose(m_pDat) == 0;
    m_pDat = nullptr;
    if (!bDbClosed || !bDatClosed) {
        Discard();
        return -1;
    }
    std::error_code ec;
    std::filesystem::remove(m_folder / FtsLayout::kDbName, ec);
    std::filesystem::rename(m_datBuild, m_folder / FtsLayout::kDatName, ec);
    // Skipped after a failed first rename, whose error a second call would overwrite.
    if (!ec)
        std::filesystem::rename(m_dbBuild, m_folder / FtsLayout::kDbName, ec);
    if (ec) {
        Discard();
        return -1;
    }
    // With the folder cleared, the destructor's Discard finds nothing to remove. The lock goes
    // only after both renames.
    m_folder.clear();
    m_lock.Release();
    return 0;
}

void CFtsWriter::Discard()
{
    CloseFiles();
    if (!m_folder.empty()) {
        RemoveFile(m_dbBuild);
        // += extends the file name itself, where / would add a path component; SQLite's rollback
        // journal has this name.
        RemoveFile(std::filesystem::path(m_dbBuild) += "-journal");
        RemoveFile(m_datBuild);
        m_folder.clear();
    }
    // Released last, so no other build of the folder starts during the removal.
    m_lock.Release();
}
