// TagFields.cpp -- field readers for the tags of tagged entry text. Tags
// come from books and may be cut or garbled, so every read checks the bytes
// that remain first.
#include "html/TagFields.h"

#include <cstring>

namespace tagfields {

bool StartsWith(const char* p, size_t n, const char* szPrefix)
{
    size_t k = std::strlen(szPrefix);
    // The length test comes first, so memcmp never reads beyond the n bytes of a tag cut short.
    return n >= k && std::memcmp(p, szPrefix, k) == 0;
}

bool Equals(const char* p, size_t n, const char* sz)
{
    return n == std::strlen(sz) && std::memcmp(p, sz, n) == 0;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool ParseHex(const char* p, size_t n, size_t pos, size_t nDigits, uint32_t& value)
{
    // Testing pos > n first keeps the unsigned n - pos from wrapping to a huge count.
    if (pos > n || n - pos < nDigits)
        return false;
    value = 0;
    for (size_t i = 0; i < nDigits; ++i) {
        int d = HexDigit(p[pos + i]);
        if (d < 0)
            return false;
        // Each digit shifts the earlier ones up four bits: "1A" gives 1, then 0x1A. Eight digits
        // fill the 32 bits. A bad digit leaves a partial value behind.
        value = (value << 4) | uint32_t(d);
    }
    return true;
}

bool ParseDec(const char* p, size_t n, size_t& pos, int& value)
{
    bool bNegative = pos < n && p[pos] == '-';
    size_t i = pos + (bNegative ? 1 : 0);
    size_t nStart = i;
    value = 0;
    // The cap stops "12345" at 1234, with pos left on the 5.
    while (i < n && i - nStart < 4 && p[i] >= '0' && p[i] <= '9')
        value = value * 10 + (p[i++] - '0');
    // No digits, as in a lone "-": pos stays put, but value is already 0.
    if (i == nStart)
        return false;
    if (bNegative)
        value = -value;
    pos = i;
    return true;
}

bool ParseAddress(const char* p, size_t n, size_t pos, uint32_t& page, uint32_t& offs)
{
    // In "0000001A:0010" at pos 0, the colon is byte 8 and the offset bytes 9 to 12. A failure
    // after the first field leaves page already overwritten.
    return ParseHex(p, n, pos, 8, page) && pos + 8 < n && p[pos + 8] == ':' &&
           ParseHex(p, n, pos + 9, 4, offs);
}

}  // namespace tagfields
