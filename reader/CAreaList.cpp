// CAreaList.cpp -- area records of an open book and the rules for their
// index style bytes.
//
// Style bytes when an area is made: with the table's treatment byte 1 or the
// entry's validity flag 1 the stored bytes mean nothing, and the defaults
// are 0,0,0 for the kana indexes 0x30, 0x70, 0x90 and 0x41,0x55,0x40 for all
// other ids; otherwise the stored bytes are taken, with bits 2 and 3 of the
// first byte cleared for the ids 0x91, 0x92, 0x40, 0x61, 0x50 and 0x60.
// Overrides (from the dictionary profile) replace them afterwards on the
// areas whose style information is valid.
#include "reader/CAreaList.h"

#include <cstring>

#include "reader/BookLayout.h"

static bool IsKanaIndex(uint32_t id)
{
    return id == 0x30 || id == 0x70 || id == 0x90;
}

static bool TakesFirstOverride(uint32_t id)
{
    switch (id) {
    case 0x40: case 0x61: case 0x50: case 0x60: case 0x71:
    case 0x72: case 0x91: case 0x92: case 0x80: case 0x81:
        return true;
    default:
        return false;
    }
}

static bool MasksFirstStyleByte(uint32_t id)
{
    switch (id) {
    case 0x91: case 0x92: case 0x40: case 0x61: case 0x50: case 0x60:
        return true;
    default:
        return false;
    }
}

static bool IsSet(const INDEX_STYLE& s)
{
    return s.bytes[0] < 0xFF && s.bytes[1] < 0xFF && s.bytes[2] < 0xFF;
}

// Holds (page) when first <= page < first + count, without overflow.
static bool Holds(const AREA_INFO& a, uint32_t nPage)
{
    return nPage >= a.firstPage && nPage - a.firstPage < a.pageCount;
}

CAreaList::CAreaList() = default;
CAreaList::~CAreaList() = default;

void CAreaList::Clear()
{
    m_nAreas = 0;
    m_nLastPage = 0;
    m_nGroups = 0;
    ClearComplex();
}

int CAreaList::Add(uint32_t id, uint32_t firstPage, uint32_t pageCount, const char* szLabel,
                   uint8_t validity, const uint8_t style[3], uint8_t nTreatment)
{
    if (m_nAreas >= kMaxAreas)
        return -1;
    if (!m_areas)
        m_areas = std::make_unique<AREA_INFO[]>(kMaxAreas);
    AREA_INFO& a = m_areas[m_nAreas];
    a = AREA_INFO();
    a.id = id;
    a.firstPage = firstPage;
    a.pageCount = pageCount;
    if (szLabel) {
        std::strncpy(a.label, szLabel, sizeof(a.label) - 1);
        a.label[sizeof(a.label) - 1] = 0;
    }
    a.validity = validity;
    if (nTreatment == BookLayout::kTreatMeaningless || validity == 1) {
        static const uint8_t kKana[3] = {0, 0, 0};
        static const uint8_t kOther[3] = {0x41, 0x55, 0x40};
        std::memcpy(a.style, IsKanaIndex(id) ? kKana : kOther, 3);
    } else {
        std::memcpy(a.style, style, 3);
        if (MasksFirstStyleByte(id))
            a.style[0] &= 0xF3;
    }
    std::memcpy(a.bookStyle, a.style, 3);
    if (pageCount > 0) {
        uint64_t nLast = uint64_t(firstPage) + pageCount - 1;
        if (nLast > m_nLastPage)
            m_nLastPage = nLast > UINT32_MAX ? UINT32_MAX : uint32_t(nLast);
    }
    return m_nAreas++;
}

void CAreaList::AddComplexGroup(int nArea)
{
    if (m_nGroups < kMaxGroups)
        m_groups[m_nGroups++] = nArea;
}

void CAreaList::ClearComplex()
{
    m_nComplex = 0;
}

void CAreaList::SetIndexStyle(const uint8_t first[3], const uint8_t second[3])
{
    std::memcpy(m_first.bytes, first, 3);
    std::memcpy(m_second.bytes, second, 3);
}

void CAreaList::ApplyIndexStyle(uint8_t nTreatment)
{
    if (nTreatment == BookLayout::kTreatMeaningless)
        return;
    for (int i = 0; i < m_nAreas; ++i) {
        AREA_INFO& a = m_areas[i];
        std::memcpy(a.style, a.bookStyle, 3);   // an earlier override gives way
        if (nTreatment != BookLayout::kTreatAllValid && a.validity != 2)
            continue;
        if (IsKanaIndex(a.id) && IsSet(m_second))
            std::memcpy(a.style, m_second.bytes, 3);
        else if (TakesFirstOverride(a.id) && IsSet(m_first))
            std::memcpy(a.style, m_first.bytes, 3);
    }
}

const AREA_INFO* CAreaList::GetArea(int n) const
{
    return n >= 0 && n < m_nAreas ? &m_areas[n] : nullptr;
}

AREA_INFO* CAreaList::GetArea(int n)
{
    return n >= 0 && n < m_nAreas ? &m_areas[n] : nullptr;
}

const AREA_INFO* CAreaList::FindArea(uint32_t nPage, int nOffset) const
{
    if (nOffset >= BookLayout::kPageSize)
        ++nPage;
    for (int i = 0; i < m_nAreas; ++i)
        if (m_areas[i].firstPage > 1 && Holds(m_areas[i], nPage))
            return &m_areas[i];
    for (int i = 0; i < m_nComplex; ++i)
        if (Holds(m_complex[i], nPage))
            return &m_complex[i];
    return nullptr;
}

const AREA_INFO* CAreaList::FindAreaById(uint32_t id) const
{
    for (int i = 0; i < m_nAreas; ++i)
        if (m_areas[i].id == id)
            return &m_areas[i];
    return nullptr;
}

const AREA_INFO* CAreaList::GetComplexArea(int n) const
{
    return n >= 0 && n < m_nComplex ? &m_complex[n] : nullptr;
}

int CAreaList::AddComplexArea(const AREA_INFO& area)
{
    if (m_nComplex >= kMaxAreas)
        return -1;
    if (!m_complex)
        m_complex = std::make_unique<AREA_INFO[]>(kMaxAreas);
    m_complex[m_nComplex] = area;
    return m_nComplex++;
}

void CAreaList::RaiseLastPage(uint32_t firstPage, uint32_t pageCount)
{
    if (pageCount > 0) {
        uint64_t nLast = uint64_t(firstPage) + pageCount - 1;
        if (nLast > m_nLastPage)
            m_nLastPage = nLast > UINT32_MAX ? UINT32_MAX : uint32_t(nLast);
    }
}

int CAreaList::GetComplexGroup(int n) const
{
    return n >= 0 && n < m_nGroups ? m_groups[n] : -1;
}
