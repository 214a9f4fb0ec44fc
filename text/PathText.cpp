// PathText.cpp -- UTF-16 <-> UTF-8 for text and paths, validating both ways.
#include "text/PathText.h"
#include <algorithm>
#include <cstdint>

// Converts one code point at a time in both directions, so a malformed unit or byte costs one
// U+FFFD and the loop goes on. The path functions are built on the same two converters and treat
// native paths as UTF-8 bytes. Validity of a path is judged by a round trip, that of UTF-16 by a
// direct scan for unpaired surrogates.
static constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf16ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    AppendUtf8ToUtf16(out, s);
    return out;
}

size_t Utf8Length(std::u16string_view s)
{
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            n += 1;
        } else if (c < 0x800) {
            n += 2;
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            n += 4;
            ++i;
        } else {
            n += 3;   // a lone surrogate becomes U+FFFD, also 3 bytes
        }
    }
    return n;
}

void AppendUtf8ToUtf16(std::u16string& out, std::string_view s)
{
    // Each byte gives at most one unit (a 4-byte sequence two), so the text
    // is written into room for s.size() units and cut to what it took.
    const size_t nStart = out.size();
    out.resize(nStart + s.size());
    char16_t* const pBegin = out.data() + nStart;
    char16_t* p = pBegin;
    size_t i = 0;
    while (i < s.size()) {
        uint8_t b = uint8_t(s[i]);
        if (b < 0x80) {
            *p++ = char16_t(b);
            ++i;
            continue;
        }
        size_t nLen = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = nLen == 2 ? (b & 0x1F) : nLen == 3 ? (b & 0x0F) : (b & 0x07);
        bool bOk = nLen != 0 && i + nLen <= s.size();
        for (size_t k = 1; bOk && k < nLen; ++k) {
            uint8_t t = uint8_t(s[i + k]);
            bOk = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (bOk && (c < kMin[nLen] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            bOk = false;
        if (!bOk) {
            *p++ = char16_t(kReplacement);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            *p++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *p++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *p++ = char16_t(c);
        }
        i += nLen;
    }
    out.resize(nStart + size_t(p - pBegin));
}

std::filesystem::path ToFsPath(const std::u16string& s)
{
    return std::filesystem::path(Utf16ToUtf8(s));
}

std::u16string ToU16Path(const std::filesystem::path& p)
{
    return Utf8ToUtf16(p.native());
}

bool IsUtf8Path(const std::filesystem::path& p)
{
    // ASCII alone is UTF-8 as it stands; anything else must come back
    // unchanged from UTF-16.
    const std::string& s = p.native();
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    return Utf16ToUtf8(Utf8ToUtf16(s)) == s;
}

bool IsValidUtf16(std::u16string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

void AppendAscii(std::u16string& out, std::string_view s)
{
    const size_t n = out.size();
    out.resize(n + s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[n + i] = char16_t(uint8_t(s[i]));
}

std::u16string AsciiToUtf16(std::string_view s)
{
    std::u16string out;
    AppendAscii(out, s);
    return out;
}

int CopyUtf16(std::u16string_view s, char16_t* pBuffer, int nCapacity)
{
    if (!pBuffer || nCapacity < 1)
        return 0;
    size_t n = std::min(s.size(), size_t(nCapacity - 1));
    if (n < s.size() && n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF)
        --n;
    std::copy_n(s.data(), n, pBuffer);
    pBuffer[n] = 0;
    return int(n);
}

std::u16string Utf16Head(const std::u16string& s, size_t nMax)
{
    if (s.size() <= nMax)
        return s;
    size_t n = nMax;
    // The n > 0 test keeps s[n - 1] in range when nMax is 0.
    if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF)
        --n;
    return s.substr(0, n);
}
