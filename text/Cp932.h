// Cp932.h -- the operating system's code page 932 converter (Windows
// Shift_JIS with the NEC and IBM extension rows) between 8-bit text and
// UTF-16, over glibc iconv "CP932".
//
// Used for file names and the engine's own text files. It differs on purpose
// from _mbstowcs/_wcstombs (text/JCode.h): it keeps row 13 and the vendor
// rows, and maps some row 1 symbols differently (0x8160 is U+FF5E here).
//
// Both directions read at most nIn source units and stop early at a 0 unit.
// They write at most nCap units or bytes and always terminate the output when
// nCap > 0 (one unit or byte of nCap is kept for the terminator). A character
// that does not fit whole is not written; the conversion stops there.
// Characters that cannot be converted are dropped. The result is the number
// of units or bytes written, terminator excluded (0 on any failure).
// Thread-safe: each thread uses its own converter state; no locale is used.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

size_t Cp932ToUtf16(char16_t* pOut, size_t nCap, const char* pIn, size_t nIn);
size_t Utf16ToCp932(char* pOut, size_t nCap, const char16_t* pIn, size_t nIn);

// Whole-string forms (stop at an embedded 0 like the above).
std::u16string Cp932ToU16String(std::string_view s);
std::string U16ToCp932String(std::u16string_view s);
