// FtsPlace.cpp -- where a book's full-text index lies or goes: beside its
// text file, or in the cache folder when that folder takes no files.
#include "fts/FtsPlace.h"

#include <system_error>

#include "fts/FtsLayout.h"
#include "storage/DerivedFile.h"

namespace fs = std::filesystem;

namespace {

// The cache folder's index folder of textFile (may be empty).
fs::path CachedIndexFolder(const fs::path& textFile, const fs::path& cacheFolder)
{
    return CachedFileOf(textFile.parent_path() / "fts", textFile, cacheFolder);
}

}  // namespace

int FtsFolderHasIndex(const fs::path& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / FtsLayout::kDbName, ec) &&
                   fs::is_regular_file(folder / FtsLayout::kDatName, ec)
               ? 1
               : 0;
}

fs::path FtsIndexFolderOf(const fs::path& textFile, const fs::path& cacheFolder)
{
    if (textFile.empty())
        return {};
    const fs::path beside = textFile.parent_path();
    if (FtsFolderHasIndex(beside))
        return beside;
    const fs::path cached = CachedIndexFolder(textFile, cacheFolder);
    return FtsFolderHasIndex(cached) ? cached : fs::path();
}

fs::path FtsBuildFolderOf(const fs::path& textFile, const fs::path& cacheFolder)
{
    if (textFile.empty())
        return {};
    const fs::path beside = textFile.parent_path();
    if (FolderTakesFiles(beside))
        return beside;
    const fs::path cached = CachedIndexFolder(textFile, cacheFolder);
    if (cached.empty() || !MakeFolderOf(cached / FtsLayout::kDbName) || !FolderTakesFiles(cached))
        return {};
    return cached;
}
