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
// The subbook folder; the joined path as it is when no such folder exists.
std::filesystem::path SubbookFolder(const std::u16string& catalogPath, const SUBBOOK_INFO& subbook);
