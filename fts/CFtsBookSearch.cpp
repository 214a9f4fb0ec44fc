// CFtsBookSearch.cpp -- a book's full-text search through its index files.
// Results are relative to the text area; the entry start of each becomes a
// book address by adding the first page of the text area. The index is
// opened for the one search and closed after it.
#include "fts/CFtsBookSearch.h"

#include <filesystem>
#include <system_error>

#include "fts/FtsLayout.h"
#include "text/Cp932.h"
#include "text/PathText.h"

namespace {

constexpr size_t kMaxQueryUnits = 260;

}  // namespace

CFtsBookSearch::CFtsBookSearch() = default;

CFtsBookSearch::~CFtsBookSearch() = default;

int CFtsBookSearch::HasIndex(const std::filesystem::path& textFilePath)
{
    const std::filesystem::path folder = textFilePath.parent_path();
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / FtsLayout::kDbName, ec) &&
                   std::filesystem::is_regular_file(folder / FtsLayout::kDatName, ec)
               ? 1
               : 0;
}

int CFtsBookSearch::Search(const std::filesystem::path& textFilePath, uint32_t nTextFirstPage, const char* szQuery,
                           int nMaxHit, ADD_HIT pfnAdd, void* pContext)
{
    if (!szQuery || !pfnAdd || textFilePath.empty())
        return 0;
    const std::filesystem::path db = textFilePath.parent_path() / FtsLayout::kDbName;
    if (m_query.Open(db) != 0)
        return 0;
    std::u16string query = Utf16Head(Cp932ToU16String(szQuery), kMaxQueryUnits);
    const int n = m_query.Search(query, nMaxHit);
    int nAdded = 0;
    for (int i = 0; i < n; ++i) {
        ADDRPTR entry = m_query.GetHits()[i].head;
        if (entry.page > UINT32_MAX - nTextFirstPage)
            break;
        entry.page += nTextFirstPage;
        if (pfnAdd(pContext, entry) < 0)
            break;
        ++nAdded;
    }
    m_query.Close();
    return nAdded;
}
