// EBDumpInfo.cpp -- the information dump of a book, line by line:
//   kind             "[EPWING V<mode>]", "[EBG]", "[EBXA-C]" or "[EBXA]"
//   header fields    index table header byte 2 (book type) and byte 4
//                    (treatment of the index creation information), display
//                    information bytes 0, 4 and 5, each with its name
//   areas            "[id] name first count" for every entry whose first
//                    page is not 0, with the index style letters when the
//                    style is in force (header byte 4 = 2 or validity 2)
//   complex search   below an entry of id 0xFF its definition (layout in
//                    CEBComplexDef.cpp): " <group title>", then per
//                    condition "  [id] name first count"
// Style letters: the three style bytes form s = b0 << 16 | b1 << 8 | b2; the
// bit pairs 23-22, 21-20, ... 7-6 give k a s c t y g d h: 00 the letter in
// lower case, 01 ".", 10 and 11 the letter in upper case.
// The complex definition is read from the area's pages (at most
// kMaxDefPages); groups and conditions that run past them are left out.
#include "reader/EBDumpInfo.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "reader/CBookFile.h"
#include "text/Cp932.h"
#include "text/JCode.h"

namespace {

constexpr size_t kReserve = 255;
constexpr uint32_t kPage = 2048;
constexpr uint32_t kMaxDefPages = 16;
constexpr int kDefHeaderSize = 16;
constexpr int kGroupHeaderSize = 2;
constexpr int kTitleSize = 30;
constexpr int kConditionSize = 16;
constexpr uint8_t kComplexId = 0xFF;
constexpr char kStyleLetters[] = "kasctygdh";

struct NAMED
{
    int nValue;
    const char16_t* szName;
};

const NAMED kBookTypes[] = {
    {0x00, u"国語辞典"}, {0x10, u"漢和辞典"}, {0x20, u"英和辞典"}, {0x30, u"和英辞典"},
    {0x40, u"現代用語辞典"}, {0x50, u"百科事典"}, {0x60, u"一般書物"}, {0x70, u"類語辞典"},
};
const NAMED kTreatments[] = {
    {0, u"各書籍構成要素に記録されているインデックス作成情報有効性による"},
    {1, u"インデックス作成情報は意味をもたない"},
    {2, u"インデックス作成情報はすべて有効"},
};
const NAMED kValidity[] = {{0, u"表示方法初期値情報は無効"}, {1, u"表示方法初期値情報は有効"}};
const NAMED kResultDisplay[] = {{0, u"直接本文表示"}, {1, u"一覧表表示し、選択指示を受けて表示"}};
const NAMED kTextDisplay[] = {{0, u"項目単位に連続して表示"}, {1, u"一致項目を先頭に本文を表示"}};

template <size_t N>
std::string NameOf(const NAMED (&table)[N], int nValue)
{
    for (const NAMED& row : table)
        if (row.nValue == nValue)
            return U16ToCp932String(row.szName);
    return U16ToCp932String(u"不明");
}

uint32_t BE32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::string Format(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* szFormat, ...)
{
    char buf[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(buf, sizeof(buf), szFormat, args);
    va_end(args);
    return buf;
}

// The nine style letters of three style bytes.
std::string StyleLetters(const uint8_t style[3])
{
    const uint32_t s = uint32_t(style[0]) << 16 | uint32_t(style[1]) << 8 | style[2];
    std::string out;
    for (int i = 0; i < 9; ++i) {
        const uint32_t pair = (s >> (22 - 2 * i)) & 3;
        const char c = kStyleLetters[i];
        out += pair == 0 ? c : pair == 1 ? '.' : char(c - 'a' + 'A');
    }
    return out;
}

// Collects lines into the caller's buffer under the size rule.
class CDumpOut
{
public:
    CDumpOut(char* pBuffer, size_t nSize, int bCrLf) : m_p(pBuffer), m_nSize(nSize), m_szEnd(bCrLf ? "\r\n" : "\r")
    {
        if (m_p && m_nSize > 0)
            m_p[0] = 0;
    }
    virtual ~CDumpOut() = default;
    // False once nothing more may be written.
    bool Line(const std::string& text)
    {
        if (!Open())
            return false;
        const std::string line = text + m_szEnd;
        if (m_nLength + line.size() + 1 > m_nSize) {
            m_bFull = true;
            return false;
        }
        std::memcpy(m_p + m_nLength, line.data(), line.size());
        m_nLength += line.size();
        m_p[m_nLength] = 0;
        if (m_nLength + kReserve >= m_nSize)
            m_bFull = true;
        return Open();
    }
    bool Open() const { return m_p && m_nSize > 0 && !m_bFull; }
    size_t Length() const { return m_nLength; }

private:
    char* m_p;
    size_t m_nSize;
    const char* m_szEnd;
    size_t m_nLength = 0;
    bool m_bFull = false;
};

std::string KindLine(const EB_DUMP_BOOK& info)
{
    if (info.nType == 1)
        return Format("[EPWING V%d]", info.nMode);
    if (info.nType == 0)
        return info.bEBG ? "[EBG]" : info.bEBXAC ? "[EBXA-C]" : "[EBXA]";
    return "";
}

void DumpComplex(CBookFile& book, const INDEX_ENTRY& entry, CDumpOut& out)
{
    std::vector<uint8_t> def;
    for (uint32_t i = 0; i < entry.pageCount && i < kMaxDefPages; ++i) {
        const uint8_t* p = book.ReadBlock(entry.firstPage + i);
        if (!p)
            break;
        def.insert(def.end(), p, p + kPage);
    }
    if (def.size() < size_t(kDefHeaderSize))
        return;
    const int nGroups = def[0] << 8 | def[1];
    size_t nPos = kDefHeaderSize;
    for (int g = 0; g < nGroups && out.Open(); ++g) {
        if (def.size() - nPos < size_t(kGroupHeaderSize + kTitleSize))
            return;
        const int nConditions = def[nPos];
        const uint8_t* pTitle = &def[nPos + kGroupHeaderSize];
        int nTitle = 0;
        while (nTitle + 1 < kTitleSize && (pTitle[nTitle] || pTitle[nTitle + 1]))
            nTitle += 2;
        char title[kTitleSize + 1] = {};
        JisStrToSjis(title, reinterpret_cast<const char*>(pTitle), nTitle);
        nPos += kGroupHeaderSize + kTitleSize;
        if (!out.Line(Format(" <%s>", title)))
            return;
        for (int c = 0; c < nConditions; ++c) {
            if (def.size() - nPos < size_t(kConditionSize))
                return;
            const uint8_t* p = &def[nPos];
            nPos += kConditionSize;
            if (!out.Line(Format("  [%02X] %-28s %5d %5d", p[0], book.IndexName(p[0]), int(BE32(p + 2)),
                                 int(BE32(p + 6)))))
                return;
        }
    }
}

}  // namespace

size_t EBDumpInfo(CBookFile& book, const EB_DUMP_BOOK& info, char* pBuffer, size_t nSize, int bCrLf)
{
    CDumpOut out(pBuffer, nSize, bCrLf);
    if (!out.Line(KindLine(info)) || !book.IsOpen())
        return out.Length();
    const uint8_t* header = book.GetHeader();
    const uint8_t* display = book.GetDisplayInfo();
    const bool bAllValid = header[4] == 2;
    const bool bGo = out.Line(Format("Number of items\t= %d", book.GetEntryCount())) &&
        out.Line(Format("Book type\t= %02XH : %s", header[2], NameOf(kBookTypes, header[2]).c_str())) &&
        out.Line(Format("How to treat the indexing information\t= %02XH : %s", header[4],
                        NameOf(kTreatments, header[4]).c_str())) &&
        out.Line(Format("Validity Flag\t= %02XH : %s", display[0], NameOf(kValidity, display[0]).c_str())) &&
        out.Line(Format("How to display search results\t= %02XH : %s", display[4],
                        NameOf(kResultDisplay, display[4]).c_str())) &&
        out.Line(Format("How to display text\t= %02XH : %s", display[5], NameOf(kTextDisplay, display[5]).c_str())) &&
        out.Line("") && out.Line("[ID] item name                      start  size  kasctygdh");
    if (!bGo)
        return out.Length();
    for (int k = 0; k < book.GetEntryCount() && out.Open(); ++k) {
        const INDEX_ENTRY* e = book.GetEntry(k);
        if (!e || e->firstPage == 0)
            continue;
        std::string line = Format("[%02X] %-30s %5d %5d  ", e->id, book.IndexName(e->id), int(e->firstPage),
                                  int(e->pageCount));
        if (bAllValid || e->validity == 2)
            line += StyleLetters(e->style);
        if (!out.Line(line))
            break;
        if (e->id == kComplexId)
            DumpComplex(book, *e, out);
    }
    out.Line("");
    return out.Length();
}
