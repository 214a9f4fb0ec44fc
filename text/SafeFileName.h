// SafeFileName.h -- file names that come from book data (sound, movie,
// picture and gaiji map names) reduced to an alphabet that cannot leave the
// folder they are joined to: ASCII letters, digits, '_', '-', and '.' where
// it is not the first character. Every other byte becomes '_', so "..",
// separators, drive letters and control bytes never reach a path.
#pragma once
#include <string>
#include <string_view>

// name with every byte outside the safe alphabet replaced by '_'; an empty
// name stays empty. *pbChanged (may be null) is set when anything changed.
std::string SafeFileName(std::string_view name, bool* pbChanged = nullptr);
