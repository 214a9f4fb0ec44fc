// FtsPlace.h -- the folder of a book's full-text index ("fts.db" and
// "fts.dat"): the folder of the book's text file, or, when that folder
// takes no files (a CD-ROM), a folder of the cache folder named after the
// text file's path and identity (storage/DerivedFile.h, "<key>-fts").
// Nothing here holds state.
#pragma once
#include <filesystem>

// 1 when folder holds both index files.
int FtsFolderHasIndex(const std::filesystem::path& folder);

// The index folder of textFile for a search: the text file's folder when
// the index is there, else the cache folder's when the index is there;
// empty when neither holds one. cacheFolder empty: the default one.
std::filesystem::path FtsIndexFolderOf(const std::filesystem::path& textFile,
                                       const std::filesystem::path& cacheFolder);

// Where a new index of textFile is written: the text file's folder when it
// takes files, else the cache folder's (created here); empty when neither
// can be had.
std::filesystem::path FtsBuildFolderOf(const std::filesystem::path& textFile,
                                       const std::filesystem::path& cacheFolder);
