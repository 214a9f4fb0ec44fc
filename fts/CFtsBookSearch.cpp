// CFtsBookSearch.cpp -- a book's full-text search through its index files.
// Results are relative to the text area; the entry start of each becomes a
// book address by adding the first page of the text area.
// The index is kept open from one search to the next. Before each search
// both files are looked at (device, inode, size, last write and status
// change); when the folder or any of these differ from the files that were
// opened, the open index is closed and the new files opened. The stamps are
// taken before the files are opened, so a file replaced in between is seen
// by the next search, never missed. The index builder writes new files and
// renames them over the old ones, which gives them new inodes.
#include "fts/CFtsBookSearch.h"
#include "fts/FtsPlace.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "fts/FtsLayout.h"
#include "text/Cp932.h"
#include "text/PathText.h"

namespace {

constexpr size_t kMaxQueryUnits = 260;

int64_t Nanoseconds(const struct timespec& t)
{
    return int64_t(t.tv_sec) * 1000000000 + int64_t(t.tv_nsec);
}

}  // namespace

CFtsBookSearch::CFtsBookSearch() = default;

CFtsBookSearch::~CFtsBookSearch() = default;

int CFtsBookSearch::HasIndex(const std::filesystem::path& textFilePath, const std::filesystem::path& cacheFolder)
{
    return FtsIndexFolderOf(textFilePath, cacheFolder).empty() ? 0 : 1;
}

bool CFtsBookSearch::StampIndex(const std::filesystem::path& folder, INDEX_STAMP& stamp)
{
    stamp.folder = folder;
    const auto stampFile = [](const std::filesystem::path& path, FILE_STAMP& out) {
        struct stat st = {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        out.nDev = uint64_t(st.st_dev);
        out.nInode = uint64_t(st.st_ino);
        out.nSize = int64_t(st.st_size);
        out.nModified = Nanoseconds(st.st_mtim);
        out.nChanged = Nanoseconds(st.st_ctim);
        return true;
    };
    return stampFile(folder / FtsLayout::kDbName, stamp.db) && stampFile(folder / FtsLayout::kDatName, stamp.dat);
}

bool CFtsBookSearch::OpenIndexOf(const std::filesystem::path& textFilePath)
{
    INDEX_STAMP now;
    const std::filesystem::path folder = FtsIndexFolderOf(textFilePath, m_cacheFolder);
    if (folder.empty() || !StampIndex(folder, now)) {
        Close();   // removed: nothing is searched through the old files
        return false;
    }
    if (!m_query.IsOpen() || !(now == m_open)) {
        Close();
        if (m_query.Open(now.folder / FtsLayout::kDbName) != 0)
            return false;
        m_open = now;
    }
    return true;
}

int CFtsBookSearch::CandidatePages(const std::filesystem::path& textFilePath, uint32_t nTextFirstPage,
                                   const std::vector<std::vector<char16_t>>& anchors, std::vector<PAGE_RANGE>& pages)
{
    pages.clear();
    if (anchors.empty() || !OpenIndexOf(textFilePath))
        return 0;
    const std::vector<char16_t>* pRarest = nullptr;
    int64_t nFewest = 0;
    for (const std::vector<char16_t>& anchor : anchors) {
        const int64_t n = m_query.CountStartingWith(anchor);
        if (n < 0)
            return 0;
        if (!pRarest || n < nFewest) {
            pRarest = &anchor;
            nFewest = n;
        }
        if (n == 0)
            break;
    }
    std::vector<uint32_t> entries, positions;
    if (!m_query.EntriesStartingWith(*pRarest, entries, positions))
        return 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const uint64_t nFirst = uint64_t(nTextFirstPage) + entries[i] / FtsLayout::kPageSize;
        // The rest of a match lies on the place's page or the next.
        const uint64_t nLast = uint64_t(nTextFirstPage) + positions[i] / FtsLayout::kPageSize + 1;
        if (nLast > UINT32_MAX)
            break;
        if (!pages.empty() && nFirst <= uint64_t(pages.back().nLast) + 1)
            pages.back().nLast = std::max(pages.back().nLast, uint32_t(nLast));
        else
            pages.push_back({uint32_t(nFirst), uint32_t(nLast)});
    }
    return 1;
}

void CFtsBookSearch::Close()
{
    m_query.Close();
    m_open = INDEX_STAMP();
}

int CFtsBookSearch::Search(const std::filesystem::path& textFilePath, uint32_t nTextFirstPage, const char* szQuery,
                           int nMaxHit, ADD_HIT pfnAdd, void* pContext)
{
    if (!szQuery || !pfnAdd || !OpenIndexOf(textFilePath))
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
    return nAdded;
}
