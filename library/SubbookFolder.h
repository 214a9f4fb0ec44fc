// SubbookFolder.h -- where the files of a book's subbook lie: the folder of
// its catalog path joined with the subbook's directory name (trailing blanks
// cut), found without regard to case.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include "reader/CCatalog.h"

// The first nMax bytes of szDir (up to its NUL) without trailing blanks.
std::string TrimmedDirName(const char* szDir, size_t nMax);
// True when name (a directory or font file name from a catalog) is a single
// path component: no '/', not "." or "..", so it cannot reach outside the book.
bool IsPlainFileName(const std::string& name);
// The subbook folder; the joined path as it is when no such folder exists.
// Empty when the directory name is not a plain file name (the subbook is then
// missing).
std::filesystem::path SubbookFolder(const std::filesystem::path& catalogPath, const SUBBOOK_INFO& subbook);
