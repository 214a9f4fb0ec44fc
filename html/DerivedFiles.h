// DerivedFiles.h -- writing the files the page builder derives from books
// (gaiji bitmaps, pictures, sounds) under the data folder's "files" folder.
// A name that comes from book data is reduced to letters, digits, '_', '-'
// and inner '.', so that no file is ever written outside the folder given.
// A file is written to a temporary name in its folder and then renamed, so
// that a page never shows half a file; a file that already holds the same
// bytes is left as it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Results of WriteDerivedFile.
constexpr int kDerivedWritten = 1;
constexpr int kDerivedReused = 2;   // the file was already there with these bytes
constexpr int kDerivedFailed = 0;

// Writes n bytes to folder / SafeFileName(name). The folder must exist.
// *pbRenamed (may be null) tells whether the name had to be changed.
int WriteDerivedFile(const std::filesystem::path& folder, const std::string& name, const uint8_t* pData, size_t n,
                     bool* pbRenamed = nullptr);

// A path as the value of an HTML attribute: quotes, '&', '<' and '>' as
// entities (a folder name may hold any character; '>' would end the tag
// for the highlighting pass).
std::u16string EscapedAttributePath(const std::u16string& path);
