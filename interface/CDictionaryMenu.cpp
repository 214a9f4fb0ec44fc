// CDictionaryMenu.cpp -- the fixed starting points of a book (menu, graphic
// menu, copyright notice), the search methods a dictionary offers, the
// complex-search data and the diagnostic dumps of CDictionary.
//
// Block dump layout (HexDump), for block topblk of the reader's file:
//   every 16 lines the header line kHexHeader, then 128 lines of
//   "%04X " offset, 16 x "%02X " bytes, and the character column:
//   books read the line's 8 byte pairs: JIS X 0208 (both bytes 0x21-0x7E)
//   shown as Shift_JIS, any other pair as ".."; EBG books and the other
//   formats show printable bytes, else ".".
//   Each line goes through code page 932 (at most 80 characters) + CR LF.
#include "interface/CDictionary.h"

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "html/CEntryHtml.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "reader/CEBReader.h"
#include "reader/EBDumpInfo.h"
#include "text/Cp932.h"
#include "text/jclib.h"

namespace {

constexpr uint8_t kMenuIds[] = {0x01, 0x20};
constexpr uint8_t kGraphicMenuIds[] = {0x11, 0x10, 0xEE, 0x0E, 0x0F};
constexpr uint8_t kCopyrightIds[] = {0x02};
constexpr uint8_t kCopyrightIdsEpwing[] = {0x02, 0x21};
constexpr uint8_t kWordIndexIds[] = {0x90, 0x91, 0x92, 0x40, 0x61, 0x50, 0x60};
constexpr uint8_t kEndIndexIds[] = {0x70, 0x71, 0x72};
constexpr uint8_t kKeywordIds[] = {0x81};
constexpr uint8_t kCrossIds[] = {0x80};
constexpr uint8_t kComplexIds[] = {0xFF};

// Search method numbers that HaveSearchMethod answers beyond the search
// methods proper.
constexpr int kQueryComplex = 7;
constexpr int kQueryMenu = 8;
constexpr int kQueryGraphicMenu = 9;
constexpr int kQueryFullTextIndex = 10;

constexpr char kHexHeader[] =
    "Offs -0--1--2--3--4--5--6--7--8--9--A--B--C--D--E--F 0123456789ABCDEF";
constexpr int kBlockSize = 2048;
constexpr int kLineBytes = 16;
constexpr int kLines = kBlockSize / kLineBytes;
constexpr int kLinesPerHeader = 16;
constexpr int kMaxLineChars = 80;
// The information dump of a book is at most this many bytes of Shift_JIS.
constexpr size_t kDumpInfoBytes = 8192;


template <size_t N>
bool HasArea(const CEBReader& reader, const uint8_t (&ids)[N])
{
    for (uint8_t id : ids)
        if (reader.FindAreaById(id))
            return true;
    return false;
}

bool IsJisByte(uint8_t b) { return b >= 0x21 && b <= 0x7E; }

// Appends the UTF-16 form of an 8-bit line and CR LF to buf (n used of cap,
// the NUL included in cap); a line that does not fit whole is dropped and
// ends the dump.
bool AppendLine(char16_t* buf, int cap, int& n, const char* szLine)
{
    char16_t wide[kMaxLineChars + 1];
    size_t w = Cp932ToUtf16(wide, kMaxLineChars + 1, szLine, std::strlen(szLine));
    if (n + int(w) + 2 + 1 > cap)
        return false;
    for (size_t i = 0; i < w; ++i)
        buf[n++] = wide[i];
    buf[n++] = u'\r';
    buf[n++] = u'\n';
    buf[n] = 0;
    return true;
}

}  // namespace

DICT_ENTRY* CDictionary::OpenedEntry(int dictno)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pOpt || !ValidDict(dictno) || !pGroup->GetEntry(dictno, pEntry) || !pEntry ||
        !pEntry->pReader)
        return nullptr;
    return pEntry;
}

const char16_t* CDictionary::AreaPage(int dictno, DICT_ENTRY* pEntry, const uint8_t* pIds,
                                      int nIds)
{
    const AREA_INFO* pArea = nullptr;
    for (int i = 0; i < nIds && !pArea; ++i)
        pArea = pEntry->pReader->FindAreaById(pIds[i]);
    if (!pArea)
        return nullptr;
    char16_t* p = ClearText();
    curAddr.page = pArea->firstPage;
    curAddr.offs = 0;
    pEntry->pReader->Cursor().SetPage(curAddr.page);
    nCurType = pEntry->nType;
    // Only books have areas: the formats' one empty area has no id to find.
    ADDRPTR ignored;
    BookHtml(pEntry, dictno, curAddr, &ignored);
    return p;
}

const char16_t* CDictionary::GetMenu(int dictno)
{
    DICT_ENTRY* pEntry = OpenedEntry(dictno);
    if (!pEntry)
        return nullptr;
    if (!IsBookType(pEntry->nType)) {
        char16_t* p = ClearText();
        if (!p)
            return nullptr;
        nTextLen = pEntry->pReader->Formats().GetMenu(p, nMaxTextBuf);
        return nTextLen > 0 ? p : nullptr;
    }
    return AreaPage(dictno, pEntry, kMenuIds, int(std::size(kMenuIds)));
}

const char16_t* CDictionary::GetGraphicMenu(int dictno)
{
    DICT_ENTRY* pEntry = OpenedEntry(dictno);
    if (!pEntry)
        return nullptr;
    return AreaPage(dictno, pEntry, kGraphicMenuIds, int(std::size(kGraphicMenuIds)));
}

const char16_t* CDictionary::GetCopyright(int dictno)
{
    DICT_ENTRY* pEntry = OpenedEntry(dictno);
    if (!pEntry)
        return nullptr;
    pOpt->nCurDict = dictno;
    switch (pEntry->nType) {
    case kDictTypeEB:
        return AreaPage(dictno, pEntry, kCopyrightIds, int(std::size(kCopyrightIds)));
    case kDictTypeEPWING:
        return AreaPage(dictno, pEntry, kCopyrightIdsEpwing, int(std::size(kCopyrightIdsEpwing)));
    default: {
        char16_t* p = ClearText();
        if (!p)
            return nullptr;
        PrepareResources(pEntry, dictno);
        COtherFormats& formats = pEntry->pReader->Formats();
        nTextLen = formats.GetCopyright(p, nMaxTextBuf);
        if (nTextLen == 0) {
            CEntryHtml html{size_t(nMaxTextBuf)};
            if (formats.GetCopyrightEntries(html.Sink(), nMaxTextBuf) > 0)
                nTextLen = html.CopyTo(p, nMaxTextBuf);
        }
        return nTextLen > 0 ? p : nullptr;
    }
    }
}

int CDictionary::HaveSearchMethod(int dictno, int searchType)
{
    DICT_ENTRY* pEntry = OpenedEntry(dictno);
    if (!pEntry)
        return 0;
    const CEBReader& reader = *pEntry->pReader;
    if (!IsBookType(pEntry->nType))
        return reader.Formats().HaveSearchMethod(searchType);
    switch (searchType) {
    case kSearchForward:
    case kSearchExact:
        return HasArea(reader, kWordIndexIds) ? 1 : 0;
    case kSearchBackward:
        return HasArea(reader, kEndIndexIds) ? 1 : 0;
    case kSearchKeyword:
        return HasArea(reader, kKeywordIds) ? 1 : 0;
    case kSearchCross:
        return HasArea(reader, kCrossIds) ? 1 : 0;
    case kQueryComplex:
        return HasArea(reader, kComplexIds) ? 1 : 0;
    case kQueryMenu:
        return pEntry->szDir != "LIT" && HasArea(reader, kMenuIds) ? 1 : 0;
    case kQueryGraphicMenu:
        return HasArea(reader, kGraphicMenuIds) ? 1 : 0;
    case kQueryFullTextIndex:
        return reader.Index().HaveFullText();
    default:
        return 0;
    }
}

void CDictionary::DumpInfo(int dictno, char16_t* buf, int cap)
{
    if (!buf || cap < 1)
        return;
    buf[0] = 0;
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry) || !pEntry || !pEntry->pReader)
        return;
    if (!IsBookType(pEntry->nType)) {
        // The other formats answer from their open reader, so they are
        // opened for this (a book's dump reads its index table instead).
        if (!pGroup->GetEntry(dictno, pEntry) || !pEntry || !pEntry->pReader)
            return;
        pEntry->pReader->Formats().GetInformation(buf, cap);
        return;
    }
    CEBReader& reader = *pEntry->pReader;
    EB_DUMP_BOOK book;
    book.nType = reader.GetType();
    book.nMode = reader.GetMode();
    book.bEBG = reader.IsEBG();
    book.bEBXAC = pEntry->bEBXAC ? 1 : 0;
    std::vector<char> text(kDumpInfoBytes + 1);
    const size_t n = EBDumpInfo(reader.GetBookFile(), book, text.data(), text.size(), 1);
    Cp932ToUtf16(buf, size_t(cap), text.data(), n);
}

void CDictionary::HexDump(int dictno, int topblk, char16_t* buf, int cap)
{
    if (!buf || cap < 1)
        return;
    buf[0] = 0;
    DICT_ENTRY* pEntry = nullptr;
    if (topblk <= 0 || !ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry) || !pEntry ||
        !pEntry->pReader || !pEntry->pReader->Cursor().SetPage(topblk))
        return;
    CEBReader& reader = *pEntry->pReader;
    uint8_t block[kBlockSize] = {};
    if (reader.Cursor().ReadBytes(block, kBlockSize) != kBlockSize)
        return;
    const bool bEBG = reader.IsEBG() != 0 || !IsBookType(pEntry->nType);
    int n = 0;
    for (int L = 0; L < kLines; ++L) {
        if (L % kLinesPerHeader == 0 && !AppendLine(buf, cap, n, kHexHeader))
            return;
        char line[kMaxLineChars * 2] = {};
        int k = std::snprintf(line, sizeof(line), "%04X ", L * kLineBytes);
        const uint8_t* p = block + L * kLineBytes;
        for (int i = 0; i < kLineBytes; ++i)
            k += std::snprintf(line + k, sizeof(line) - size_t(k), "%02X ", p[i]);
        if (bEBG) {
            for (int i = 0; i < kLineBytes; ++i)
                line[k++] = (p[i] >= 0x20 && p[i] < 0x7F) ? char(p[i]) : '.';
        } else {
            for (int i = 0; i < kLineBytes; i += 2) {
                uint8_t a = p[i], b = p[i + 1];
                if (IsJisByte(a) && IsJisByte(b)) {
                    uint16_t sj = jclib::JisToSjis(uint16_t((a << 8) | b));
                    line[k++] = char(sj >> 8);
                    line[k++] = char(sj & 0xFF);
                } else {
                    line[k++] = '.';
                    line[k++] = '.';
                }
            }
        }
        line[k] = 0;
        if (!AppendLine(buf, cap, n, line))
            return;
    }
}
