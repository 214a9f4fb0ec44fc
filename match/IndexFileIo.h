// IndexFileIo.h -- how the matching layer's index files (the folded
// headword index, the suggestion index) reach the disk and come back: a
// whole image written under a temporary name of the writer's own and
// renamed into place, so a reader never sees half a file and two writers
// never share one; read back through a read-only mapping, or from bytes in
// memory copied to memory aligned as a mapping is.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

// Writes bytes as path: 1, or 0 with nothing left behind.
int WriteIndexFile(const std::filesystem::path& path, const std::string& bytes);

// The regular file path mapped read-only, *pnSize its size; null when it
// cannot be opened or mapped or is shorter than nMinimum bytes. The mapping
// lives as long as the pointer returned.
std::shared_ptr<const char> MapIndexFile(const std::filesystem::path& path, size_t nMinimum, size_t* pnSize);

// A copy of bytes in memory aligned for any record type.
std::shared_ptr<const char> CopyIndexImage(const std::string& bytes);
