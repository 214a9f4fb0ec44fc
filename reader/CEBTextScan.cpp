// CEBTextScan.cpp -- scanning a book's text area and reading menu pages.
//
// Text scan: the text area (id 0x00) is read page by page as a stream of
// two-byte units (EBG books: bytes, compared without regard to case). The
// line break 0x1F0A counts as the ideographic space 0x2121 and the
// full-width lower-case letters 0x2361-0x237A as upper case. A unit equal
// to the next unit of the query advances the match; any other escape unit
// (first byte 0x1F), or a second space in a row, leaves the match as it is;
// any other unit restarts it, falling back to the longest part of the query
// already matched (so that overlapping starts are not missed). Matches carry
// over page boundaries. Each entry holding a match gives one hit at the
// entry's start: the configured stop code of the profile, else the last
// keyword code 0x1F41 or text begin code 0x1F02.
//
// Menu page (in an area 0x01 or 0x20), read from its address up to 0x1F03:
//   0x1F43               a candidate begins: its heading address is here
//   0x1F63 BCD4 BCD2     the candidate's target page and offset
#include "reader/CEBTextScan.h"

#include <algorithm>

#include "reader/CEBHitStore.h"
#include "reader/CEBLeafScan.h"
#include "reader/CBookView.h"
#include "reader/CEBDecoder.h"
#include "text/AsciiCase.h"

namespace {

constexpr int kPage = 2048;
constexpr uint16_t kIdeoSpace = 0x2121;
constexpr uint16_t kLineBreak = 0x1F0A;
constexpr uint16_t kTextBegin = 0x1F02;
constexpr uint16_t kTextEnd = 0x1F03;
constexpr uint16_t kKeyword = 0x1F41;
constexpr uint16_t kCandidate = 0x1F43;
constexpr uint16_t kMenuTarget = 0x1F63;
constexpr uint16_t kWideLowerA = 0x2361;
constexpr uint16_t kWideLowerZ = 0x237A;
constexpr uint32_t kScanStyle = 0xFFFFC0;
// A menu longer than this many pages is damaged.
constexpr uint32_t kMaxMenuPages = 256;

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

ADDRPTR At(uint32_t nPage, int nOffset)
{
    ADDRPTR a;
    if (nOffset >= kPage) {
        ++nPage;
        nOffset -= kPage;
    }
    a.page = nPage;
    a.offs = int16_t(nOffset);
    return a;
}

}  // namespace

CEBTextScan::CEBTextScan(CBookView* pBook, CEBHitStore* pHits, const CEBDecoder* pDecoder)
    : m_pBook(pBook), m_pDecoder(pDecoder), m_pHits(pHits)
{
}

CEBTextScan::~CEBTextScan() = default;

bool CEBTextScan::MakePattern(const char* szQuery)
{
    m_nUnits = 0;
    m_bHalfLast = false;
    EB_KEY bytes;
    size_t nLength = std::char_traits<char>::length(szQuery);
    bool bHex = nLength >= 3 && szQuery[0] == '#' && (nLength - 1) % 2 == 0 && nLength - 1 <= 2 * kMaxQueryBytes;
    for (size_t i = 1; bHex && i < nLength; ++i)
        bHex = HexValue(szQuery[i]) >= 0;
    if (bHex) {
        for (size_t i = 1; i + 1 < nLength; i += 2)
            bytes.bytes[bytes.n++] = uint8_t(HexValue(szQuery[i]) << 4 | HexValue(szQuery[i + 1]));
    } else if (m_pBook->IsEBG()) {
        for (size_t i = 0; i < nLength && bytes.n < kMaxQueryBytes; ++i)
            bytes.bytes[bytes.n++] = ToUpperAscii(uint8_t(szQuery[i]));
    } else {
        FoldQuery(szQuery, kScanStyle, 0, 0, m_query);
        MakeIndexKey(m_query, 0, 0, bytes);
    }
    m_bBytes = m_pBook->IsEBG() != 0;
    if (m_bBytes) {
        for (int i = 0; i < bytes.n; ++i)
            m_units[m_nUnits++] = ToUpperAscii(bytes.bytes[i]);
    } else {
        for (int i = 0; i < bytes.n; i += 2) {
            bool bHalf = i + 1 >= bytes.n;
            m_units[m_nUnits++] = uint16_t(bytes.bytes[i] << 8 | (bHalf ? 0 : bytes.bytes[i + 1]));
            m_bHalfLast = bHalf;
        }
    }
    // Failure links: m_fail[j] is the length of the longest proper border of
    // the first j + 1 units.
    if (m_nUnits > 0)
        m_fail[0] = 0;
    for (int j = 1, k = 0; j < m_nUnits; ++j) {
        while (k > 0 && m_units[j] != m_units[k])
            k = m_fail[k - 1];
        if (m_units[j] == m_units[k])
            ++k;
        m_fail[j] = k;
    }
    return m_nUnits > 0;
}

int CEBTextScan::ScanText(const char* szQuery, EB_PROGRESS pfnProgress, void* pContext, int cond, int mode)
{
    const AREA_INFO* pArea = m_pBook->FindAreaById(0x00);
    const int nType = m_pBook->GetType();
    if (!szQuery || !pArea || (nType != kDictTypeEB && nType != kDictTypeEPWING) || !MakePattern(szQuery))
        return 0;
    uint32_t nLast = CEBLeafScan::LastPage(*pArea);
    uint32_t nFilePages = m_pBook->BookFile().GetPageCount();
    if (nLast > nFilePages)
        nLast = nFilePages;
    return ScanUnits(pArea->firstPage, nLast, pfnProgress, pContext, cond, mode);
}

bool CEBTextScan::UnitsOf(const char* szQuery, std::vector<uint16_t>& units, bool& bHalfLast)
{
    units.clear();
    bHalfLast = false;
    if (!szQuery || !MakePattern(szQuery) || m_bBytes)
        return false;
    units.assign(m_units, m_units + m_nUnits);
    bHalfLast = m_bHalfLast;
    return true;
}

int CEBTextScan::ScanPages(const char* szQuery, const std::vector<std::pair<uint32_t, uint32_t>>& pages, int cond,
                           int mode)
{
    const AREA_INFO* pArea = m_pBook->FindAreaById(0x00);
    const int nType = m_pBook->GetType();
    if (!szQuery || !pArea || (nType != kDictTypeEB && nType != kDictTypeEPWING) || !MakePattern(szQuery))
        return 0;
    const uint32_t nAreaLast = std::min<uint32_t>(CEBLeafScan::LastPage(*pArea), m_pBook->BookFile().GetPageCount());
    for (const auto& [nFirst, nLast] : pages) {
        const uint32_t nFrom = std::max(nFirst, pArea->firstPage);
        const uint32_t nTo = std::min(nLast, nAreaLast);
        if (nFrom > nTo)
            continue;
        ScanUnits(nFrom, nTo, nullptr, nullptr, cond, mode);
        if (m_pHits->IsStopped() || m_pHits->IsTruncated() || m_pHits->IsOutOfMemory())
            break;
    }
    return m_pHits->GetCount();
}

int CEBTextScan::ScanUnits(uint32_t nFirst, uint32_t nLast, EB_PROGRESS pfnProgress, void* pContext, int cond,
                           int mode)
{
    const bool bBytes = m_bBytes;
    const uint16_t stop0 = m_pDecoder->GetStopCode(0);
    const uint16_t stop1 = m_pDecoder->GetStopCode(1);
    const bool bStopCode = stop0 != 0 && !bBytes;
    const int nTotal = nLast >= nFirst ? int(std::min<uint32_t>(nLast - nFirst + 1, INT32_MAX)) : 0;

    ADDRPTR entry = At(nFirst, 0);
    bool bHitInEntry = false;
    int j = 0;                  // query units matched
    bool bSpace = false;
    uint16_t prev = 0;
    ADDRPTR prevAt;
    auto Equal = [this](uint16_t t, int n) {
        if (m_bHalfLast && n == m_nUnits - 1)
            return (t >> 8) == (m_units[n] >> 8);
        return t == m_units[n];
    };
    int nDone = 0;
    for (uint32_t page = nFirst; page <= nLast && page != 0; ++page, ++nDone) {
        if (pfnProgress)
            pfnProgress(pContext, m_pHits->GetCount(), nTotal, nDone);
        if (m_pHits->IsStopped() || !m_pBook->Cursor().SetPage(page))
            break;
        const uint8_t* p = m_pBook->Cursor().GetBlock();
        const int nStep = bBytes ? 1 : 2;
        bool bEnd = false;
        for (int i = 0; i < kPage && !bEnd; i += nStep) {
            uint16_t u = bBytes ? p[i] : uint16_t(p[i] << 8 | p[i + 1]);
            ADDRPTR here = At(page, i);
            // Entry starts.
            uint16_t pair = bBytes ? uint16_t(prev << 8 | u) : u;
            ADDRPTR pairAt = bBytes ? prevAt : here;
            bool bStart = bStopCode ? (prev == stop0 && u == stop1) : (pair == kKeyword || pair == kTextBegin);
            if (bStart) {
                entry = bStopCode ? prevAt : pairAt;
                bHitInEntry = false;
            }
            prev = u;
            prevAt = here;
            // Matching.
            uint16_t t = u;
            if (bBytes) {
                t = ToUpperAscii(uint8_t(u));
            } else {
                if (t == kLineBreak)
                    t = kIdeoSpace;
                else if (t >= kWideLowerA && t <= kWideLowerZ)
                    t -= 0x20;
            }
            bool bAdvance = Equal(t, j);
            if (!bAdvance && !bBytes && (((u >> 8) == 0x1F && u != kLineBreak) || (t == kIdeoSpace && bSpace))) {
                bSpace = t == kIdeoSpace;
                continue;
            }
            bSpace = t == kIdeoSpace;
            if (!bAdvance) {
                while (j > 0 && !Equal(t, j))
                    j = m_fail[j - 1];
                bAdvance = Equal(t, j);
            }
            if (!bAdvance)
                continue;
            if (++j < m_nUnits)
                continue;
            j = m_fail[m_nUnits - 1];
            if (bHitInEntry)
                continue;
            bHitInEntry = true;
            if (m_pHits->AddHit(entry, entry, cond, mode) < 0)
                bEnd = true;
        }
        if (bEnd)
            break;
    }
    if (pfnProgress)
        pfnProgress(pContext, m_pHits->GetCount(), nTotal, nTotal);
    return m_pHits->GetCount();
}

int CEBTextScan::ParseMenu(uint32_t nPage, int nOffset)
{
    m_pHits->ClearHits();
    const AREA_INFO* pArea = m_pBook->FindArea(nPage, nOffset);
    const int nType = m_pBook->GetType();
    if (!pArea || (pArea->id != 0x01 && pArea->id != 0x20) ||
        (nType != kDictTypeEB && nType != kDictTypeEPWING) || nOffset < 0 || nOffset > kPage) {
        m_pHits->FinishHits(1);
        return 0;
    }
    uint32_t nLast = CEBLeafScan::LastPage(*pArea);
    if (nLast >= nPage && nLast - nPage >= kMaxMenuPages)
        nLast = nPage + kMaxMenuPages - 1;
    const bool bEBG = m_pBook->IsEBG();
    const FONT_INFO narrow = m_pBook->GetFont(0);
    const uint8_t nNarrowFirst = uint8_t(narrow.firstCode >> 8), nNarrowLast = uint8_t(narrow.lastCode >> 8);
    m_pBook->Cursor().SetPage(nPage);
    if (nOffset > 0)
        m_pBook->Cursor().SetOffset(nOffset);
    ADDRPTR head = At(nPage, nOffset);
    while (m_pBook->Cursor().GetPage() <= nLast && !m_pHits->IsStopped()) {
        ADDRPTR here = At(m_pBook->Cursor().GetPage(), m_pBook->Cursor().GetOffset());
        uint16_t code;
        if (bEBG) {
            uint8_t b = m_pBook->Cursor().ReadByte();
            bool bPair = b == 0x1F || (b >= nNarrowFirst && b <= nNarrowLast && nNarrowFirst != 0);
            code = bPair ? uint16_t(b << 8 | m_pBook->Cursor().ReadByte()) : b;
        } else {
            code = m_pBook->Cursor().ReadWord();
        }
        if (code == kTextEnd)
            break;
        if (code == kCandidate)
            head = here;
        if (code == kMenuTarget) {
            int64_t page = m_pBook->Cursor().ReadBcd(4);
            int64_t offs = m_pBook->Cursor().ReadBcd(2);
            if (page > 0 && offs >= 0 && offs <= kPage &&
                m_pHits->AddHit(At(uint32_t(page), int(offs)), head, 0, 0) < 0)
                break;
        }
    }
    m_pHits->FinishHits(1);
    return m_pHits->GetCount();
}
