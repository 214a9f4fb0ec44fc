// TextLines.h -- reading the engine's small text files (group file,
// profile.ini, color.dat) line by line the way a fixed line buffer does:
// a line is at most nMaxLine bytes, its line end included, and the rest of a
// longer line comes back as a line of its own. Lines are handed out as
// strings; a NUL byte inside a line ends that line's text.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Calls onLine for every line of the text, line end (LF, with any CR before
// it) included.
void ForEachTextLine(std::string_view text, size_t nMaxLine,
                     const std::function<void(const std::string&)>& onLine);

// The whole file at path, or false when it cannot be read.
bool ReadWholeFile(const std::u16string& path, std::string& data);

// Fields of one line split at cSep, CR and LF; empty fields are skipped.
std::vector<std::string> SplitLineFields(const std::string& line, char cSep);
// Decimal value of a field the way atoi reads it: leading blanks, a sign,
// digits; anything else gives 0. Clamped to the int range.
int FieldNumber(const std::string& s);
