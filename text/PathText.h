// PathText.h -- conversions between the UTF-16 paths of the engine's
// interface and the platform's paths (bytes, normally UTF-8), that never
// throw, and the cutting of UTF-16 names to a length. std::filesystem's own conversions throw on a lone surrogate or on
// file names that are not UTF-8 (books copied from CD-ROMs may carry
// Shift_JIS names); these replace what cannot be converted by U+FFFD.
#pragma once
#include <filesystem>
#include <string>

// UTF-16 -> platform path; a lone surrogate becomes U+FFFD.
std::filesystem::path ToFsPath(const std::u16string& s);
// Platform path -> UTF-16; bytes that are not UTF-8 become U+FFFD.
std::u16string ToU16Path(const std::filesystem::path& p);
// True when s holds no lone surrogate (so that it can name a file here).
bool IsValidUtf16(const std::u16string& s);
// The first nMax units of s, one fewer where the cut would split a surrogate
// pair: a name shortened to a limit never ends in half a character.
std::u16string Utf16Head(const std::u16string& s, size_t nMax);
