// FormatFiles.h -- the dictionaries of the formats that are not books
// (the files Quillex::Dictionary::IsDictionaryFile names) below the --dicts
// folders. The engine's own scan finds books only; the tool adds
// these files to the group with AddCatalog after the group is opened.
#pragma once
#include <filesystem>
#include <vector>

namespace Quillex {
class Dictionary;
}

// Those files (and DSL sources, .dsl and .dsl.dz) in each folder and up to
// three folder levels below it, sorted by path within a folder.
std::vector<std::filesystem::path> FindFormatFiles(const std::filesystem::path& folder);

// Adds every file FindFormatFiles names below the folders that the group
// does not hold yet (for the first two, the engine's dictionary folders:
// the files its scan passed, when it scanned; a DSL source by its index,
// made on first use); returns the number added.
int AddFormatFiles(Quillex::Dictionary& d, const std::vector<std::filesystem::path>& folders);
