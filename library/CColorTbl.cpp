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
#include "library/TextLines.h"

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
        std::vector<std::string> f = SplitLineFields(line, ',');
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
