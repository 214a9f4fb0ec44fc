// CEBReader.cpp -- opening book files into a reader: the kind of file from
// its name, the areas from the index table, the gaiji font records, and
// closing and reopening.
//
// Gaiji font header (first page of an EB font area or of a font file):
//   0  8 bytes  not used
//   8  byte     glyph width      9  byte  glyph height
//  10  word     first code      12  word  character count
// Codes run on a grid of 94 per row, so the last code is the first one
// advanced by count - 1 cells of that grid.
#include "reader/CEBReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "reader/BookLayout.h"
#include "storage/CZio.h"
#include "storage/FileFind.h"
#include "text/Cp932.h"
#include "text/PathText.h"
#include "text/AsciiCase.h"

using namespace BookLayout;

namespace {


// The file name without CD-ROM suffixes and without ".ebz".
std::string BookFileName(const std::filesystem::path& path)
{
    std::string name = StripCdromSuffix(path.filename().string());
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        if (EqualsNoCaseAscii(ext, ".EBZ"))
            name.resize(name.size() - 4);
    }
    return name;
}

// The path as it exists on disk (case and CD-ROM suffixes ignored), or with
// ".ebz" appended; empty when neither exists.
std::filesystem::path FindExisting(const std::filesystem::path& path)
{
    std::filesystem::path found = ResolvePathNoCase(path);
    if (found.empty()) {
        std::filesystem::path ebz = path;
        ebz += ".ebz";
        found = ResolvePathNoCase(ebz);
    }
    return found;
}

// Cells are counted from 0xA121; EBG fonts (rows below 0xA1) give a negative
// cell number, so the row is found by rounding down, not toward zero. A font
// of no characters gets 0, the "no font" value, so that it names no codes.
uint16_t LastFontCode(uint16_t nFirst, uint16_t nCount)
{
    if (nCount == 0)
        return 0;
    int n = ((nFirst >> 8) - 0xA1) * kFontCodesPerRow + ((nFirst & 0xFF) - 0x21) + nCount - 1;
    int nRow = n >= 0 || n % kFontCodesPerRow == 0 ? n / kFontCodesPerRow : n / kFontCodesPerRow - 1;
    return uint16_t(((nRow + 0xA1) << 8) + (n - nRow * kFontCodesPerRow) + 0x21);
}

}  // namespace

CEBReader::CEBReader() : m_pBookFile(std::make_unique<CBookFile>()) {}

CEBReader::~CEBReader()
{
    m_cursor.ClearSource();
    if (m_pZio)
        m_pZio->zClose();
}

int CEBReader::OpenBook(const std::filesystem::path& path, uint32_t nIndexPage, int nMode)
{
    ++m_nOpened;
    m_nOpenedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    m_szPath = path;
    m_nIndexPage = nIndexPage;
    m_nMode = nMode;
    m_state.bOpened = 0;
    m_state.bSebxa = 0;
    m_cursor.ClearSource();
    if (m_pZio)
        m_pZio->zClose();
    m_pZio.reset();
    m_pBookFile->Close();
    m_index.CloseFullText();
    m_areas.Clear();
    m_glyphs.ClearCache();
    m_sound.ClearSoundMap();

    std::string name = BookFileName(path);
    std::string base = name, ext;
    size_t nDot = name.rfind('.');
    if (nDot != std::string::npos) {
        base = name.substr(0, nDot);
        ext = name.substr(nDot + 1);
    }
    int nResult;
    if (EqualsNoCaseAscii(ext, "IDX") ||
        (StartsWithNoCaseAscii(base, "HONMON") && !EqualsNoCaseAscii(base, "HONMONG") && !EqualsNoCaseAscii(base, "HONMONS"))) {
        m_state.nType = kDictTypeEPWING;
        m_state.bSebxa = EqualsNoCaseAscii(ext, "IDX") ? 1 : 0;
        nResult = OpenTextFile(path, 1, nIndexPage, nMode);
    } else if (StartsWithNoCaseAscii(base, "START")) {
        m_state.nType = kDictTypeEB;
        nResult = OpenTextFile(path, 0, 1, 0);
    } else {
        m_state.nType = kDictTypeData;
        nResult = OpenDataFile(path, nMode);
    }
    if (!nResult) {
        Close();
        m_state.bSebxa = 0;
        return 0;
    }
    ApplyIndexStyle();
    if (m_state.bSebxa)
        m_sound.LoadSoundMap(path);   // WaveFile.map beside the index file
    m_cursor.Reset();
    m_state.bOpened = 1;
    m_index.ReadSearchNames();   // the search names of the area 0x16
    m_cursor.Reset();
    return 1;
}

int CEBReader::OpenTextFile(const std::filesystem::path& path, int bEpwing, uint32_t nIndexPage, int nBlockMode)
{
    if (m_pBookFile->Open(path.parent_path(), path.filename(), bEpwing, nIndexPage,
                          nBlockMode) != 0)
        return 0;
    m_cursor.SetSource(m_pBookFile.get());
    LoadAreas();
    m_areas.ClearComplex();
    if (!bEpwing)
        ReadEBFonts();
    return 1;
}

int CEBReader::OpenDataFile(const std::filesystem::path& path, int nMode)
{
    std::filesystem::path found = FindExisting(path);
    if (found.empty())
        return 0;
    auto pZio = std::make_unique<CZio>();
    if (pZio->zOpen(found, nMode) != 0)
        return 0;
    // The uncompressed size, so that an .ebz copy has the pages of the original.
    int64_t nSize = pZio->zGetSize();
    uint32_t nPages = nSize > 0 ? uint32_t(std::min<int64_t>(nSize / kPageSize, UINT32_MAX)) : 0;
    char label[sizeof(AREA_INFO::label)] = {};
    // The area's label is Shift_JIS text made from the file name.
    std::u16string fileName = ToU16Path(path.filename());
    Utf16ToCp932(label, sizeof(label), fileName.data(), fileName.size());
    static const uint8_t kNoStyle[3] = {0, 0, 0};
    m_areas.Add(0xFFFFFFFFu, 1, nPages, label, 0, kNoStyle, kTreatPerEntry);
    m_pZio = std::move(pZio);
    m_cursor.SetSource(m_pZio.get());
    return 1;
}

void CEBReader::LoadAreas()
{
    const uint8_t nTreatment = m_pBookFile->GetHeader()[kIndexTreatment];
    for (const INDEX_ENTRY* e = m_pBookFile->FirstEntry(); e; e = m_pBookFile->NextEntry()) {
        char label[sizeof(AREA_INFO::label)];
        std::snprintf(label, sizeof(label), "[%02X]%s", e->id, m_pBookFile->IndexName(e->id));
        int nArea = m_areas.Add(e->id, e->firstPage, e->pageCount, label, e->validity,
                                e->style, nTreatment);
        if (nArea < 0)
            break;
        if (e->id == 0xFF)
            m_areas.AddComplexGroup(nArea);
    }
}

void CEBReader::ReadFontHeader(uint32_t nPage, FONT_INFO& font)
{
    font = FONT_INFO();
    if (!m_cursor.SetPage(nPage))
        return;
    uint8_t skip[kFontHeaderSkip];
    m_cursor.ReadBytes(skip, kFontHeaderSkip);
    font.width = m_cursor.ReadByte();
    font.height = m_cursor.ReadByte();
    font.firstCode = m_cursor.ReadWord();
    font.count = m_cursor.ReadWord();
    font.lastCode = LastFontCode(font.firstCode, font.count);
    font.page = nPage;
}

void CEBReader::ReadEBFonts()
{
    m_state.narrowFont = FONT_INFO();
    m_state.wideFont = FONT_INFO();
    if (const AREA_INFO* a = m_areas.FindAreaById(0xF2)) {
        ReadFontHeader(a->firstPage, m_state.narrowFont);
        if (m_state.narrowFont.firstCode >= 0x0101 && m_state.narrowFont.firstCode <= 0x1EFE)
            m_state.bEBG = 1;
        else if (m_state.narrowFont.firstCode >= 0xA121 && m_state.narrowFont.firstCode <= 0xFE7E)
            m_state.bEBG = 0;
    }
    if (const AREA_INFO* a = m_areas.FindAreaById(0xF1))
        ReadFontHeader(a->firstPage, m_state.wideFont);
}

int CEBReader::OpenFontFile(const std::filesystem::path& path)
{
    m_cursor.ClearSource();
    if (m_state.bOpened)
        Close();
    m_szPath = path;
    m_state.nType = kDictTypeGaiji;
    m_nIndexPage = 1;
    m_nMode = 0;
    m_state.bOpened = 0;
    m_areas.Clear();
    m_glyphs.ClearCache();
    if (!OpenDataFile(path, 0))
        return 0;
    ReadFontHeader(1, m_state.narrowFont);
    m_state.narrowFont.page = 1;
    m_cursor.Reset();
    m_state.bOpened = 1;
    return 1;
}

int CEBReader::AddFont(int nWidth, int nHeight, int nCount, int nFirstCode, int nLastCode)
{
    if (m_state.nType != kDictTypeEPWING)
        return 0;
    FONT_INFO& f = (nHeight - nWidth >= 3) ? m_state.narrowFont : m_state.wideFont;
    f.width = uint8_t(nWidth);
    f.height = uint8_t(nHeight);
    f.count = uint16_t(nCount);
    f.firstCode = uint16_t(nFirstCode);
    f.lastCode = uint16_t(nLastCode);
    f.page = 1;
    return 1;
}

FONT_INFO CEBReader::GetFont(int n) const
{
    return m_view.GetFont(n);
}

int CEBReader::OpenFormat(int nType, const std::filesystem::path& path)
{
    Close();
    m_state.bSebxa = 0;
    m_areas.Clear();
    if (!m_formats.Open(nType, path))
        return 0;
    m_szPath = path;
    m_state.nType = nType;
    // A format that is not a book has no areas: its addresses are its own.
    m_cursor.Reset();
    m_state.bOpened = 1;
    return 1;
}

int CEBReader::Reopen()
{
    Close();
    if (COtherFormats::Serves(m_state.nType))
        return OpenFormat(m_state.nType, m_szPath);
    if (m_state.nType == kDictTypeGaiji)
        return OpenFontFile(m_szPath);
    return OpenBook(m_szPath, m_nIndexPage, m_nMode);
}

int CEBReader::Close()
{
    m_cursor.ClearSource();
    if (m_pZio)
        m_pZio->zClose();
    m_pZio.reset();
    m_pBookFile->Close();
    m_index.CloseFullText();
    m_formats.Close();
    m_state.bOpened = 0;
    return 1;
}

const AREA_INFO* CEBReader::FindArea(uint32_t nPage, int nOffset) const
{
    return m_view.FindArea(nPage, nOffset);
}

const AREA_INFO* CEBReader::FindAreaById(uint32_t id) const
{
    return m_view.FindAreaById(id);
}

void CEBReader::SetIndexStyle(const uint8_t first[3], const uint8_t second[3])
{
    m_areas.SetIndexStyle(first, second);
    if (m_areas.GetCount() > 0)
        ApplyIndexStyle();
}

void CEBReader::ApplyIndexStyle()
{
    const bool bBook = m_state.nType == kDictTypeEB || m_state.nType == kDictTypeEPWING;
    const uint8_t nTreatment = bBook ? m_pBookFile->GetHeader()[kIndexTreatment] : 0;
    m_areas.ApplyIndexStyle(nTreatment);
}
