// EpwingVersion.h -- the compression version to open a book's text file
// with, read from the subbook's record in the book's CATALOGS.
// Owns nothing; reads the catalog anew at every call.
#pragma once

#include <filesystem>

// 4, 6 or the catalog record's character-code byte; 0 when infname is not a
// HONMON* file in a DATA folder, or its book's catalog cannot be read.
int EpwingVersion(const std::filesystem::path& infname);
