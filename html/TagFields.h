// TagFields.h -- reading the fields of a tag of tagged entry text: fixed
// spellings, hexadecimal and decimal numbers, text addresses. Every reader
// takes the tag's units and their count and never reads past them. The
// units are bytes (book text) or UTF-16 units (the text of PDIC and user
// dictionaries); the spellings are ASCII.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tagfields {

// True when the n units at p begin with, or are exactly, the string.
template <typename C>
bool StartsWith(const C* p, size_t n, const char* szPrefix);
template <typename C>
bool Equals(const C* p, size_t n, const char* sz);
// The same with the case of ASCII letters ignored.
template <typename C>
bool StartsWithNoCase(const C* p, size_t n, const char* szPrefix);
template <typename C>
bool EqualsNoCase(const C* p, size_t n, const char* sz);
// Exactly nDigits hexadecimal digits at p[pos]: true and the value.
template <typename C>
bool ParseHex(const C* p, size_t n, size_t pos, size_t nDigits, uint32_t& value);
// A decimal number (optionally negative, at most 4 digits) at p[pos]: true,
// the value, and pos moved past it.
template <typename C>
bool ParseDec(const C* p, size_t n, size_t& pos, int& value);
// The address "%08X:%04X" at p[pos]: true, page and offset.
template <typename C>
bool ParseAddress(const C* p, size_t n, size_t pos, uint32_t& page, uint32_t& offs);
// The string at p[pos]: true and pos moved past it.
template <typename C>
bool Expect(const C* p, size_t n, size_t& pos, const char* sz);

}  // namespace tagfields
