// MatchKey.cpp -- query-word matching over HTML text. Character references
// are read in place so that highlighting works on converted entries; the
// folding table (tools/gen_latin_fold.py) covers U+0020-U+01FF.
#include "html/MatchKey.h"

#include <cstdint>

namespace {

const uint16_t kLatinFold[0x200 - 0x20] = {
#include "html/tables/LatinFold.inc"
};

// Longest "&...;" taken for one character: the ';' within 7 units of '&'.
constexpr size_t kMaxEntity = 7;
// Decimal digits of a "&#NNN;" reference that are read.
constexpr size_t kMaxDigits = 7;

bool IsIgnorable(char32_t c)
{
    switch (c) {
    case 0x30FB: case 0x3000: case 0x2010: case 0x2015: case 0x2019:
    case 0xFF07: case 0xFF0D: case 0xFF65: case u'\'': case u'-':
        return true;
    default:
        return false;
    }
}

char32_t Fold(char32_t c)
{
    if (c >= 0x20 && c < 0x200 && kLatinFold[c - 0x20] != 0)
        return kLatinFold[c - 0x20];
    return c;
}

// The character at p[0] of a text with n units left and its length in units.
char32_t ReadTextChar(const char16_t* p, size_t n, size_t& nUnits)
{
    nUnits = 1;
    if (p[0] != u'&')
        return p[0];
    if (n > 2 && p[1] == u'#') {
        char32_t value = 0;
        size_t i = 2;
        while (i < n && i - 2 < kMaxDigits && p[i] >= u'0' && p[i] <= u'9')
            value = value * 10 + (p[i++] - u'0');
        if (i > 2 && i < n && p[i] == u';') {
            nUnits = i + 1;
            return value;
        }
    }
    for (size_t i = 1; i <= kMaxEntity && i < n && p[i] != 0; ++i) {
        if (p[i] == u';') {
            nUnits = i + 1;
            break;
        }
    }
    return u'&';
}

}  // namespace

int MatchKeyN(const char16_t* pText, size_t nTextLen, const char16_t* pWord, int nWordLen, int* pnConsumed)
{
    if (pText == nullptr || pWord == nullptr || nWordLen < 0)
        return -1;
    size_t i = 0;
    bool bMatched = false;
    for (int j = 0; j < nWordLen;) {
        if (IsIgnorable(pWord[j])) {
            ++j;
            continue;
        }
        if (i >= nTextLen || pText[i] == 0)
            return -1;
        size_t nUnits = 1;
        char32_t c = ReadTextChar(pText + i, nTextLen - i, nUnits);
        if (bMatched && IsIgnorable(c)) {
            i += nUnits;
            continue;
        }
        if (Fold(c) != Fold(pWord[j]))
            return -1;
        i += nUnits;
        ++j;
        bMatched = true;
    }
    if (pnConsumed)
        *pnConsumed = static_cast<int>(i);
    return 0;
}

int MatchKey(const char16_t* pText, const char16_t* pWord, int nWordLen, int* pnConsumed)
{
    return MatchKeyN(pText, SIZE_MAX, pWord, nWordLen, pnConsumed);
}
