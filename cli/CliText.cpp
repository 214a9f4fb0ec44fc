// CliText.cpp -- UTF-8 <-> UTF-16 for the command line tool's arguments and
// output. Malformed input is replaced, never rejected, so that any file name
// can still be printed.
#include "CliText.h"

#include <cstdint>

namespace {

// Converts between UTF-8 and UTF-16 one code point at a time, through a char32_t. Both directions
// put U+FFFD where the input is malformed and carry on, so bad text is no error, and empty input
// gives an empty string.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
        out += char16_t(c);
    }
}

}  // namespace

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

std::u16string Utf8ToU16(const std::string& s)
{
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        uint8_t b = uint8_t(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        int nMore = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = nMore == 0 ? b : nMore == 1 ? (b & 0x1F) : nMore == 2 ? (b & 0x0F) : (b & 0x07);
        bool bOk = nMore >= 0 && s.size() - i > size_t(nMore);
        for (int k = 1; bOk && k <= nMore; ++k) {
            uint8_t t = uint8_t(s[i + k]);
            if ((t & 0xC0) != 0x80)
                bOk = false;
            else
                c = (c << 6) | (t & 0x3F);
        }
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, such as C0 AF for 0x2F, values past Unicode's end and encoded
        // surrogates. bOk is tested first since nMore may be -1, outside kMin.
        if (bOk && (c < kMin[nMore] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            bOk = false;
        if (!bOk) {
            AppendUtf16(out, kReplacement);
            // Skips one byte only, so a valid character right after a broken sequence survives: E2
            // 82 41 gives two U+FFFD and an A.
            ++i;
            continue;
        }
        AppendUtf16(out, c);
        i += size_t(nMore) + 1;
    }
    return out;
}

std::string U16ToUtf8(const std::u16string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}
