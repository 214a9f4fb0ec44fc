// CZCompPath.h -- file-system helpers of the EBZip compressor: the output
// path of a compression or uncompression, the CD-ROM test, and file times
// and copies. UTF-16 paths become the platform's through text/PathText.h.
// Stateless free functions; none of them throws.
#pragma once
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace zcomppath {

// Output path before its extension is changed. Without an output folder
// (null or empty) it is the input path. Otherwise it is the folder with a
// separator appended when missing, then, with bTree set and an absolute
// input, the input path below its root (so that its folders repeat under the
// output folder), else only the input's file name. With bSebxa the last part
// is replaced by "HONMON".
std::u16string BuildOutputPath(const std::u16string& in, const char16_t* outFolder, bool bTree,
                               bool bSebxa);
// Cuts a final extension (from the last '.' after the last separator) and
// appends ext.
std::u16string ReplaceExtension(const std::u16string& path, const char16_t* ext);
// Folder part of a path (empty for a bare name) and the last part.
std::u16string FolderOf(const std::u16string& path);
std::u16string FileNameOf(const std::u16string& path);
// ASCII case-insensitive comparison of UTF-16 strings.
bool EqualNoCase(const std::u16string& a, const std::u16string& b);

// true when the file system that holds path (or its nearest existing
// folder) is ISO 9660 or UDF.
bool IsOnCdrom(const std::string& path);
// Creates every missing folder above path; true when they all exist.
bool CreateParentFolders(const std::string& path);
// true when both paths name the same existing folder, or, when one does not
// exist, their full paths are equal. Names of this file system differ by
// case, so no case is ignored here.
bool SameFolder(const std::string& a, const std::string& b);
// true when both paths exist and are the same file.
bool SameFile(const std::string& a, const std::string& b);
// Copies a file, replacing an existing one, and gives the copy the
// source's last-write time; true on success.
bool CopyFile(const std::string& from, const std::string& to, const struct timespec& mtime);
// Sets the last-write time of a file; true on success.
bool SetWriteTime(const std::string& path, const struct timespec& mtime);

}  // namespace zcomppath
