// TagFields.cpp -- field readers for the tags of tagged entry text. Tags
// come from books and may be cut or garbled, so every read checks the units
// that remain first. Made for bytes and for UTF-16 units.
#include "html/TagFields.h"

#include <cstring>

#include "text/AsciiCase.h"

namespace tagfields {

namespace {

// Compares k units without a length check of its own, so each caller first makes sure that p holds
// at least k of them.
template <typename C>
bool SameUnits(const C* p, const char* sz, size_t k, bool bNoCase)
{
    for (size_t i = 0; i < k; ++i) {
        const char32_t a = char32_t(p[i]), b = char32_t(uint8_t(sz[i]));
        if (a != b && !(bNoCase && ToUpperAscii(a) == ToUpperAscii(b)))
            return false;
    }
    return true;
}

// Gives 0 to 15 for a digit of either letter case, and -1 for anything else, which ParseHex takes
// as failure.
template <typename C>
int HexDigit(C c)
{
    if (c >= C('0') && c <= C('9'))
        return int(c - C('0'));
    if (c >= C('A') && c <= C('F'))
        return int(c - C('A')) + 10;
    if (c >= C('a') && c <= C('f'))
        return int(c - C('a')) + 10;
    return -1;
}

}  // namespace

template <typename C>
bool StartsWith(const C* p, size_t n, const char* szPrefix)
{
    size_t k = std::strlen(szPrefix);
    return n >= k && SameUnits(p, szPrefix, k, false);
}

template <typename C>
bool Equals(const C* p, size_t n, const char* sz)
{
    return n == std::strlen(sz) && SameUnits(p, sz, n, false);
}

template <typename C>
bool StartsWithNoCase(const C* p, size_t n, const char* szPrefix)
{
    size_t k = std::strlen(szPrefix);
    return n >= k && SameUnits(p, szPrefix, k, true);
}

template <typename C>
bool EqualsNoCase(const C* p, size_t n, const char* sz)
{
    return n == std::strlen(sz) && SameUnits(p, sz, n, true);
}

template <typename C>
bool ParseHex(const C* p, size_t n, size_t pos, size_t nDigits, uint32_t& value)
{
    // The test of pos against n comes first because n - pos is unsigned and would wrap to a huge
    // count when pos lies past the end.
    if (pos > n || n - pos < nDigits)
        return false;
    value = 0;
    for (size_t i = 0; i < nDigits; ++i) {
        int d = HexDigit(p[pos + i]);
        if (d < 0)
            return false;
        // Each digit shifts the earlier ones up by four bits: "1A" gives 1, then 26. Eight digits
        // fill the value exactly, and a ninth would push the first one out. On a bad digit the
        // value keeps what was read before it.
        value = (value << 4) | uint32_t(d);
    }
    return true;
}

// On failure pos stays where it was and value is 0, also for a lone "-". On success "-12," gives
// -12 and leaves pos at the comma.
template <typename C>
bool ParseDec(const C* p, size_t n, size_t& pos, int& value)
{
    bool bNegative = pos < n && p[pos] == C('-');
    size_t i = pos + (bNegative ? 1 : 0);
    size_t nStart = i;
    value = 0;
    // The limit of four digits keeps the value within 9999 either way, so it cannot overflow. Of
    // "12345" it takes 1234 and leaves pos at the 5, where a caller expecting a separator then
    // fails.
    while (i < n && i - nStart < 4 && p[i] >= C('0') && p[i] <= C('9'))
        value = value * 10 + int(p[i++] - C('0'));
    if (i == nStart)
        return false;
    if (bNegative)
        value = -value;
    pos = i;
    return true;
}

// An address covers 13 units: 8 digits, the colon, 4 digits. pos is taken by value, so the caller
// must step over them itself. page may already be set when the colon or the offset fails.
template <typename C>
bool ParseAddress(const C* p, size_t n, size_t pos, uint32_t& page, uint32_t& offs)
{
    return ParseHex(p, n, pos, 8, page) && pos + 8 < n && p[pos + 8] == C(':') &&
           ParseHex(p, n, pos + 9, 4, offs);
}

template <typename C>
bool Expect(const C* p, size_t n, size_t& pos, const char* sz)
{
    const size_t k = std::strlen(sz);
    if (pos > n || n - pos < k || !SameUnits(p + pos, sz, k, false))
        return false;
    pos += k;
    return true;
}

// The template bodies are visible only in this source file, so other sources can link only to the
// unit types instantiated here. A new reader needs its line in this list.
#define QX_TAGFIELDS_FOR(C)                                                          \
    template bool StartsWith<C>(const C*, size_t, const char*);                      \
    template bool Equals<C>(const C*, size_t, const char*);                          \
    template bool StartsWithNoCase<C>(const C*, size_t, const char*);                \
    template bool EqualsNoCase<C>(const C*, size_t, const char*);                    \
    template bool ParseHex<C>(const C*, size_t, size_t, size_t, uint32_t&);          \
    template bool ParseDec<C>(const C*, size_t, size_t&, int&);                      \
    template bool ParseAddress<C>(const C*, size_t, size_t, uint32_t&, uint32_t&);   \
    template bool Expect<C>(const C*, size_t, size_t&, const char*);
QX_TAGFIELDS_FOR(char)
QX_TAGFIELDS_FOR(char16_t)
#undef QX_TAGFIELDS_FOR

}  // namespace tagfields
