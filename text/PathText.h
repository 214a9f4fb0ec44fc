// PathText.h -- conversions between UTF-16 text (the engine's interface,
// paths included) and UTF-8 or the platform's paths (bytes, normally UTF-8),
// that never throw, and the cutting of UTF-16 names to a length.
// std::filesystem's own conversions throw on a lone surrogate or on file
// names that are not UTF-8 (books copied from CD-ROMs may carry Shift_JIS
// names); these replace what cannot be converted by U+FFFD. The command line
// tool uses the same converters for its arguments and output.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// UTF-8 -> UTF-16; each byte that does not start a valid sequence (cut off,
// overlong, surrogate, past U+10FFFF, stray continuation) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
// The same, appended to out.
void AppendUtf8ToUtf16(std::u16string& out, std::string_view s);
// UTF-16 -> UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);
// The bytes Utf16ToUtf8(s) takes.
size_t Utf8Length(std::u16string_view s);
// Appends code point c (at most U+10FFFF) to out as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// Bytes as UTF-16 units of the same value: ASCII markup and numbers put
// into UTF-16 text (a byte above 0x7F becomes the Latin-1 character).
std::u16string AsciiToUtf16(std::string_view s);
void AppendAscii(std::u16string& out, std::string_view s);

// UTF-16 -> platform path; a lone surrogate becomes U+FFFD.
std::filesystem::path ToFsPath(const std::u16string& s);
// Platform path -> UTF-16; bytes that are not UTF-8 become U+FFFD.
std::u16string ToU16Path(const std::filesystem::path& p);
// True when s holds no lone surrogate (so that it can name a file here).
bool IsValidUtf16(std::u16string_view s);
// True when p's bytes are UTF-8, so that p can be given as UTF-16 and
// name the same file when it comes back.
bool IsUtf8Path(const std::filesystem::path& p);
// The first nMax units of s, one fewer where the cut would split a surrogate
// pair: a name shortened to a limit never ends in half a character.
std::u16string Utf16Head(const std::u16string& s, size_t nMax);
// Copies the longest head of s that fits in a caller's buffer of nCapacity
// units with its terminating 0 (never half a surrogate pair); the units
// copied, 0 when there is no buffer or no room.
int CopyUtf16(std::u16string_view s, char16_t* pBuffer, int nCapacity);
