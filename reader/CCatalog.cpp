// CCatalog.cpp -- reading catalog files into subbook records.
//
// CATALOG (EB family), first page:
//   0   word   subbook count (more than 50 are cut to 50)
//   16 + 40i   record i: 0 byte book type; 2-31 title (15 JIS X 0208
//              pairs); 32-39 directory name
// LANGUAGE beside it (optional): byte 1 of value 1 marks an EBG book.
//
// CATALOGS (EPWING), first pages:
//   0   word   subbook count (more than 12 are cut to 12)
//   16 + 164i  record i: 0 book type; 1 char code; 2-81 title (40 JIS X 0208
//              pairs); 82-89 directory name; 95 index page (signed, below 1
//              means 1); 100, 108, 116, 124 wide font names (16, 24, 30, 48
//              dots); 132, 140, 148, 156 narrow font names (8 bytes each)
//   16 + 164(count + i)  extension record i, present when the char code of
//              record i is above 1: 4-11, 44-51, 56-63 file names 3, 1, 2;
//              53 extension kind; 54 data kind; 55 text kind
// With many subbooks the extension records lie beyond the first page, so
// the second page is read as well (as zeros when the file has none).
//
// S-EBXA index file (*.IDX), read directly (its header is never compressed):
//   0   8 bytes "SSEDINFO"
//   12  byte   title length (at most 80 used); 13.. title, Shift_JIS
//   77  byte   number of 48-byte records after the 128-byte header
//   128 + 48k  record k: 3 kind; 16 name length (at most 8 used); 17.. name
// Records of kind 0xF1-0xF8 name the font files: odd kinds wide, even kinds
// narrow, 16, 24, 30 and 48 dots in turn. A short read ends the records.
#include "reader/CCatalog.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "reader/BookLayout.h"
#include "reader/COtherFormats.h"
#include "storage/CZio.h"
#include "storage/FileFind.h"
#include "text/Cp932.h"
#include "text/JCode.h"
#include "text/PathText.h"

using namespace BookLayout;

namespace {

uint16_t Word(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

// n bytes into a NUL-terminated field of n + 1 bytes.
void CopyName(char* pOut, const uint8_t* p, int n)
{
    std::memcpy(pOut, p, size_t(n));
    pOut[n] = 0;
}

// Reads up to nPages pages of a book file from page 1 into pOut (zeros for
// pages the file does not have). False when the first page cannot be read.
bool ReadFirstPages(const std::filesystem::path& path, uint8_t* pOut, int nPages)
{
    std::memset(pOut, 0, size_t(nPages) * kPageSize);
    CZio zio;
    if (zio.zOpen(path, 0) != 0)
        return false;
    bool bOk = zio.zRead(pOut) >= 1;
    for (int i = 1; bOk && i < nPages; ++i)
        if (zio.zRead(pOut + i * kPageSize) < 1)
            std::memset(pOut + i * kPageSize, 0, kPageSize);
    zio.zClose();
    return bOk;
}

}  // namespace

CCatalog::CCatalog() = default;
CCatalog::~CCatalog() = default;

void CCatalog::Reset()
{
    m_nCount = 0;
    m_bEBG = 0;
    m_bSingleFile = 0;
    m_szCatalogPath.clear();
    m_subbooks.clear();
}

SUBBOOK_INFO& CCatalog::Record(int i)
{
    // Room for every record at once, so that records stay where they are;
    // made only as they are written.
    if (m_subbooks.capacity() < size_t(kMaxSubbooks))
        m_subbooks.reserve(kMaxSubbooks);
    while (m_subbooks.size() <= size_t(i))
        m_subbooks.emplace_back();
    return m_subbooks[size_t(i)];
}

int CCatalog::ReadCatalog(const std::filesystem::path& root, int bEpwing)
{
    Reset();
    m_szRoot = root;
    m_nKind = bEpwing ? kCatalogEPWING : kCatalogEB;
    const char* szName = bEpwing ? "CATALOGS" : "CATALOG";
    const std::filesystem::path& folder = root;
    if (!bEpwing)
        ReadLanguage(folder / szName);

    std::filesystem::path found = FindBookFile(folder, szName);
    if (found.empty())
        return 0;
    uint8_t pages[2 * kPageSize];
    if (!ReadFirstPages(found, pages, bEpwing ? 2 : 1))
        return 0;
    m_szCatalogPath = found;
    if (bEpwing)
        ParseCatalogs(pages);
    else
        ParseCatalog(pages);
    return m_nCount;
}

void CCatalog::ParseCatalog(const uint8_t* pBlock)
{
    int nCount = Word(pBlock);
    if (nCount > kEBMaxSubbooks)
        nCount = kEBMaxSubbooks;
    for (int i = 0; i < nCount; ++i) {
        const uint8_t* p = pBlock + kCatalogHeaderSize + kEBRecordSize * i;
        SUBBOOK_INFO& s = Record(i);
        s.bookType = p[kEBBookType];
        s.charCode = 0;
        JisStrToSjis(s.title, reinterpret_cast<const char*>(p + kEBTitle), kEBTitleSize);
        CopyName(s.rawTitle, p + kEBTitle, kEBTitleSize);
        CopyName(s.dirName, p + kEBDirName, kDirNameSize);
        s.indexPage = 1;
    }
    m_nCount = nCount;
}

void CCatalog::ParseCatalogs(const uint8_t* pBlock)
{
    int nCount = Word(pBlock);
    if (nCount > kEpwMaxSubbooks)
        nCount = kEpwMaxSubbooks;
    for (int i = 0; i < nCount; ++i) {
        const uint8_t* p = pBlock + kCatalogHeaderSize + kEpwRecordSize * i;
        SUBBOOK_INFO& s = Record(i);
        s.bookType = p[kEpwBookType];
        s.charCode = p[kEpwCharCode];
        JisStrToSjis(s.title, reinterpret_cast<const char*>(p + kEpwTitle), kEpwTitleSize);
        CopyName(s.dirName, p + kEpwDirName, kDirNameSize);
        int nIndexPage = int8_t(p[kEpwIndexPage]);
        s.indexPage = uint32_t(nIndexPage < 1 ? 1 : nIndexPage);
        for (int k = 0; k < 4; ++k) {
            CopyName(s.fontNames[2 * k + 1], p + kEpwWideFonts + kFontNameSize * k, kFontNameSize);
            CopyName(s.fontNames[2 * k], p + kEpwNarrowFonts + kFontNameSize * k, kFontNameSize);
        }
        if (s.charCode > 1) {
            const uint8_t* e = pBlock + kCatalogHeaderSize + kEpwRecordSize * (nCount + i);
            CopyName(s.extName1, e + kExtName1, kExtNameSize);
            CopyName(s.extName2, e + kExtName2, kExtNameSize);
            CopyName(s.extName3, e + kExtName3, kExtNameSize);
            s.extKind = e[kExtKind];
            s.dataKind = e[kExtDataKind];
            s.textKind = e[kExtTextKind];
        }
    }
    m_nCount = nCount;
}

int CCatalog::ReadLanguage(const std::filesystem::path& catalogPath)
{
    std::filesystem::path found = FindBookFile(catalogPath.parent_path(), "LANGUAGE");
    uint8_t page[kPageSize];
    if (!found.empty() && ReadFirstPages(found, page, 1) && page[1] == kLanguageEBG)
        m_bEBG = 1;
    return m_bEBG;
}

int CCatalog::ReadSsedInfo(const std::filesystem::path& path)
{
    Reset();
    m_nKind = kCatalogEPWING;
    m_bSingleFile = 1;
    std::filesystem::path found = ResolvePathNoCase(path);
    if (found.empty())
        return 0;
    std::ifstream in(found, std::ios::binary);
    uint8_t header[kSsedHeaderSize];
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)))
        return 0;
    if (std::memcmp(header, kSsedMagic, kSsedMagicSize) != 0)
        return 0;
    m_szRoot = found.parent_path();
    m_szCatalogPath = found;

    SUBBOOK_INFO& s = Record(0);
    int nTitle = header[kSsedTitleLength];
    if (nTitle > kSsedTitleMax)
        nTitle = kSsedTitleMax;
    CopyName(s.title, header + kSsedTitle, nTitle);
    for (int k = 0; k < header[kSsedRecordCount]; ++k) {
        uint8_t rec[kSsedRecordSize];
        if (!in.read(reinterpret_cast<char*>(rec), sizeof(rec)))
            break;
        uint8_t kind = rec[kSsedRecordKind];
        if (kind < 0xF1 || kind > 0xF8)
            continue;
        int nName = rec[kSsedNameLength];
        if (nName > kSsedNameMax)
            nName = kSsedNameMax;
        // 0xF1 wide 16, 0xF2 narrow 16, ...: the slots run narrow, wide.
        CopyName(s.fontNames[(kind - 0xF1) ^ 1], rec + kSsedName, nName);
    }
    s.bookType = 0;
    s.charCode = 1;
    s.indexPage = 1;
    // The base name without a CD-ROM copy's ";1" or trailing dot.
    std::u16string base = ToU16Path(std::filesystem::path(StripCdromSuffix(found.filename().string())).stem());
    Utf16ToCp932(s.dirName, sizeof(s.dirName), base.data(), base.size());
    m_nCount = 1;
    return 1;
}

int CCatalog::ReadOtherFormat(int nKind, const std::filesystem::path& path)
{
    Reset();
    if (!COtherFormats::Serves(nKind))
        return 0;
    m_nKind = nKind;
    m_bSingleFile = 1;
    if (!COtherFormats::ReadCatalogRecord(nKind, path, Record(0)))
        return 0;
    m_szCatalogPath = path;
    m_nCount = 1;
    return m_nCount;
}

const SUBBOOK_INFO* CCatalog::GetSubbook(int n) const
{
    return n >= 0 && n < m_nCount && size_t(n) < m_subbooks.size() ? &m_subbooks[size_t(n)] : nullptr;
}

const char* CCatalog::GetTitle(int n) const
{
    const SUBBOOK_INFO* p = GetSubbook(n);
    return p ? p->title : nullptr;
}

const char* CCatalog::GetDirName(int n) const
{
    const SUBBOOK_INFO* p = GetSubbook(n);
    return p ? p->dirName : nullptr;
}

uint8_t CCatalog::GetBookType(int n) const
{
    const SUBBOOK_INFO* p = GetSubbook(n);
    return p ? p->bookType : 0;
}
