// CDictionary.cpp -- the engine object's lifecycle, buffers, data and
// dictionary paths, profiles, group operations, dictionary list and option
// setters. Entry text is in CDictionaryText.cpp, menus and dumps in
// CDictionaryMenu.cpp, search and hits in CDictionarySearch.cpp, the
// user-dictionary editor in CDictionaryUserDict.cpp, the history in
// CDictionaryHistory.cpp.
// Paths and group names are kept whole: cutting one at a length limit would
// name another file or folder.
//
// Buffers (sized once in InitializeDictionary from the options):
//   nBufPages   = max(text pages, continuous pages), at least kMinBufPages
//   nMaxTextBuf = nBufPages * 2048 * 1.5            (393216 by default)
//   pRawText    = nMaxTextBuf + 10 bytes, pText = nMaxTextBuf + 10 units
#include "interface/CDictionary.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "gaiji/CGaijiMap.h"
#include "library/CColorTbl.h"
#include "library/CEBDictProf.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "text/PathText.h"
#include "html/CWebkit.h"
#include "reader/CEBReader.h"
#include "reader/CFormatUserDict.h"
#include "reader/DslIndexBuild.h"
#include "reader/FormatTable.h"
#include "common/CItemList.h"
#include "search/CSearch.h"
#include "text/JCode.h"
#include "userdict/CSQLIO.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBufferSlack = 10;            // extra units after each text buffer
constexpr char kEbxacDir[] = "ZHONG_RI";   // EBXA-C subbook directory prefix

// folder + "/" + name, without doubling a separator.
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == u'/')
        return folder + name;
    return folder + u'/' + name;
}

// A path holding a lone surrogate names no file here: it neither exists nor
// is created.
bool FolderExists(const std::u16string& path)
{
    std::error_code ec;
    return !path.empty() && IsValidUtf16(path) && fs::is_directory(ToFsPath(path), ec);
}

// Merges the book-local map file of every book of the group: beside its
// catalog, named by the profile's map name or else the directory name, in
// capitals and cut at the first blank, with ".map". True when any merge
// made a new record.
bool MergeBookMaps(CEBGroup& group, CGaijiMap& map)
{
    bool bChanged = false;
    for (int i = 0; i < group.GetCount(); ++i) {
        DICT_ENTRY* pEntry = nullptr;
        if (!group.PeekEntry(i, pEntry) || !pEntry ||
            (pEntry->nType != kDictTypeEB && pEntry->nType != kDictTypeEPWING))
            continue;
        std::string name = pEntry->szGaijiName.empty() ? pEntry->szDir : pEntry->szGaijiName;
        name = name.substr(0, name.find(' '));
        for (char& c : name)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        bChanged |= map.MergeBookMap(pEntry->szPath.parent_path(), name) == 1;
    }
    return bChanged;
}

void CreateFolder(const std::u16string& path)
{
    std::error_code ec;
    if (IsValidUtf16(path))
        fs::create_directories(ToFsPath(path), ec);   // a folder that cannot be made is ignored
}

// Hits name their dictionaries by number: once the group is replaced or its
// dictionaries renumbered the numbers name other dictionaries or none, so the
// hits go with it.
void DropHits(CSearch* pSearch)
{
    if (pSearch && pSearch->GetItemList())
        pSearch->GetItemList()->Clear();
}

}  // namespace

CDictionary::CDictionary() = default;

CDictionary::~CDictionary() = default;

// ---- lifecycle ----

void CDictionary::InitializeDictionary()
{
    // A second initialisation starts afresh, saving the group first.
    if (pGroup)
        FinalizeDictionary();
    pGaijiMap.reset();   // its table sink points into the page builder
    gaijiFolder.clear();
    pGroup = std::make_unique<CEBGroup>();
    pGroup->SetCacheFolder(cacheFolder);
    pOpt = std::make_unique<CEBXOpt>();
    pColorTbl = std::make_unique<CColorTbl>();
    pWebkit.reset();   // made at the first page (Webkit())
    pSearch = std::make_unique<CSearch>(pOpt.get());
    pProfile.reset();

    nPages = pOpt->nTextPages != 0 ? pOpt->nTextPages : kDefaultPages;
    nContPages = pOpt->nContTextPages != 0 ? pOpt->nContTextPages : kDefaultContPages;
    nBufPages = std::max(nPages, nContPages);
    if (nBufPages <= kMinBufPages)
        nBufPages = kMinBufPages;
    nMaxTextBuf = int(double(nBufPages) * kPageSize * 1.5);
    // Left unwritten: every text operation writes what it returns and its
    // terminator (ClearText, GetTitle), so only the pages used are touched.
    pRawText.clear();
    pRawText.resize(size_t(nMaxTextBuf) + kBufferSlack);
    pRawText[0] = 0;
    pText.clear();
    pText.resize(size_t(nMaxTextBuf) + kBufferSlack);
    pText[0] = 0;

    nTextLen = 0;
    nCurType = 0;
    nCurItem = 0;
    curAddr = ADDRPTR();
    bFormatAddr = false;
    szQuery.clear();
    nProgressTotal = 0;
    nProgressDone = 0;
}

void CDictionary::FinalizeDictionary()
{
    pRawText.clear();
    pRawText.shrink_to_fit();
    pText.clear();
    pText.shrink_to_fit();
    pWork.clear();
    pWork.shrink_to_fit();
    if (pGroup && pGroup->IsModified())
        pGroup->Save();
    pGroup.reset();
    pSearch.reset();
    pWebkit.reset();
    pOpt.reset();
    pColorTbl.reset();
    pGaijiMap.reset();
    gaijiFolder.clear();
    pProfile.reset();
    SQLClose();
    nTextLen = 0;
    nMaxTextBuf = 0;
}

void CDictionary::SaveForExit(bool bKeepGroup)
{
    if (bKeepGroup && pGroup && pGroup->IsModified())
        pGroup->Save();
    SQLClose();
}

int CDictionary::GetMaxTextBufSize() { return nMaxTextBuf; }

// ---- paths and profiles ----

int CDictionary::SetCacheFolder(const char16_t* path)
{
    cacheFolder = ToFsPath(std::u16string(path ? path : u""));
    if (pGroup)
        pGroup->SetCacheFolder(cacheFolder);
    return 0;
}

int CDictionary::SetDataPath(const char16_t* path)
{
    if (!pOpt)
        return 0;
    pOpt->szDataPath = std::u16string(path ? path : u"");
    // An empty path means no data folder: nothing is created or read at the
    // root of the file system or in the working folder.
    if (pOpt->szDataPath.empty())
        return 0;
    CreateFolder(JoinPath(pOpt->szDataPath, u"files"));
    // The gaiji map comes from the first data folder given; a data folder
    // that names no file (a lone surrogate) gets no map. It is read when a
    // book or a page needs it (GaijiMap()).
    if (!pGaijiMap && gaijiFolder.empty() && IsValidUtf16(pOpt->szDataPath))
        gaijiFolder = ToFsPath(pOpt->szDataPath);
    if (!pProfile)
        pProfile = std::make_unique<CEBDictProf>(pOpt->szDataPath);
    if (pColorTbl)
        pColorTbl->LoadColorTable(JoinPath(pOpt->szDataPath, u"color.dat"));
    return 0;
}

int CDictionary::SetDictionaryPath(const char16_t* path)
{
    if (pOpt)
        pOpt->szDictPath = std::u16string(path ? path : u"");
    return 0;
}

int CDictionary::SetDictionaryPath2(const char16_t* path)
{
    if (pOpt)
        pOpt->szDictPath2 = std::u16string(path ? path : u"");
    return 0;
}

void CDictionary::ReloadProfile()
{
    if (!pOpt)
        return;
    if (pOpt->szDataPath.empty()) {
        pProfile = std::make_unique<CEBDictProf>();
    } else {
        CreateFolder(JoinPath(pOpt->szDataPath, u"files"));
        pProfile = std::make_unique<CEBDictProf>(pOpt->szDataPath);
    }
    ApplyProfiles();
    if (CGaijiMap* pMap = GroupGaijiMap())
        pGroup->LookUpGaijiRecords(pMap);
}

void CDictionary::ApplyProfiles()
{
    if (pGroup && pProfile)
        pProfile->ApplyProfiles(pGroup.get());
}

// ---- group ----

void CDictionary::ScanDictionaryFolders()
{
    if (FolderExists(pOpt->szDictPath))
        pGroup->ScanFolder(ToFsPath(pOpt->szDictPath), CEBGroup::kScanDepth);
    if (FolderExists(pOpt->szDictPath2))
        pGroup->ScanFolder(ToFsPath(pOpt->szDictPath2), CEBGroup::kScanDepth);
}

int CDictionary::SelectGroup(const char16_t* grpName, bool bFindGroup)
{
    if (!pGroup || !pOpt)
        return 0;
    // Edits of the group selected before are written to its file first:
    // clearing the group would lose them.
    if (pGroup->IsModified())
        pGroup->Save();
    pGroup->Clear();
    DropHits(pSearch.get());
    pOpt->szGroupName = std::u16string(grpName ? grpName : u"");
    // Without a data folder the group file lies in the default group folder,
    // not in the root of the file system.
    const std::u16string& folder =
        pOpt->szDataPath.empty() ? pGroup->GetFolder() : pOpt->szDataPath;
    pGroup->Load(JoinPath(folder, pOpt->szGroupName));
    bScanned = pGroup->GetCount() == 0 && bFindGroup;
    if (bScanned)
        ScanDictionaryFolders();
    pOpt->nCurDict = 0;
    ApplyProfiles();
    if (CGaijiMap* pMap = GroupGaijiMap()) {
        pMap->AllowCombining(1);
        if (MergeBookMaps(*pGroup, *pMap))
            pMap->SaveDB();
        // Looked up after the merges, so that a book's own map, merged for
        // the first time, is found at once.
        pGroup->LookUpGaijiRecords(pMap);
    }
    pGroup->Save();
    return pGroup->GetCount();
}

int CDictionary::ReloadGroup(const char16_t* grpName)
{
    if (!pGroup || !pOpt)
        return 0;
    pGroup->Clear();
    DropHits(pSearch.get());
    pOpt->szGroupName = std::u16string(grpName ? grpName : u"");
    ScanDictionaryFolders();
    pOpt->nCurDict = 0;
    ApplyProfiles();
    if (CGaijiMap* pMap = GroupGaijiMap())
        pGroup->LookUpGaijiRecords(pMap);
    pGroup->Save();
    return pGroup->GetCount();
}

void CDictionary::SaveGroup(const char16_t* grpName)
{
    if (!pGroup || !pOpt)
        return;
    pOpt->szGroupName = std::u16string(grpName ? grpName : u"");
    pGroup->Save();
}

void CDictionary::ClearGroup()
{
    if (pGroup)
        pGroup->Clear();
    DropHits(pSearch.get());
    // The dictionaries added next are numbered from 0 again.
    if (pOpt)
        pOpt->nCurDict = 0;
}

void CDictionary::PreOpen()
{
    if (!pGroup)
        return;
    for (int n = 0; n < pGroup->GetCount(); ++n)
        pGroup->OpenEntry(n);
}

// ---- dictionary list ----

bool CDictionary::ValidDict(int dictno) const
{
    return pGroup && dictno >= 0 && dictno < pGroup->GetCount();
}

int CDictionary::GetDictionaryCount() { return pGroup ? pGroup->GetCount() : 0; }

int CDictionary::SelectDictionary(int dictno)
{
    if (!ValidDict(dictno) || !pOpt)
        return 0;
    pOpt->nCurDict = dictno;
    return 1;
}

int CDictionary::GetCurrentDictionaryNumber() { return pOpt ? pOpt->nCurDict : 0; }

const char16_t* CDictionary::GetCatalog(int dictno)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry))
        return nullptr;
    m_szCatalog = ToU16Path(pEntry->szPath);
    return m_szCatalog.c_str();
}

int CDictionary::GetDocID(int dictno)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry))
        return -1;
    return pEntry->nDocId;
}

char16_t* CDictionary::GetDictionaryName(int dictno, char16_t* buf)
{
    if (!buf || !ValidDict(dictno))
        return nullptr;
    pGroup->GetDisplayName(dictno, buf, kNameCap + 1);
    return buf;
}

char16_t* CDictionary::GetDirName(int dictno, char16_t* buf)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!buf || !ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry))
        return nullptr;
    if (!pEntry->subbook.szDirName.empty()) {
        // A dictionary of another format: its whole folder name, which the
        // 8 bytes of szDir hold only in part.
        const std::u16string dir = Utf16Head(pEntry->subbook.szDirName, kNameCap);
        std::copy(dir.begin(), dir.end(), buf);
        buf[dir.size()] = 0;
        return buf;
    }
    _mbstowcs(buf, pEntry->szDir.c_str(), int(pEntry->szDir.size()));
    return buf;
}

char16_t* CDictionary::GetAbbrName(int dictno, char16_t* buf)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!buf || !ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry))
        return nullptr;
    size_t n = std::min<size_t>(pEntry->szAbbr.size(), kNameCap);
    pEntry->szAbbr.copy(buf, n);
    buf[n] = 0;
    return buf;
}

void CDictionary::SetAbbrName(int dictno, const char16_t* name)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry))
        return;
    std::u16string s(name ? name : u"");
    if (pEntry->szAbbr.empty() && s.empty())
        return;
    pEntry->szAbbr = Utf16Head(s, kMaxAbbr);
    pGroup->SetModified(1);
}

const char16_t* CDictionary::GetDictPath(int dictno)
{
    DICT_ENTRY* pEntry = nullptr;
    // A dictionary of one file is that file: it is not opened for its path.
    if (ValidDict(dictno) && pGroup->PeekEntry(dictno, pEntry) && pEntry && FindFormat(pEntry->nType)) {
        m_szDictPath = ToU16Path(pEntry->szPath);
        return m_szDictPath.c_str();
    }
    if (!ValidDict(dictno) || !pGroup->GetEntry(dictno, pEntry) || !pEntry->pReader)
        return nullptr;
    m_szDictPath = ToU16Path(pEntry->pReader->GetPath());
    return m_szDictPath.c_str();
}

int CDictionary::GetScannedFiles(std::vector<std::u16string>& files) const
{
    files.clear();
    if (!pGroup || !bScanned)
        return -1;
    for (const std::filesystem::path& p : pGroup->ScannedFormatFiles())
        files.push_back(ToU16Path(p));
    return int(files.size());
}

int CDictionary::NeedsDSLIndex(int dictno)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry) || !pEntry || pEntry->nType != kDictTypeUser ||
        pEntry->bOpened)
        return 0;
    if (!CFormatUserDict::IsDslSource(pEntry->szPath))
        return 0;
    const std::filesystem::path index = DslIndexPathOf(pEntry->szPath, cacheFolder);
    return !index.empty() && !DslIndexIsCurrent(index, pEntry->szPath) ? 1 : 0;
}

int CDictionary::AddCatalog(const char16_t* catalogname)
{
    // A lone surrogate names no file here; converted, it would name the file
    // with U+FFFD in its place.
    if (!pGroup || !catalogname || !IsValidUtf16(catalogname))
        return 0;
    return pGroup->AddCatalog(ToFsPath(catalogname));
}

int CDictionary::AddDictionary(const char16_t* catalogname, int docId)
{
    if (pGroup && catalogname && IsValidUtf16(catalogname))
        pGroup->AddDictionary(ToFsPath(catalogname), docId, std::u16string());
    return 0;
}

int CDictionary::DelDictionary(int dictno)
{
    if (!ValidDict(dictno) || !pGroup->Remove(dictno))
        return 0;
    DropHits(pSearch.get());
    return 1;
}

void CDictionary::MoveDictionary(int fromDictno, int toDictno)
{
    if (ValidDict(fromDictno) && ValidDict(toDictno) && fromDictno != toDictno &&
        pGroup->Move(fromDictno, toDictno))
        DropHits(pSearch.get());
}

int CDictionary::GetEBType()
{
    DICT_ENTRY* pEntry = nullptr;
    if (!pOpt || !ValidDict(pOpt->nCurDict) || !pGroup->PeekEntry(pOpt->nCurDict, pEntry))
        return nCurType;
    nCurType = pEntry->nType;
    return nCurType;
}

int CDictionary::GetEBType(int dictno)
{
    // A query about any dictionary: nCurType keeps describing curAddr.
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry))
        return nCurType;
    return pEntry->nType;
}

bool CDictionary::isEBG(int dictno)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry) || !pEntry->pReader)
        return false;
    return pEntry->pReader->IsEBG() != 0;
}

bool CDictionary::isEBXAC(int dictno)
{
    DICT_ENTRY* pEntry = nullptr;
    if (!ValidDict(dictno) || !pGroup->PeekEntry(dictno, pEntry))
        return false;
    if (pEntry->szDir.compare(0, sizeof(kEbxacDir) - 1, kEbxacDir) == 0)
        return true;
    return pEntry->bEBXAC != 0;
}

int CDictionary::GetVertical(int dictno)
{
    if (!pProfile || !ValidDict(dictno))
        return 0;
    return pProfile->GetVertical(pGroup.get(), dictno);
}

// ---- options ----

int CDictionary::SetMaxHit(int n) { return pOpt ? (pOpt->nMaxHit = n) : n; }
int CDictionary::SetContinuousMode(int n) { return pOpt ? (pOpt->bContinuous = n) : n; }
int CDictionary::SetPDicPhonetic(int n) { return pOpt ? (pOpt->bPDicPhonetic = n) : n; }
int CDictionary::SetSearchAllDict(int n) { return pOpt ? (pOpt->bSearchAllDict = n) : n; }
int CDictionary::SelectSearchMethod(int n) { return pOpt ? (pOpt->nSearchMethod = n) : n; }
int CDictionary::SetIncrementalSearch(int n) { return pOpt ? (pOpt->bIncremental = n) : n; }
int CDictionary::SetRomakana(int n) { return pOpt ? (pOpt->bRomakana = n) : n; }
int CDictionary::SetUseUnicode(int n) { return pOpt ? (pOpt->bUseUnicode = n) : n; }
int CDictionary::SetWordInflect(int n) { return pOpt ? (pOpt->bInflect = n) : n; }
int CDictionary::SetUnaccentedString(int n) { return pOpt ? (pOpt->bUnaccented = n) : n; }
int CDictionary::SetHighlight(int n) { return pOpt ? (pOpt->bHighlight = n) : n; }
int CDictionary::SetWikipedia(int n) { return pOpt ? (pOpt->bWikipedia = n) : n; }
int CDictionary::SetFontSize(int n) { return pOpt ? (pOpt->nFontSize = n) : n; }

void CDictionary::SetBMPColor(int fgR, int fgG, int fgB, int bgR, int bgG, int bgB)
{
    if (pOpt)
        Webkit().SetBMPColor(fgR, fgG, fgB, bgR, bgG, bgB);
}

void CDictionary::ClearGaijiCache()
{
    CGaijiMap* pMap = GaijiMap();
    if (!pMap)
        return;
    std::error_code ec;
    std::filesystem::remove(pMap->GetDBPath(), ec);
}

CWebkit& CDictionary::Webkit()
{
    if (!pWebkit)
        pWebkit = std::make_unique<CWebkit>(pOpt.get());
    return *pWebkit;
}

CGaijiMap* CDictionary::GaijiMap()
{
    if (!pGaijiMap && !gaijiFolder.empty()) {
        // The map writes into the page builder's GB 2312 table.
        pGaijiMap = std::make_unique<CGaijiMap>(gaijiFolder, [this](int nRow, int nCell, uint32_t nValue) {
            Webkit().Gb2312Table().Set(nRow, nCell, nValue);
        });
        gaijiFolder.clear();
    }
    return pGaijiMap.get();
}

CGaijiMap* CDictionary::GroupGaijiMap()
{
    if (!pGroup)
        return nullptr;
    // Only books use the map: a group without one does not read it.
    for (int i = 0; i < pGroup->GetCount(); ++i) {
        DICT_ENTRY* pEntry = nullptr;
        if (pGroup->PeekEntry(i, pEntry) && pEntry &&
            (pEntry->nType == kDictTypeEB || pEntry->nType == kDictTypeEPWING))
            return GaijiMap();
    }
    return pGaijiMap.get();
}
