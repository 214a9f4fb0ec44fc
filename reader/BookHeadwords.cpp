// BookHeadwords.cpp -- the headwords of a book as its word indexes list
// them, for the folded headword index that globs, regular expressions and
// suggestions search. The keys are read from the leaves of the word areas
// (the kana area 0x90 or 0x30, then 0x91, 0x92, 0x40, 0x61, 0x50, 0x60; a
// book with none of them gives the keys of 0x81 and 0x80) and written
// back as text the book's own exact search finds again:
// - a JIS X 0208 pair is its character; full-width ASCII becomes ASCII
//   (the search makes it full-width again) and, where the area's style
//   makes letters upper case, lower case;
// - any other code (gaiji, GB 2312) becomes "&hXXXX;", the entity the
//   search turns back into those two bytes;
// - EBG keys are Shift_JIS bytes with ASCII letters made upper case.
#include <cstdio>
#include <string>
#include <vector>

#include "reader/CBookView.h"
#include "reader/CEBIndexSearch.h"
#include "reader/EBIndexKey.h"
#include "text/JCode.h"

namespace {

constexpr uint32_t kKeyAreas[] = {0x90, 0x30, 0x91, 0x92, 0x40, 0x61, 0x50, 0x60};
constexpr uint32_t kConditionAreas[] = {0x81, 0x80};

char16_t Lower(char16_t c, bool bLower)
{
    return bLower && c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
}

void AppendKeyText(std::u16string& out, const uint8_t* k, int nKey, bool bEBG, bool bLower)
{
    out.clear();
    if (bEBG) {
        std::u16string wide(size_t(nKey) + 1, u'\0');
        int n = _mbstowcs(wide.data(), reinterpret_cast<const char*>(k), nKey);
        for (int i = 0; i < n; ++i)
            out += Lower(wide[size_t(i)], bLower);
        return;
    }
    for (int i = 0; i + 1 < nKey; i += 2) {
        char16_t c = 0;
        if (JisToUnicode(&c, k + i, 2) == 2) {
            if (c >= 0xFF01 && c <= 0xFF5E)
                c = char16_t(c - 0xFEE0);
            else if (c == 0x3000)
                c = u' ';
            out += Lower(c, bLower);
            continue;
        }
        char buf[12];
        std::snprintf(buf, sizeof(buf), "&h%02X%02X;", k[i], k[i + 1]);
        for (const char* p = buf; *p; ++p)
            out += char16_t(*p);
    }
}

}  // namespace

int CEBIndexSearch::ForEachHeadword(const HEADWORD_FN& fn, size_t nMax)
{
    if (!IsBook())
        return 0;
    std::vector<const AREA_INFO*> areas;
    for (uint32_t id : kKeyAreas)
        if (const AREA_INFO* p = m_pBook->FindAreaById(id); p && !(id == 0x30 && HaveId(0x90)))
            areas.push_back(p);
    if (areas.empty())
        for (uint32_t id : kConditionAreas)
            if (const AREA_INFO* p = m_pBook->FindAreaById(id))
                areas.push_back(p);
    const bool bEBG = m_pBook->IsEBG() != 0;
    size_t nGiven = 0;
    std::u16string text;
    bool bGoOn = true;
    for (const AREA_INFO* pArea : areas) {
        if (!bGoOn || nGiven >= nMax)
            break;
        // Bits 20-21 of the style 00: letters were made upper case.
        const bool bLower = bEBG || ((StyleWord(pArea->style) >> 20) & 3) == 0;
        int n = m_leaves.ForEachKey(
            *pArea,
            [&](const uint8_t* k, int nKey, const ADDRPTR& at, const ADDRPTR& head) {
                AppendKeyText(text, k, nKey, bEBG, bLower);
                if (!text.empty() && !fn(text, at, head))
                    bGoOn = false;
                return bGoOn ? 1 : 0;
            },
            nMax - nGiven);
        if (n < 0)
            return -1;
        nGiven += size_t(n);
    }
    return int(nGiven);
}
