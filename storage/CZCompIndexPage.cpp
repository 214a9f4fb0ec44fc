// CZCompIndexPage.cpp -- keep-plain ranges and EBXA-C index clean-up for the
// EBZip compressor.
//
// Index page (page 1 of HONMON, HONMON2 or START), integers big-endian:
//   0          u16  entry count (1-127 fit in a page)
//   16 + 16k   16   entry k: id at 0, first page u32 at 2-5, page count u32 at 6-9
//   after the last entry: a 16-byte display record
// First page of a search index area: bytes 2-3 are a u16 page count; the
// kept range is first page .. first page + that count.
// Complex-search page (first page of an area with id 0xFF):
//   0      u16  group count
//   16     per group: a condition count byte at 0, conditions from 32 on,
//          16 bytes each: id at 0, first page u32 at 2-5
// Every offset is checked against the page end; a page that cannot be read
// adds nothing.
#include "storage/CZCompIndexPage.h"

#include <cstring>

#include "storage/CZio.h"
#include "storage/EbzipLayout.h"

namespace zcompindex {

namespace {

constexpr size_t kPage = ebzip::kPageSize;
constexpr size_t kEntriesAt = 16;
constexpr size_t kEntrySize = 16;
constexpr size_t kEntryFirstPageAt = 2;
constexpr size_t kAreaCountAt = 2;
constexpr size_t kGroupsAt = 16;
constexpr size_t kGroupHeaderSize = 32;
constexpr size_t kMaxEntries = (kPage - kEntriesAt) / kEntrySize - 1;  // room for the display record

constexpr uint8_t kIdCompressedText = 0x21;
constexpr uint8_t kIdLocationTable = 0x22;
constexpr uint8_t kIdComplex = 0xFF;

class CRangeList
{
public:
    explicit CRangeList(ZCOMP_Range* pRanges) : m_pRanges(pRanges) {}
    virtual ~CRangeList() = default;

    void Add(uint64_t nFirst, uint64_t nLast)
    {
        if (nFirst == 0 || nFirst > nLast || m_nCount >= kZCompMaxRanges)
            return;
        if (nLast > UINT32_MAX)
            nLast = UINT32_MAX;
        for (int i = 0; i < m_nCount; ++i)
            if (m_pRanges[i].first == nFirst && m_pRanges[i].last == nLast)
                return;
        m_pRanges[m_nCount].first = uint32_t(nFirst);
        m_pRanges[m_nCount].last = uint32_t(nLast);
        ++m_nCount;
    }
    int Count() const { return m_nCount; }

private:
    ZCOMP_Range* m_pRanges;
    int m_nCount = 0;
};

bool ReadPage(CZio* pReader, uint32_t nPage, uint8_t* pPage)
{
    return nPage != 0 && pReader->zSeek(nPage) == 0 && pReader->zRead(pPage) > 0;
}

// An index area: its first page and the count stored at bytes 2-3 of it.
void AddArea(CZio* pReader, uint32_t nFirst, CRangeList& list)
{
    uint8_t page[kPage];
    if (!ReadPage(pReader, nFirst, page))
        return;
    list.Add(nFirst, uint64_t(nFirst) + ebzip::GetBE(page + kAreaCountAt, 2));
}

// The page of a complex-search area and the index areas it lists.
void AddComplex(CZio* pReader, uint32_t nFirst, CRangeList& list)
{
    list.Add(nFirst, nFirst);
    uint8_t page[kPage];
    if (!ReadPage(pReader, nFirst, page))
        return;
    const uint64_t nGroups = ebzip::GetBE(page, 2);
    size_t nPos = kGroupsAt;
    for (uint64_t g = 0; g < nGroups && nPos < kPage; ++g) {
        const size_t nConds = page[nPos];
        nPos += kGroupHeaderSize;
        for (size_t c = 0; c < nConds && nPos <= kPage - kEntrySize; ++c) {
            const uint8_t id = page[nPos];
            if (id == 0x71 || id == 0x91 || id == 0xA1)
                AddArea(pReader, uint32_t(ebzip::GetBE(page + nPos + kEntryFirstPageAt, 4)), list);
            nPos += kEntrySize;
        }
    }
}

bool FlagSelects(int nOptimize, uint8_t id)
{
    switch (id) {
    case 0x90: case 0x91: case 0x92:
        return nOptimize & kZCompKeepWordIndex;
    case 0x70: case 0x71: case 0x72:
        return nOptimize & kZCompKeepEndIndex;
    case 0x80:
        return nOptimize & kZCompKeepCrossIndex;
    case 0x81:
        return nOptimize & kZCompKeepKeywordIndex;
    default:
        return false;
    }
}

}  // namespace

int CollectKeepRanges(CZio* pReader, int nOptimize, ZCOMP_Range* pRanges)
{
    CRangeList list(pRanges);
    if (nOptimize & kZCompKeepIndexPage)
        list.Add(1, 1);
    uint8_t index[kPage];
    if (!ReadPage(pReader, 1, index))
        return list.Count();
    const size_t nEntries = ebzip::GetBE(index, 2);
    for (size_t k = 0; k < nEntries && k < kMaxEntries; ++k) {
        const uint8_t* p = index + kEntriesAt + k * kEntrySize;
        const uint32_t nFirst = uint32_t(ebzip::GetBE(p + kEntryFirstPageAt, 4));
        if (nFirst == 0)
            continue;
        if (p[0] == kIdComplex) {
            if (nOptimize & kZCompKeepComplex)
                AddComplex(pReader, nFirst, list);
        } else if (FlagSelects(nOptimize, p[0])) {
            AddArea(pReader, nFirst, list);
        }
    }
    return list.Count();
}

bool OverlapsRange(const ZCOMP_Range* pRanges, int nRanges, uint32_t nFirst, uint32_t nPages)
{
    if (nPages == 0)
        return false;
    const uint64_t nLast = uint64_t(nFirst) + nPages - 1;
    for (int i = 0; i < nRanges; ++i)
        if (pRanges[i].first <= nLast && nFirst <= pRanges[i].last)
            return true;
    return false;
}

void RemoveCompressedAreas(uint8_t* pPage)
{
    size_t nCount = ebzip::GetBE(pPage, 2);
    if (nCount == 0 || nCount > kMaxEntries)
        return;
    size_t k = 0;
    while (k < nCount) {
        uint8_t* p = pPage + kEntriesAt + k * kEntrySize;
        if (p[0] != kIdCompressedText && p[0] != kIdLocationTable) {
            ++k;
            continue;
        }
        // Everything after the entry up to the display record's end moves up.
        const size_t nEnd = kEntriesAt + (nCount + 1) * kEntrySize;
        const size_t nFrom = kEntriesAt + (k + 1) * kEntrySize;
        std::memmove(p, pPage + nFrom, nEnd - nFrom);
        std::memset(pPage + nEnd - kEntrySize, 0, kEntrySize);
        --nCount;
        ebzip::PutBE(pPage, 2, nCount);
    }
}

}  // namespace zcompindex
