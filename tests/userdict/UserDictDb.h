// UserDictDb.h -- test helpers for user dictionaries: a temporary database
// file, a header to create it with, direct SQL on the file (to look at the
// tables and to plant failures) and the hit list as plain values.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "userdict/CSQLIO.h"

namespace udtest {

// A header with the given title, index mask and content type.
SQL_HEADER MakeHeader(std::u16string_view title, int indexmask, int contenttype = 0);

// A database file in a fresh temporary folder (not yet created).
class CDbFile
{
public:
    CDbFile() : m_path(m_dir.Path() / "test.EBD") {}
    virtual ~CDbFile() = default;
    const std::filesystem::path& Path() const { return m_path; }
    std::u16string Path16() const { return m_path.u16string(); }
    const std::filesystem::path& Folder() const { return m_dir.Path(); }
private:
    qxtest::CTempDir m_dir;
    std::filesystem::path m_path;
};

// Runs sql on the file through its own connection; true when it worked.
bool Exec(const std::filesystem::path& path, const char* sql);
// The first column of every row of a query, as text.
std::vector<std::u16string> Column(const std::filesystem::path& path, const char* sql);
// The first column of the first row as a number (-1 when the query fails).
int64_t Scalar(const std::filesystem::path& path, const char* sql);

// The headwords of the store's hits (from the pool) and their row ids.
std::vector<std::u16string> HitWords(const CSQLIO& store);
std::vector<int> HitRows(const CSQLIO& store);
// The same headwords, sorted, for comparisons where SQLite's order is open.
std::vector<std::u16string> SortedHitWords(const CSQLIO& store);

}  // namespace udtest
