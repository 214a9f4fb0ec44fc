// CColorTbl.cpp -- reading color.dat.
//
// color.dat: text, one colour per line, each line at most 254 bytes (a longer
// line is read on as a line of its own):
//   name,red,green,blue
// Fields are separated by commas (CR and LF end the last one); empty fields
// do not count. The numbers are decimal; text that is not a number reads as
// 0. Lines with fewer than four fields are skipped; reading stops after 512
// colours. Names are case-sensitive and cut to 23 bytes.
#include "library/CColorTbl.h"
#include <cstdlib>
#include <cstring>
#include "library/TextLines.h"

// Fields of one line split at commas, CR and LF, empty ones skipped.
static std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string cur;
    for (char c : line) {
        if (c == ',' || c == '\r' || c == '\n') {
            if (!cur.empty())
                fields.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        fields.push_back(cur);
    return fields;
}

// Decimal value of a field the way atoi reads it: leading blanks, a sign,
// digits; anything else gives 0. Clamped to the int range.
static int FieldNumber(const std::string& s)
{
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > 0x7FFFFFFF)
        return 0x7FFFFFFF;
    if (v < -0x7FFFFFFF - 1)
        return -0x7FFFFFFF - 1;
    return int(v);
}

int CColorTbl::LoadColorTable(const std::u16string& path)
{
    m_colors.clear();
    std::string data;
    if (!ReadWholeFile(path, data))
        return -1;
    ParseText(data.data(), data.size());
    return 0;
}

void CColorTbl::ParseText(const char* pText, size_t nSize)
{
    m_colors.clear();
    m_colors.reserve(kMaxColors);
    ForEachTextLine(std::string_view(pText, pText ? nSize : 0), kMaxLine, [&](const std::string& line) {
        if (m_colors.size() >= kMaxColors)
            return;
        std::vector<std::string> f = SplitFields(line);
        if (f.size() < 4)
            return;
        COLOR_REC rec;
        rec.szName = f[0].substr(0, kMaxName);
        rec.r = FieldNumber(f[1]);
        rec.g = FieldNumber(f[2]);
        rec.b = FieldNumber(f[3]);
        m_colors.push_back(rec);
    });
}

int CColorTbl::LookupColor(const char* szName, int& r, int& g, int& b) const
{
    r = g = b = 255;
    if (!szName)
        return -1;
    for (const COLOR_REC& rec : m_colors) {
        if (rec.szName == szName) {
            r = rec.r;
            g = rec.g;
            b = rec.b;
            return 0;
        }
    }
    return -1;
}
