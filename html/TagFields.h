// TagFields.h -- reading the fields of a tag of tagged entry text: fixed
// spellings, hexadecimal and decimal numbers, text addresses. Every reader
// takes the tag's bytes and their count and never reads past them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tagfields {

// True when the n bytes at p begin with, or are exactly, the string.
bool StartsWith(const char* p, size_t n, const char* szPrefix);
bool Equals(const char* p, size_t n, const char* sz);
// Exactly nDigits hexadecimal digits at p[pos]: true and the value.
bool ParseHex(const char* p, size_t n, size_t pos, size_t nDigits, uint32_t& value);
// A decimal number (optionally negative, at most 4 digits) at p[pos]: true,
// the value, and pos moved past it.
bool ParseDec(const char* p, size_t n, size_t& pos, int& value);
// The address "%08X:%04X" at p[pos]: true, page and offset.
bool ParseAddress(const char* p, size_t n, size_t pos, uint32_t& page, uint32_t& offs);

}  // namespace tagfields
