// GaijiMapText.cpp -- gaiji map files.
//
// Lines end in LF (a CR before it belongs to the line end); only the first
// 259 characters of a line are read, the rest of a longer line is dropped.
//   "#..."                      a comment
//   field 1                     up to the first space, tab, CR or LF: a kind
//                               letter and the code in hexadecimal, 2 or 4
//                               digits ("hA121", "z21"); h half-width, z
//                               full-width, c or g third kind
//   field 2                     after the blanks that follow field 1, up to
//                               the next tab, CR or LF (spaces belong to it):
//                               "u3042", "U304B,u309A" (up to four code
//                               points, each a letter and up to five hex
//                               digits, separated by ","), or "null" (any
//                               case) for the single code point 0xFFFF;
//                               anything else maps to no code point
//   field 3                     after the tabs that follow field 2, up to the
//                               next tab, CR or LF: alternate text, first
//                               four bytes kept
// A line without field 2, or whose mapping gives no code point and that has
// no field 3, is skipped. So is any other field 1, and a line once a list
// holds 65535 entries (the counts are 16-bit).
#include "gaiji/GaijiMapText.h"

#include <cstring>
#include <string_view>

namespace {

constexpr size_t kMaxLine = 259;
constexpr size_t kMaxList = 0xFFFF;

bool IsFieldEnd(char c, bool bSpaceEnds)
{
    return c == '\t' || c == '\r' || c == '\n' || (bSpaceEnds && c == ' ');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Field 1: kind and code. -1 when it is not a valid field.
int ParseKind(std::string_view f, uint16_t& code)
{
    if (f.size() != 3 && f.size() != 5)
        return -1;
    int nKind;
    switch (f[0]) {
    case 'h': nKind = kGaijiHalf; break;
    case 'z': nKind = kGaijiFull; break;
    case 'c':
    case 'g': nKind = kGaijiThird; break;
    default: return -1;
    }
    unsigned v = 0;
    for (size_t i = 1; i < f.size(); ++i) {
        int d = HexValue(f[i]);
        if (d < 0)
            return -1;
        v = v * 16 + unsigned(d);
    }
    code = uint16_t(v);
    return nKind;
}

bool EqualsNoCase(std::string_view s, const char* sz)
{
    if (s.size() != std::strlen(sz))
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != sz[i])
            return false;
    }
    return true;
}

// Field 2: the code points; returns how many.
int ParseMapping(std::string_view f, uint32_t out[kGaijiMaxCodePoints])
{
    if (EqualsNoCase(f, "null")) {
        out[0] = kGaijiNothing;
        return 1;
    }
    if (f.size() < 3 || (f[0] != 'u' && f[0] != 'U'))
        return 0;
    int n = 0;
    size_t i = 0;
    while (n < kGaijiMaxCodePoints && i < f.size()) {
        ++i;   // the letter
        uint32_t v = 0;
        int nDigits = 0;
        for (; i < f.size() && nDigits < 5; ++i, ++nDigits) {
            int d = HexValue(f[i]);
            if (d < 0)
                break;
            v = v * 16 + uint32_t(d);
        }
        if (nDigits == 0 || v == 0)
            break;
        out[n++] = v;
        while (i < f.size() && f[i] != ',')
            ++i;
        if (i >= f.size())
            break;
        ++i;   // the comma
        while (i < f.size() && f[i] == ' ')
            ++i;
    }
    return n;
}

// The field starting at pos after the separators that may precede it.
std::string_view NextField(std::string_view line, size_t& pos, bool bSkipSpaces)
{
    while (pos < line.size() && (line[pos] == '\t' || (bSkipSpaces && line[pos] == ' ')))
        ++pos;
    size_t nStart = pos;
    while (pos < line.size() && !IsFieldEnd(line[pos], false))
        ++pos;
    return line.substr(nStart, pos - nStart);
}

bool ParseLine(std::string_view line, GAIJI_MAP& map, const GB2312_SINK& sink)
{
    if (line.empty() || line[0] == '#')
        return false;
    size_t pos = 0;
    while (pos < line.size() && !IsFieldEnd(line[pos], true))
        ++pos;
    std::string_view f1 = line.substr(0, pos);
    uint16_t code = 0;
    int nKind = ParseKind(f1, code);
    if (nKind < 0)
        return false;
    std::string_view f2 = NextField(line, pos, true);
    if (f2.empty())
        return false;
    GAIJI_ENTRY e;
    e.code = code;
    int nPoints = ParseMapping(f2, e.codePoints);
    std::string_view f3 = NextField(line, pos, false);
    if (nPoints == 0 && f3.empty())
        return false;
    std::memcpy(e.alternate, f3.data(), f3.size() < kGaijiAltSize ? f3.size() : kGaijiAltSize);
    std::vector<GAIJI_ENTRY>& list = map.lists[nKind];
    if (list.size() >= kMaxList)
        return false;
    if (list.capacity() == list.size())
        list.reserve(list.size() + 256);
    list.push_back(e);
    if (f1[0] == 'g')
        UpdateGb2312(sink, code, e.codePoints[0]);
    return true;
}

}  // namespace

int ParseGaijiMapText(const char* pText, size_t nSize, GAIJI_MAP& map, const GB2312_SINK& sink)
{
    int nAdded = 0;
    size_t pos = 0;
    while (pos < nSize) {
        const char* pEnd = static_cast<const char*>(std::memchr(pText + pos, '\n', nSize - pos));
        size_t nEnd = pEnd ? size_t(pEnd - pText) : nSize;
        size_t nLen = nEnd - pos;
        if (nLen > kMaxLine)
            nLen = kMaxLine;
        if (ParseLine(std::string_view(pText + pos, nLen), map, sink))
            ++nAdded;
        pos = nEnd + 1;
    }
    FinishGaijiMap(map);
    return nAdded;
}
