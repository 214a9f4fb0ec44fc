// CEBGroup.cpp -- the dictionary list: adding entries from catalogs and
// dictionary files, scanning folders for books, removing and reordering
// entries, display names and the default group file location.
// Opening a dictionary's files is in CEBGroupOpen.cpp, the group file in
// CEBGroupFile.cpp.
#include "library/CEBGroup.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <strings.h>
#include <unistd.h>
#include "gaiji/CGaijiMap.h"
#include "library/DictEntry.h"
#include "text/PathText.h"
#include "library/SubbookFolder.h"
#include "reader/CCatalog.h"
#include "reader/FormatTable.h"
#include "storage/FileFind.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"
#include "text/JCode.h"
#include "text/jclib.h"
#include "text/CharBytes.h"

namespace fs = std::filesystem;

// Keeps an ordered list of owned dictionary entries in which an entry's position is its dictionary
// number. A file's name decides how it is parsed into a CCatalog, and AddEntry turns one subbook
// of that catalog into one entry, whether the request comes from AddDictionary, AddCatalog or a
// folder scan. EB books are opened while being added; the other types wait until OpenEntry or
// GetEntry asks for them, and PeekEntry opens nothing. Adding, removing and moving set
// m_bModified, while Clear resets it.
static const char16_t kGroupFileName[] = u"TAVOLET.grp";

CEBGroup::CEBGroup()
{
    m_szFolder = DefaultFolder();
    // Plain concatenation, so m_szFolder must be set first and must end in '/'.
    m_szGroupFile = m_szFolder + kGroupFileName;
}

CEBGroup::~CEBGroup() = default;

std::u16string CEBGroup::ExecutableFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // The error_code overload does not throw; when the link cannot be read, the current directory
    // stands in.
    if (ec || exe.empty())
        return u"./";
    std::u16string folder = ToU16Path(exe.parent_path());
    if (folder.empty() || folder.back() != u'/')
        folder += u'/';
    return folder;
}

std::u16string CEBGroup::DefaultFolder()
{
    // Without HOME, XDG_CONFIG_HOME is not consulted either and the program's own folder is used.
    const char* szHome = std::getenv("HOME");
    if (!szHome || !*szHome)
        return ExecutableFolder();
    const char* szConfig = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored. HOME=/home/u alone gives /home/u/.config/Kandor/;
    // XDG_CONFIG_HOME=/cfg gives /cfg/Kandor/.
    fs::path base = (szConfig && szConfig[0] == '/') ? fs::path(szConfig) : fs::path(szHome) / ".config";
    std::u16string s = ToU16Path(base / "Kandor");
    s += u'/';
    return s;
}

int CEBGroup::Clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_history = HISTORY_STORE();
    m_bModified = false;
    m_catalogCache.clear();
    m_scannedFiles.clear();
    return 1;
}

int CEBGroup::PeekEntry(int n, DICT_ENTRY*& pEntry) const
{
    // Cleared before the range check, so a failed call leaves null. The pointer is borrowed from
    // the list, and its entry may not be opened yet.
    pEntry = nullptr;
    if (n < 0 || n >= GetCount())
        return 0;
    pEntry = m_entries[size_t(n)].get();
    return 1;
}

int CEBGroup::GetEntry(int n, DICT_ENTRY*& pEntry)
{
    pEntry = nullptr;
    if (!OpenEntry(n))
        return 0;
    pEntry = m_entries[size_t(n)].get();
    return 1;
}

// The file name part of a path, as UTF-8, without a CD-ROM copy's ";1" or
// trailing dot, so that its extension can be compared.
static std::string FileNameOf(const std::filesystem::path& path)
{
    return StripCdromSuffix(path.filename().string());
}

static std::string AsciiLower(std::string s)
{
    for (char& c : s)
        c = ToLowerAscii(c);
    return s;
}

static bool EndsWithNoCase(const std::string& s, const char* szSuffix)
{
    size_t n = std::strlen(szSuffix);
    // The length test comes first; without it a short name would put the pointer before the start
    // of the string.
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, szSuffix) == 0;
}

// Loads catalog from the file at path by the extension of its name: a file
// of a format of the format table, an S-EBXA index file or a book catalog.
static void LoadCatalog(CCatalog& catalog, const std::filesystem::path& path)
{
    std::string name = FileNameOf(path);
    if (const FORMAT_ROW* pRow = FindFormatOfFile(path))
        catalog.ReadOtherFormat(pRow->nType, path);
    else if (EndsWithNoCase(name, ".IDX"))
        catalog.ReadSsedInfo(path);
    else
        catalog.ReadCatalog(path.parent_path(),
                            strncasecmp(name.c_str(), "CATALOGS", 8) == 0 ? 1 : 0);
}

CCatalog* CEBGroup::CachedCatalog(const std::filesystem::path& path)
{
    // Adding several subbooks of one file parses it once. The key is the path as given, and a
    // catalog that could not be read is cached too, until Clear.
    auto it = m_catalogCache.find(path);
    if (it != m_catalogCache.end())
        return it->second.get();
    auto pCatalog = std::make_unique<CCatalog>();
    LoadCatalog(*pCatalog, path);
    CCatalog* p = pCatalog.get();
    m_catalogCache[path] = std::move(pCatalog);
    return p;
}

int CEBGroup::AddDictionary(const std::filesystem::path& path, int docId, const std::u16string& abbr)
{
    CCatalog* pCatalog = CachedCatalog(path);
    if (AddEntry(*pCatalog, path, docId, abbr))
        m_bModified = true;
    // The last index, which is the new entry's when AddEntry succeeded.
    return GetCount() - 1;
}

int CEBGroup::AddCatalog(const std::filesystem::path& path)
{
    auto pCatalog = std::make_unique<CCatalog>();
    LoadCatalog(*pCatalog, path);
    if (pCatalog->GetCount() <= 0)
        return 0;
    // Subbooks that AddEntry refuses are passed over; the result 1 says that the catalog had
    // subbooks, not that each was added.
    for (int i = 0; i < pCatalog->GetCount(); ++i)
        AddEntry(*pCatalog, path, i, std::u16string());
    m_bModified = true;
    return 1;
}

int CEBGroup::AddEntry(const CCatalog& catalog, const std::filesystem::path& path, int docId,
                       const std::u16string& abbr)
{
    const SUBBOOK_INFO* pSubbook = catalog.GetSubbook(docId);
    if (!pSubbook)
        return 0;
    const int nType = catalog.GetKind();
    std::error_code ec;
    if (FindFormat(nType) || catalog.IsSingleFile()) {
        if (!fs::is_regular_file(path, ec))
            return 0;
    } else if (!fs::is_directory(SubbookFolder(path, *pSubbook), ec)) {
        return 0;
    }

    auto pEntry = std::make_unique<DICT_ENTRY>();
    pEntry->szPath = path;   // whole: a shortened path would name another file
    pEntry->nDocId = docId;
    pEntry->subbook = *pSubbook;
    pEntry->szAbbr = Utf16Head(abbr, kMaxAbbr);
    pEntry->nType = nType;
    pEntry->nCharCode = pSubbook->charCode;
    pEntry->bSingleFile = catalog.IsSingleFile() ? 1 : 0;
    pEntry->bCatalogEBG = catalog.IsEBG() ? 1 : 0;
    pEntry->szDir = TrimmedDirName(pSubbook->dirName, DICT_ENTRY::kMaxDir);
    pEntry->pReader = std::make_unique<CEBReader>();
    if (nType == kDictTypeEB && !OpenDictionary(*pEntry))
        return 0;
    m_entries.push_back(std::move(pEntry));
    m_bModified = true;
    return 1;
}

int CEBGroup::OpenEntry(int n)
{
    if (n < 0 || n >= GetCount())
        return 0;
    DICT_ENTRY& entry = *m_entries[size_t(n)];
    if (entry.bOpened)
        return 1;
    return OpenDictionary(entry);
}

// A catalog file the scan adds: CATALOG, CATALOGS (either with .ebz) or an
// S-EBXA index file.
static bool IsScannedCatalog(const std::string& name)
{
    static const char* const kNames[] = {"CATALOG", "CATALOGS", "CATALOG.ebz", "CATALOGS.ebz"};
    for (const char* sz : kNames)
        if (SameBookName(name, sz))
            return true;
    return EndsWithNoCase(StripCdromSuffix(name), ".IDX");
}

void CEBGroup::ScanFolder(const std::filesystem::path& folder, int depth)
{
    std::error_code ec;
    std::vector<fs::directory_entry> items;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(*it);
    // By name: the paths share the folder, so their spellings compare as
    // the paths do, without splitting them into components.
    std::sort(items.begin(), items.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().native() < b.path().native();
    });
    for (const fs::directory_entry& item : items) {
        std::error_code ecItem;
        if (IsUtf8Path(item.path()) && FindFormatOfFile(item.path()) && item.is_regular_file(ecItem))
            m_scannedFiles.push_back(item.path());
    }
    // A StarDict index (NAME.idx beside NAME.ifo) is no S-EBXA index file:
    // it is not opened as one.
    std::set<std::string> stardictStems;
    for (const fs::directory_entry& item : items) {
        const std::string name = item.path().filename().string();
        if (EndsWithNoCase(name, ".ifo"))
            stardictStems.insert(AsciiLower(name.substr(0, name.size() - 4)));
    }
    for (const fs::directory_entry& item : items) {
        std::error_code ecItem;
        if (!IsUtf8Path(item.path()))
            continue;
        if (item.is_directory(ecItem)) {
            if (depth >= 1)
                ScanFolder(item.path(), depth - 1);
        } else if (IsScannedCatalog(item.path().filename().string())) {
            const std::string name = item.path().filename().string();
            if (EndsWithNoCase(name, ".idx") && stardictStems.count(AsciiLower(name.substr(0, name.size() - 4))))
                continue;
            AddCatalog(item.path());
        }
    }
}

int CEBGroup::Remove(int n)
{
    if (n < 0 || n >= GetCount())
        return 0;
    // Later entries move down one number.
    m_entries.erase(m_entries.begin() + n);
    if (m_entries.empty())
        m_entries.shrink_to_fit();
    m_bModified = true;
    return 1;
}

int CEBGroup::Move(int from, int to)
{
    if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount())
        return 0;
    // Only the owning pointers move, so entry addresses stay valid. With A B C D E, moving 1 to 3
    // gives A C D B E, and 3 to 1 gives A D B C E.
    auto first = m_entries.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
    m_bModified = true;
    return 1;
}

// The title with every double-byte character replaced by its half-width
// form; the title unchanged when one of them has none.
static std::string HalfWidthTitle(const char* szTitle, size_t nMax)
{
    std::string out;
    size_t n = strnlen(szTitle, nMax);
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = uint8_t(szTitle[i]);
        bool bLead = IsSjisLead(c);
        if (!bLead) {
            out += char(c);
            continue;
        }
        if (i + 1 >= n)
            return std::string(szTitle, n);
        uint16_t half = jclib::ToHalfWidth(uint16_t((c << 8) | uint8_t(szTitle[i + 1])));
        if (half < 0x20 || half > 0x7E)
            return std::string(szTitle, n);
        out += char(half);
        ++i;
    }
    return out;
}

int CEBGroup::GetDisplayName(int n, char16_t* buf, int cap) const
{
    if (!buf || cap <= 0)
        return 0;
    buf[0] = 0;
    DICT_ENTRY* pEntry = nullptr;
    if (!PeekEntry(n, pEntry))
        return 0;
    const DICT_ENTRY& e = *pEntry;
    bool bEBG = e.nType == kDictTypeEB && e.pReader && e.pReader->IsEBG();
    const char* szTitle = bEBG ? e.subbook.rawTitle : e.subbook.title;
    size_t nMax = bEBG ? sizeof(e.subbook.rawTitle) - 1 : 80;
    std::string title(szTitle, strnlen(szTitle, nMax));
    if (e.nType == kDictTypeEB || e.nType == kDictTypeEPWING)
        title = HalfWidthTitle(szTitle, nMax);

    std::u16string name;
    const FORMAT_ROW* pRow = FindFormat(e.nType);
    if (pRow && !e.subbook.szName.empty()) {
        // The whole name: the title field holds only what of it fits.
        name = e.subbook.szName;
    } else if (pRow && pRow->bTitleUtf8) {
        name.resize(title.size());
        int nLen = Utf8ToUtf16(title.data(), int(title.size()), name.data());
        name.resize(nLen < 0 ? 0 : size_t(nLen));
    } else {
        name = Cp932ToU16String(title);
    }
    if (pRow)
        name += pRow->pfnNameSuffix(e.szPath);
    name = Utf16Head(name, size_t(cap - 1));
    size_t nLen = name.size();
    std::copy(name.begin(), name.begin() + nLen, buf);
    buf[nLen] = 0;
    return int(nLen);
}

void CEBGroup::LookUpGaijiRecords(CGaijiMap* pMap)
{
    // Entries keep pointers into the map, so call this with null before the map goes away, and
    // again after ApplyProfiles has changed map names.
    m_pGaijiMap = pMap;
    // By the profile's map name when there is one, else by the directory name.
    for (const auto& pEntry : m_entries) {
        const std::string& name = pEntry->szGaijiName.empty() ? pEntry->szDir : pEntry->szGaijiName;
        pEntry->pGaijiRec = pMap ? pMap->FindMap(name.c_str()) : nullptr;
    }
}
