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

int CFtsBookSearch::HasIndex(const std::filesystem::path& textFilePath)
{
    const std::filesystem::path folder = textFilePath.parent_path();
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / FtsLayout::kDbName, ec) &&
                   std::filesystem::is_regular_file(folder / FtsLayout::kDatName, ec)
               ? 1
               : 0;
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

void CFtsBookSearch::Close()
{
    m_query.Close();
    m_open = INDEX_STAMP();
}

int CFtsBookSearch::Search(const std::filesystem::path& textFilePath, uint32_t nTextFirstPage, const char* szQuery,
                           int nMaxHit, ADD_HIT pfnAdd, void* pContext)
{
    if (!szQuery || !pfnAdd || textFilePath.empty())
        return 0;
    INDEX_STAMP now;
    if (!StampIndex(textFilePath.parent_path(), now)) {
        Close();   // removed: nothing is searched through the old files
        return 0;
    }
    if (!m_query.IsOpen() || !(now == m_open)) {
        Close();
        if (m_query.Open(now.folder / FtsLayout::kDbName) != 0)
            return 0;
        m_open = now;
    }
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
