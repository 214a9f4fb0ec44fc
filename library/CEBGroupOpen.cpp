// CEBGroupOpen.cpp -- opening the files of a dictionary entry at its first
// use (at once for EB-family books).
//
// Files of a subbook, each looked for as named and then with ".ebz", without
// regard to case (subbook folder = catalog folder + directory name):
//   EB family  START (text, index page and mode from the record)
//              SOUND (index page 1, mode 0), when present
//   EPWING     DATA/HONMON, else DATA/HONMON2 (text; mode 4 or 6 when the
//              record's text kind is 0x11 or 0x12)
//              GAIJI/<font name> for each of the eight font slots named
//              DATA/HONMONG (graphics) and DATA/HONMONS (sound), when
//              present; mode 4 or 6 when an extension name begins with the
//              file's name and the data kind is 0x11 or 0x12
//   S-EBXA     the .IDX file itself; fonts beside it
// A file that is present but fails to open fails the whole opening, except a
// font file, whose slot is then left empty. Directory and font names with a
// folder separator (or "." and "..") would reach outside the book: such a
// subbook is missing, such a font slot empty. A failed entry stays closed and
// is tried again at its next use.
#include "library/CEBGroup.h"
#include <cstring>
#include <filesystem>
#include <strings.h>
#include "library/DictEntry.h"
#include "text/PathText.h"
#include "library/SubbookFolder.h"
#include "reader/COtherFormats.h"
#include "storage/FileFind.h"

namespace fs = std::filesystem;

static constexpr uint8_t kKindMode4 = 0x11;
static constexpr uint8_t kKindMode6 = 0x12;

// Mode of the text file: the character code, or 4 / 6 by the text kind.
static int TextMode(const DICT_ENTRY& e)
{
    if (e.subbook.textKind == kKindMode4)
        return 4;
    if (e.subbook.textKind == kKindMode6)
        return 6;
    return e.nCharCode;
}

// Mode of HONMONG / HONMONS: 4 / 6 when an extension name begins with the
// file's name and the data kind says so, else the character code.
static int DataMode(const DICT_ENTRY& e, const char* szName)
{
    size_t n = std::strlen(szName);
    bool bNamed = strncasecmp(e.subbook.extName1, szName, n) == 0 ||
                  strncasecmp(e.subbook.extName2, szName, n) == 0;
    if (bNamed && e.subbook.dataKind == kKindMode4)
        return 4;
    if (bNamed && e.subbook.dataKind == kKindMode6)
        return 6;
    return e.nCharCode;
}

static bool EndsWithNoCase(const std::string& s, const char* szSuffix)
{
    size_t n = std::strlen(szSuffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, szSuffix) == 0;
}

// Opens an optional data file into pReader: true when it is absent or opened.
static bool OpenDataFile(std::unique_ptr<CEBReader>& pReader, const fs::path& folder,
                         const char* szRelative, int nMode)
{
    fs::path file = FindBookFile(folder, szRelative);
    if (file.empty())
        return true;
    pReader = std::make_unique<CEBReader>();
    if (pReader->OpenBook(file, 1, nMode) > 0)
        return true;
    pReader.reset();
    return false;
}

// Opens the gaiji font files named by the record and hands each narrow font
// record to the main reader.
static void OpenFonts(DICT_ENTRY& e, const fs::path& fontFolder)
{
    for (int slot = 0; slot < DICT_ENTRY::kFontReaders; ++slot) {
        std::string name = TrimmedDirName(e.subbook.fontNames[slot], sizeof(e.subbook.fontNames[slot]) - 1);
        if (name.empty() || !IsPlainFileName(name))
            continue;
        fs::path file = FindBookFile(fontFolder, name);
        if (file.empty())
            continue;
        auto pFont = std::make_unique<CEBReader>();
        if (pFont->OpenFontFile(file) <= 0)
            continue;
        FONT_INFO f = pFont->GetFont(0);
        e.pReader->AddFont(f.width, f.height, f.count, f.firstCode, f.lastCode);
        if (slot % 2 == 0)
            e.nFontSlot = uint16_t(slot);
        e.pFontReader[slot] = std::move(pFont);
    }
}

int CEBGroup::OpenDictionary(DICT_ENTRY& e)
{
    e.nFontSlot = 0;
    e.pGraphicReader.reset();
    e.pSoundReader.reset();
    for (auto& p : e.pFontReader)
        p.reset();
    if (!e.pReader)
        e.pReader = std::make_unique<CEBReader>();

    // The formats that are not books open through the reader's format seam.
    if (COtherFormats::Serves(e.nType)) {
        e.pReader->Formats().SetCacheFolder(m_cacheFolder);
        if (!e.pReader->OpenFormat(e.nType, e.szPath))
            return 0;
        e.bOpened = 1;
        return 1;
    }

    e.pReader->Index().SetCacheFolder(m_cacheFolder);
    const fs::path subbook = SubbookFolder(e.szPath, e.subbook);
    if (subbook.empty() && !e.bSingleFile)
        return 0;
    fs::path text;
    if (e.nType == kDictTypeEB) {
        if (EndsWithNoCase(e.szDir, "ZHONG_RI"))
            e.bEBXAC = 1;
        text = FindBookFile(subbook, "START");
    } else if (e.bSingleFile) {
        text = e.szPath;
    } else {
        text = FindBookFile(subbook, "DATA/HONMON");
        if (text.empty())
            text = FindBookFile(subbook, "DATA/HONMON2");
    }
    if (text.empty())
        return 0;
    if (e.pReader->OpenBook(text, e.subbook.indexPage, TextMode(e)) <= 0)
        return 0;

    if (e.nType == kDictTypeEB) {
        if (e.bCatalogEBG && e.pReader->GetFont(0).count == 0)
            e.pReader->SetEBG(1);
        if (!OpenDataFile(e.pSoundReader, subbook, "SOUND", 0))
            return 0;
        e.bOpened = 1;
        return 1;
    }

    OpenFonts(e, e.bSingleFile ? e.szPath.parent_path() : subbook / "GAIJI");
    if (!e.bSingleFile) {
        if (!OpenDataFile(e.pGraphicReader, subbook, "DATA/HONMONG", DataMode(e, "HONMONG")))
            return 0;
        if (!OpenDataFile(e.pSoundReader, subbook, "DATA/HONMONS", DataMode(e, "HONMONS")))
            return 0;
    }
    e.bOpened = 1;
    return 1;
}
