// DictdKey.cpp -- dictd's base-64 numbers and its headword order.
// The index numbers use the base-64 alphabet of RFC 4648 as plain digits:
// "Bd" is 1 * 64 + 29. Keys are compared character by character after the
// characters a database does not compare are skipped and letters folded;
// a UTF-8 headword with a broken sequence takes each bad byte as the
// Latin-1 character of that value, so every byte string has a key.
#include "formats/DictdKey.h"

#include "text/PathText.h"

namespace {

int DigitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The code point at p[i] (UTF-8 when bUtf8, else one byte); advances i.
uint32_t NextChar(std::string_view s, size_t& i, bool bUtf8)
{
    const uint8_t b = uint8_t(s[i]);
    if (!bUtf8 || b < 0x80) {
        ++i;
        return b;
    }
    size_t nMore = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (b >= 0xF5)
        nMore = 0;
    uint32_t c = nMore == 3 ? b & 0x07u : nMore == 2 ? b & 0x0Fu : b & 0x1Fu;
    if (nMore == 0 || s.size() - i <= nMore) {
        ++i;
        return b;
    }
    for (size_t k = 1; k <= nMore; ++k) {
        const uint8_t t = uint8_t(s[i + k]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (t & 0x3Fu);
    }
    i += nMore + 1;
    return c;
}

bool IsSpace(uint32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Letters and digits: ASCII ones, and outside ASCII every character but
// the Latin-1 signs and the blocks of punctuation and symbols.
bool IsAlnum(uint32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c < 0x100)
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (c >= 0x2000 && c <= 0x2BFF)
        return false;
    if (c >= 0x3000 && c <= 0x303F)
        return false;
    if ((c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF0F) || c == 0xFFFD)
        return false;
    return true;
}

// The next compared character of s from i, or -1 at the end.
int64_t NextKeyChar(std::string_view s, size_t& i, const DICTD_KEY_RULES& rules)
{
    while (i < s.size()) {
        const uint32_t c = NextChar(s, i, rules.bUtf8);
        if (!rules.bAllChars && !IsAlnum(c) && !IsSpace(c))
            continue;
        return rules.bCaseSensitive ? c : FoldDictdChar(c);
    }
    return -1;
}

}  // namespace

int DecodeDictdNumber(const char* p, size_t n, uint64_t* pValue)
{
    if (!p || n == 0)
        return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        const int d = DigitValue(p[i]);
        if (d < 0 || (v >> 58) != 0)
            return 0;
        v = (v << 6) | uint64_t(d);
    }
    *pValue = v;
    return 1;
}

uint32_t FoldDictdChar(uint32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c + 1 : c;
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
        return (c & 1) ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

int CompareDictdKeys(std::string_view a, std::string_view b, const DICTD_KEY_RULES& rules)
{
    size_t i = 0, k = 0;
    for (;;) {
        const int64_t ca = NextKeyChar(a, i, rules);
        const int64_t cb = NextKeyChar(b, k, rules);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca < 0)
            return 0;
    }
}

int DictdKeyHasPrefix(std::string_view word, std::string_view prefix, const DICTD_KEY_RULES& rules)
{
    size_t i = 0, k = 0;
    for (;;) {
        const int64_t cp = NextKeyChar(prefix, k, rules);
        if (cp < 0)
            return 1;
        if (NextKeyChar(word, i, rules) != cp)
            return 0;
    }
}

std::string DictdKey(std::string_view word, const DICTD_KEY_RULES& rules)
{
    std::string key;
    size_t i = 0;
    for (int64_t c; (c = NextKeyChar(word, i, rules)) >= 0;)
        AppendUtf8(key, char32_t(c));
    return key;
}

std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, char32_t(uint8_t(c)));
    return out;
}
