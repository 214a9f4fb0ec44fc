// CEBLeafScan.cpp -- the page structures of a book's index areas.
//
// Intermediate page (byte 0 bit 7 clear):
//   0     kind; bit 5 (0x20) marks the last page of its level
//   1     key length L (0: every entry carries its own length byte)
//   2-3   entry count n, big-endian
//   4..   n entries: [length byte when L = 0] key, child page (u32 BE)
// An entry key is the largest key below its child; a query not above it
// goes down there. After the last entry the walk goes to the last child on
// the last page of a level, else to the next page of the file.
//
// Leaf page (byte 0 one of 0x80, 0x90, ... 0xF0): kind, L, count as above,
// then the entries. Bit 4 of the kind (0x10) selects the grouped form, in
// which every entry starts with a type byte. An address is a page (u32 BE)
// and an offset (u16 BE); offset 2048 is offset 0 of the next page, an
// offset above 2048 marks the end of the index (the page is finished and
// the scan stops). Entries by the family of the area id:
//   family 1 (0x30 0x40 0x50 0x60): plain: key, text (the heading address
//     is the text address); 0x00: key, text; 0x80 group header: length
//     byte, u16, key; 0xC0: length byte, key, text
//   family 2 (0x61 0x70-0x72 0x90-0x92): plain: key, text, heading;
//     0x00: key, text, heading; 0x80: length byte, u16, group key;
//     0xC0: length byte, key, text, heading
//   family 3 (0x80 0x81): plain and 0x00: key, text, heading; 0x80:
//     length byte, u16, u16, group key, group heading; 0xC0: text only
//   family 4 (0xA0 0xA1, and ids of no family): plain and 0x00 as family
//     3; 0x80: length byte, u16, u16, group key; 0xC0: text, heading
// A key is preceded by its length byte only when L = 0; types 0x80 and
// 0xC0 always carry one. Keys of fixed length are padded with zero bytes,
// which are not part of the key. Any other type byte, and an entry that
// runs off its page, end the scan.
//
// Leaves are sorted by the normalised key (key 1). A grouped entry whose
// key 1 matches is also checked with the query lightly normalised (key 2)
// or, in EB kana areas, not normalised at all (key 3), unless the profile
// asks for loose matching. The scan ends at the first entry or group
// header sorting above the query.
#include "reader/CEBLeafScan.h"

#include <algorithm>

#include "reader/CEBHitStore.h"
#include "reader/CBookView.h"

namespace {

constexpr int kPage = 2048;
constexpr int kPageHeader = 4;
constexpr uint8_t kLeafBit = 0x80;
constexpr uint8_t kGroupedBit = 0x10;
constexpr uint8_t kLastOfLevel = 0x20;
constexpr uint8_t kTypePlain = 0x00;
constexpr uint8_t kTypeHeader = 0x80;
constexpr uint8_t kTypeMember = 0xC0;
constexpr uint32_t kLightStyle = 0x33FFC0;   // katakana to hiragana, marks removed
// More pages than any valid walk from the top of an area to a leaf reads.
constexpr uint32_t kMaxWalk = 1u << 20;

bool IsLeafKind(uint8_t kind)
{
    return (kind & 0x8F) == kLeafBit;
}

bool IsKanaArea(uint32_t id)
{
    return id == 0x30 || id == 0x70 || id == 0x90;
}

// Bounded reads from one page.
struct PAGE_READER
{
    const uint8_t* p;
    int pos;
    bool bBad = false;

    bool Need(int n)
    {
        if (bBad || n > kPage - pos)
            bBad = true;
        return !bBad;
    }
    uint8_t Byte()
    {
        return Need(1) ? p[pos++] : 0;
    }
    uint32_t Long()
    {
        if (!Need(4))
            return 0;
        uint32_t n = uint32_t(p[pos]) << 24 | uint32_t(p[pos + 1]) << 16 | uint32_t(p[pos + 2]) << 8 | p[pos + 3];
        pos += 4;
        return n;
    }
    uint16_t Word()
    {
        if (!Need(2))
            return 0;
        uint16_t n = uint16_t(p[pos] << 8 | p[pos + 1]);
        pos += 2;
        return n;
    }
    // A key of nLength bytes; fixed-length keys lose their zero padding.
    const uint8_t* Key(int nLength, bool bFixed, int& nKey)
    {
        nKey = 0;
        if (!Need(nLength))
            return nullptr;
        const uint8_t* k = p + pos;
        pos += nLength;
        nKey = nLength;
        if (bFixed)
            while (nKey > 0 && k[nKey - 1] == 0)
                --nKey;
        return k;
    }
    // An address; false at the end marker (an offset above 2048).
    bool Address(ADDRPTR& a, bool& bEnd)
    {
        uint32_t page = Long();
        uint16_t offs = Word();
        if (offs > kPage) {
            bEnd = true;
            return false;
        }
        if (offs == kPage) {
            ++page;
            offs = 0;
        }
        a.page = page;
        a.offs = int16_t(offs);
        return true;
    }
};

}  // namespace

CEBLeafScan::CEBLeafScan(CBookView* pBook, CEBHitStore* pHits) : m_pBook(pBook), m_pHits(pHits) {}

CEBLeafScan::~CEBLeafScan() = default;

int CEBLeafScan::Family(uint32_t id)
{
    switch (id) {
    case 0x30: case 0x40: case 0x50: case 0x60:
        return 1;
    case 0x61: case 0x70: case 0x71: case 0x72: case 0x90: case 0x91: case 0x92:
        return 2;
    case 0x80: case 0x81:
        return 3;
    default:
        return 4;
    }
}

bool CEBLeafScan::IsEndword(uint32_t id)
{
    return id == 0x70 || id == 0x71 || id == 0x72;
}

uint32_t CEBLeafScan::LastPage(const AREA_INFO& area)
{
    if (area.pageCount == 0)
        return 0;
    uint64_t n = uint64_t(area.firstPage) + area.pageCount - 1;
    return n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
}

void CEBLeafScan::BuildKey1(const AREA_INFO& area, const EB_KEY& folded)
{
    if (m_pBook->IsEBG()) {   // EBG keys are the folded query itself
        m_key1 = folded;
        return;
    }
    NormalizeKey(folded, StyleWord(area.style), m_work);
    MakeIndexKey(m_work, IsEndword(area.id), 0, m_key1);
}

uint32_t CEBLeafScan::FindLeaf(const AREA_INFO& area, const EB_KEY& folded)
{
    BuildKey1(area, folded);
    const uint32_t nLast = LastPage(area);
    if (m_key1.n == 0 || nLast == 0)
        return 0;
    const uint32_t nSteps = std::min(area.pageCount, kMaxWalk);
    uint32_t page = area.firstPage;
    for (uint32_t nStep = 0; nStep < nSteps; ++nStep) {
        const bool bLoaded = m_pBook->Cursor().GetPage() == page;
        if (page < area.firstPage || page > nLast || !m_pBook->Cursor().SetPage(page))
            return 0;
        if (!bLoaded)
            ++m_nPagesRead;
        PAGE_READER r{m_pBook->Cursor().GetBlock(), kPageHeader};
        const uint8_t kind = r.p[0];
        if (kind & kLeafBit)
            return IsLeafKind(kind) ? page : 0;
        const int L = r.p[1];
        const int n = r.p[2] << 8 | r.p[3];
        uint32_t nNext = 0, nLastChild = 0;
        bool bFound = false;
        int e = 0;
        for (; e < n; ++e) {
            int nLength = L ? L : r.Byte();
            int nKey;
            const uint8_t* k = r.Key(nLength, L != 0, nKey);
            uint32_t nChild = r.Long();
            if (r.bBad)
                break;
            nLastChild = nChild;
            if (CompareKey(m_key1.bytes, m_key1.n, k, nKey, kKeyRoute) <= 0) {
                nNext = nChild;
                bFound = true;
                break;
            }
        }
        if (!bFound) {
            if (e == 0)
                return 0;   // no usable entry: nowhere to go
            nNext = (kind & kLastOfLevel) ? nLastChild : page + 1;
        }
        page = nNext;
    }
    return 0;
}

int CEBLeafScan::ScanLeaves(const AREA_INFO& area, uint32_t nLeaf, const EB_KEY& folded, int bExact,
                            int cond, int mode)
{
    BuildKey1(area, folded);
    const int bEBG = m_pBook->IsEBG();
    const bool bReverse = IsEndword(area.id);
    if (IsKanaArea(area.id) && !bEBG) {
        NormalizeKey(folded, kLightStyle, m_work);
        MakeIndexKey(m_work, bReverse, bEBG, m_key2);
    } else {
        MakeIndexKey(folded, bReverse, bEBG, m_key2);
    }
    m_bKey3 = IsKanaArea(area.id) && m_pBook->GetType() == kDictTypeEB;
    if (m_bKey3)
        MakeIndexKey(folded, bReverse, bEBG, m_key3);
    m_groupHead = ADDRPTR();
    m_groupKey = EB_KEY();

    const uint32_t nLast = LastPage(area);
    int nMatched = 0;
    if (m_key1.n == 0 || nLeaf < area.firstPage)
        return 0;
    const int nFamily = Family(area.id);
    for (uint32_t page = nLeaf; page <= nLast && page != 0; ++page) {
        const bool bLoaded = m_pBook->Cursor().GetPage() == page;   // the leaf FindLeaf read
        if (m_pHits->IsStopped() || !m_pBook->Cursor().SetPage(page))
            break;
        if (!bLoaded)
            ++m_nPagesRead;
        const uint8_t* p = m_pBook->Cursor().GetBlock();
        if (!IsLeafKind(p[0]))
            break;
        bool bEnd = false;
        if (ScanPage(p, nFamily, bExact, cond, mode, &nMatched, &bEnd) < 0 || bEnd)
            break;
    }
    return nMatched;
}

// One leaf page. -1 when the scan ends here; *pbEnd after an end marker.
int CEBLeafScan::ScanPage(const uint8_t* p, int nFamily, int bExact, int cond, int mode,
                          int* pnMatched, bool* pbEnd)
{
    const int nCmp = bExact ? kKeyExact : kKeyPrefix;
    const bool bGrouped = (p[0] & kGroupedBit) != 0;
    const int L = p[1];
    const int n = p[2] << 8 | p[3];
    PAGE_READER r{p, kPageHeader};
    for (int e = 0; e < n; ++e) {
        const uint8_t type = bGrouped ? r.Byte() : kTypePlain;
        const uint8_t* k = nullptr;
        int nKey = 0;
        ADDRPTR text, head;
        bool bHit = false, bAddr = true, bEnd = false;
        if (type == kTypePlain) {
            k = r.Key(L ? L : r.Byte(), L != 0, nKey);
            bAddr = r.Address(text, bEnd);
            if (nFamily == 1)
                head = text;
            else
                bAddr = r.Address(head, bEnd) && bAddr;
            if (r.bBad)
                return -1;
            int c = CompareKey(m_key1.bytes, m_key1.n, k, nKey, nCmp);
            if (c < 0)
                return -1;
            if (c == 0)
                bHit = !bGrouped || (m_bLoose && nFamily <= 2) ||
                       CompareKey(m_key2.bytes, m_key2.n, k, nKey, nCmp) == 0;
        } else if (type == kTypeHeader) {
            int nLength = r.Byte();
            r.Word();
            if (nFamily >= 3)
                r.Word();
            k = r.Key(nLength, false, nKey);
            if (nFamily == 3)
                bAddr = r.Address(m_groupHead, bEnd);
            if (r.bBad)
                return -1;
            std::copy(k, k + nKey, m_groupKey.bytes);
            m_groupKey.n = nKey;
            if (CompareKey(m_key1.bytes, m_key1.n, k, nKey, nCmp) < 0)
                return -1;
            bAddr = false;
        } else if (type == kTypeMember) {
            if (nFamily <= 2)
                k = r.Key(r.Byte(), false, nKey);
            bAddr = r.Address(text, bEnd);
            if (nFamily == 1 || nFamily == 3)
                head = nFamily == 1 ? text : m_groupHead;
            else
                bAddr = r.Address(head, bEnd) && bAddr;
            if (r.bBad)
                return -1;
            if (nFamily >= 3) {
                bHit = CompareKey(m_key2.bytes, m_key2.n, m_groupKey.bytes, m_groupKey.n, nCmp) == 0;
                if (nFamily == 3)
                    m_groupHead = ADDRPTR();
            } else if (m_bLoose) {
                bHit = nFamily == 1 ? CompareKey(m_key1.bytes, m_key1.n, k, nKey, nCmp) == 0
                                    : CompareKey(m_key1.bytes, m_key1.n, m_groupKey.bytes, m_groupKey.n, nCmp) == 0;
            } else {
                bHit = CompareKey(m_key2.bytes, m_key2.n, k, nKey, nCmp) == 0 ||
                       (m_bKey3 && CompareKey(m_key3.bytes, m_key3.n, k, nKey, nCmp) == 0);
            }
        } else {
            return -1;
        }
        if (bEnd)
            *pbEnd = true;
        if (bHit && bAddr) {
            if (m_pHits->AddHit(text, head, cond, mode) < 0)
                return -1;
            ++*pnMatched;
        }
    }
    return 0;
}

int CEBLeafScan::ForEachKey(const AREA_INFO& area, const KEY_FN& fn, size_t nMax)
{
    const uint32_t nLast = LastPage(area);
    const int nFamily = Family(area.id);
    size_t nGiven = 0;
    for (uint32_t page = area.firstPage; page <= nLast && page != 0; ++page) {
        if (m_pHits->IsStopped())
            return -1;
        if (!m_pBook->Cursor().SetPage(page))
            break;
        ++m_nPagesRead;
        const uint8_t* p = m_pBook->Cursor().GetBlock();
        if (!IsLeafKind(p[0]))
            continue;
        const bool bGrouped = (p[0] & kGroupedBit) != 0;
        const int L = p[1];
        const int n = p[2] << 8 | p[3];
        PAGE_READER r{p, kPageHeader};
        bool bEnd = false;
        for (int e = 0; e < n && !r.bBad; ++e) {
            const uint8_t type = bGrouped ? r.Byte() : kTypePlain;
            const uint8_t* k = nullptr;
            int nKey = 0;
            ADDRPTR text, head;
            bool bGive = true;
            if (type == kTypePlain || (type == kTypeMember && nFamily <= 2)) {
                k = type == kTypePlain ? r.Key(L ? L : r.Byte(), L != 0, nKey) : r.Key(r.Byte(), false, nKey);
                bGive = r.Address(text, bEnd);
                if (nFamily == 1)
                    head = text;
                else
                    bGive = r.Address(head, bEnd) && bGive;
            } else if (type == kTypeHeader) {
                int nLength = r.Byte();
                r.Word();
                if (nFamily >= 3)
                    r.Word();
                k = r.Key(nLength, false, nKey);
                if (nFamily == 3)
                    r.Address(head, bEnd);
                // Members of families 1 and 2 carry their own keys; those
                // of 3 and 4 none, so their group gives its key, without a
                // place.
                bGive = nFamily >= 3;
                head = ADDRPTR();
            } else if (type == kTypeMember) {
                r.Address(text, bEnd);
                if (nFamily == 4)
                    r.Address(head, bEnd);
                bGive = false;
            } else {
                return int(nGiven);
            }
            if (r.bBad)
                break;
            if (bGive && k && nKey > 0) {
                if (nGiven >= nMax || !fn(k, nKey, text, head))
                    return int(nGiven);
                ++nGiven;
            }
        }
        if (bEnd || r.bBad)
            break;
    }
    return int(nGiven);
}
