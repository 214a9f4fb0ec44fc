// FolderProbe.h -- what the tool finds out about a folder when writing
// beside a dictionary fails: whether a new file can be made there (tried,
// as root ignores the mode bits but not an immutable folder or a read-only
// mount), and why a file could not be written there, in words.
#pragma once
#include <filesystem>
#include <string>

bool CanMakeFilesIn(const std::filesystem::path& folder);

// Why writing an index built from source into folder fails, as far as can
// be seen: "SOURCE cannot be read", "FOLDER takes no new files (a read-only
// medium or folder)", "no space left on the device of FOLDER"; empty when
// none of these holds.
std::string WriteFailureReason(const std::filesystem::path& source, const std::filesystem::path& folder);
