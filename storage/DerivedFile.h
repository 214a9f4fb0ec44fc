// DerivedFile.h -- where a file made from a dictionary's own file goes (an
// offset cache, an index): beside the dictionary when its folder takes new
// files, else in the cache folder under a name keyed by the source file's
// path and identity, so dictionaries on read-only media get them too.
//
// The cache folder is the one the engine is given, else
// $XDG_CACHE_HOME/quillex, else $HOME/.cache/quillex. A cache name is
// "<16 hex digits>-<the name it would have beside>", the digits a hash of
// the source's absolute path, device, inode, size and modification time: a
// source that changes gets a new name, so a stale cache file is never read
// for it. Nothing here holds state.
#pragma once
#include <filesystem>
#include <string>

// 1 when a file can be created in folder now (tried with a file of a name
// of this process's own, removed at once), else 0. Permission bits alone
// do not say it: root writes where they forbid it, and read-only mounts and
// immutable folders refuse everyone.
int FolderTakesFiles(const std::filesystem::path& folder);

// The cache folder: configured when not empty, else from the environment
// as above; empty when none can be named. Not created here.
std::filesystem::path CacheFolderOf(const std::filesystem::path& configured);

// The cache file for source whose place beside it would be beside; empty
// when source cannot be read (no identity) or no cache folder is named.
std::filesystem::path CachedFileOf(const std::filesystem::path& beside, const std::filesystem::path& source,
                                   const std::filesystem::path& configured);

// Where the derived file beside of source is read and written: beside when
// its folder takes files, or when it exists there and is not older than the
// source; else CachedFileOf (which may be empty: nowhere). With bForceCache,
// and for files below /usr (installed by the system's packages, which root
// could write beside), the folder beside is not used.
std::filesystem::path DerivedFileOf(const std::filesystem::path& beside, const std::filesystem::path& source,
                                    const std::filesystem::path& configured, bool bForceCache = false);

// Creates the folders down to the one path is in (the cache folder's own
// mode 0700); 1 when that folder exists afterwards.
int MakeFolderOf(const std::filesystem::path& path);
