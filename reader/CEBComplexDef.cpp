// CEBComplexDef.cpp -- the complex-search definition and the search names
// of a book.
//
// Complex-search definition (first page of an area of id 0xFF):
//   0     u16   number of groups (big-endian)
//   2     14    not used
//   then per group:
//         1     number of conditions c
//         1     not used
//         30    group title: 15 JIS X 0208 codes (a 0 code ends it)
//         16×c  conditions: id, one byte not used, first page (u32 BE),
//               page count (u32 BE), 6 bytes not used
// The reader's complex areas are rebuilt from the start: per group a title
// record (id 0, no pages, label "--" and the title in Shift_JIS), then one
// record per condition (label "[%02X]%s" with the id's name, style bytes
// 0xFF 0xFF 0xC0), raising the reader's last page as areas do. Records
// beyond the area list's room are dropped.
//
// Search names (first page of the area 0x16): ten records of 70 bytes from
// offset 350. A record whose byte 1 is 2 names a search: the 32 bytes at
// record offset 18 when their first byte is not 0, else the 16 bytes at
// offset 2, JIS X 0208 codes.
#include "reader/CEBComplexDef.h"

#include <cstdio>
#include <cstring>

#include "reader/CBookView.h"
#include "reader/IndexNames.h"
#include "text/JCode.h"

namespace {

constexpr int kDefHeaderSkip = 14;
constexpr int kTitleSize = 30;
constexpr int kConditionSkip = 6;
constexpr int kNamesOffset = 350;
constexpr int kNameRecordSize = 70;
constexpr int kNameKind = 1;
constexpr uint8_t kNameKindNamed = 2;
constexpr int kLongName = 18;
constexpr int kLongNameSize = 32;
constexpr int kShortName = 2;
constexpr int kShortNameSize = 16;
constexpr uint8_t kComplexStyle[3] = {0xFF, 0xFF, 0xC0};

// JIS X 0208 bytes up to the first 0 code, as Shift_JIS into out (nCap bytes).
void JisToSjis(const uint8_t* pJis, int nBytes, char* out, int nCap)
{
    int n = 0;
    while (n + 1 < nBytes && (pJis[n] || pJis[n + 1]))
        n += 2;
    char buf[kLongNameSize * 2 + 1] = {};
    JisStrToSjis(buf, reinterpret_cast<const char*>(pJis), n);
    std::snprintf(out, size_t(nCap), "%s", buf);
}

}  // namespace

CEBComplexDef::CEBComplexDef(CBookView* pBook) : m_pBook(pBook) {}

CEBComplexDef::~CEBComplexDef() = default;

int CEBComplexDef::SelectComplexGroup(int nGroup)
{
    CAreaList& areas = m_pBook->Areas();
    const int nArea = areas.GetComplexGroup(nGroup);
    const AREA_INFO* pDef = areas.GetArea(nArea);
    if (nGroup < 0 || !pDef)
        return 0;
    const uint32_t nDefPage = pDef->firstPage;
    areas.ClearComplex();
    if (!m_pBook->Cursor().SetPage(nDefPage))
        return 0;
    const int bEB = m_pBook->GetType() == kDictTypeEB;
    int nRecords = 0;
    const int nGroups = m_pBook->Cursor().ReadWord();
    uint8_t skip[kDefHeaderSkip];
    m_pBook->Cursor().ReadBytes(skip, kDefHeaderSkip);
    for (int g = 0; g < nGroups; ++g) {
        const int nConditions = m_pBook->Cursor().ReadByte();
        m_pBook->Cursor().ReadByte();
        uint8_t title[kTitleSize];
        m_pBook->Cursor().ReadBytes(title, kTitleSize);
        AREA_INFO rec;
        char sjis[kTitleSize + 1];
        JisToSjis(title, kTitleSize, sjis, sizeof(sjis));
        std::snprintf(rec.label, sizeof(rec.label), "--%s", sjis);
        if (areas.AddComplexArea(rec) < 0)
            return nRecords;
        ++nRecords;
        for (int c = 0; c < nConditions; ++c) {
            AREA_INFO cond;
            cond.id = m_pBook->Cursor().ReadByte();
            m_pBook->Cursor().ReadByte();
            cond.firstPage = m_pBook->Cursor().ReadLong();
            cond.pageCount = m_pBook->Cursor().ReadLong();
            uint8_t rest[kConditionSkip];
            m_pBook->Cursor().ReadBytes(rest, kConditionSkip);
            std::snprintf(cond.label, sizeof(cond.label), "[%02X]%s", unsigned(cond.id),
                          IndexName(cond.id, bEB));
            std::memcpy(cond.style, kComplexStyle, sizeof(kComplexStyle));
            if (areas.AddComplexArea(cond) < 0)
                return nRecords;
            areas.RaiseLastPage(cond.firstPage, cond.pageCount);
            ++nRecords;
        }
    }
    return nRecords;
}

void CEBComplexDef::ReadSearchNames()
{
    std::memset(m_names, 0, sizeof(m_names));
    const AREA_INFO* pArea = m_pBook->FindAreaById(0x16);
    const int nType = m_pBook->GetType();
    if (!pArea || (nType != kDictTypeEB && nType != kDictTypeEPWING) ||
        !m_pBook->Cursor().SetPage(pArea->firstPage))
        return;
    const uint8_t* p = m_pBook->Cursor().GetBlock();
    for (int i = 0; i < kSearchNames; ++i) {
        const uint8_t* rec = p + kNamesOffset + i * kNameRecordSize;
        if (rec[kNameKind] != kNameKindNamed)
            continue;
        if (rec[kLongName])
            JisToSjis(rec + kLongName, kLongNameSize, m_names[i], kNameSize);
        else
            JisToSjis(rec + kShortName, kShortNameSize, m_names[i], kNameSize);
    }
}

const char* CEBComplexDef::GetSearchName(int n) const
{
    return n >= 0 && n < kSearchNames ? m_names[n] : "";
}
