// CEBGroup.h -- the dictionaries of the open group: one DICT_ENTRY per
// subbook or dictionary file, the group file (TAVOLET.grp) they are read from
// and written to, the catalog cache, and the storage of the navigation history.
// Owns the entries (and through them their readers) and the cached catalogs.
// Entries keep their address while they are in the group: a pointer from
// GetEntry or PeekEntry stays valid until that entry is removed or the group
// is cleared. Indices are plain ints: a group may hold any number of entries.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "common/SharedTypes.h"

class CCatalog;
class CGaijiMap;
struct DICT_ENTRY;

// One record of the navigation history: the dictionary, the text address and
// the scroll position the host showed.
struct HISTORY_REC
{
    int dicNo = 0;
    ADDRPTR addr;
    CPoint pt;
};

// The navigation history kept with the group: 16 usable records and one that
// stays zero, the count and the position.
struct HISTORY_STORE
{
    static constexpr int kCapacity = 16;
    HISTORY_REC recs[kCapacity + 1];
    int nCount = 0;
    int nCapacity = kCapacity;
    int nPos = 0;
};

class CEBGroup
{
public:
    static constexpr size_t kMaxAbbr = 30;      // abbreviation, UTF-16 units
    static constexpr int kScanDepth = 3;        // depth of the dictionary-folder scan

    // Sets the default folder and group file (see DefaultFolder).
    CEBGroup();
    virtual ~CEBGroup();

    // Clears the group and reads the group file at path. 0 when it cannot be
    // opened (empty group), else 1. Lines whose dictionaries are missing are
    // dropped. Leaves the group unmodified.
    int Load(const std::u16string& path);
    // Writes the group file when the group has unsaved changes and at least
    // one entry; the file is replaced atomically (temporary file + rename).
    // The second form first makes path the group file. 0 for an empty group,
    // else 1 (also when there was nothing to write or the write failed).
    int Save();
    int Save(const std::u16string& path);
    // Destroys every entry, cached catalog and history record. The group
    // file path and the three group settings stay.
    int Clear();

    int GetCount() const { return int(m_entries.size()); }
    // 1 and pEntry set for a valid n; opens the dictionary first when it is
    // not open, and gives 0 when that fails (the next call tries again).
    int GetEntry(int n, DICT_ENTRY*& pEntry);
    // The same without opening.
    int PeekEntry(int n, DICT_ENTRY*& pEntry) const;
    // Opens entry n now when it is not open yet: 1 when open, 0 otherwise.
    int OpenEntry(int n);

    // Adds subbook docId of the catalog or dictionary file at path, with an
    // abbreviation (empty = none). Returns the number of entries - 1.
    int AddDictionary(const std::filesystem::path& path, int docId, const std::u16string& abbr);
    // Adds every subbook of a catalog or dictionary file: 1 when the file
    // could be read, 0 otherwise.
    int AddCatalog(const std::filesystem::path& path);
    // Adds the books below folder: catalogs (CATALOG, CATALOGS, either with
    // .ebz, case ignored) and S-EBXA .IDX files, descending depth levels.
    // Names that are not UTF-8 are passed over: the host and the group file
    // get an entry's path as UTF-16.
    // The scan also notes the dictionary files of the other formats it
    // passes (ScannedFormatFiles), which it does not add.
    void ScanFolder(const std::filesystem::path& folder, int depth);
    // The files of the other formats the scans since Clear passed: each
    // folder's own files (in path order) before those of its subfolders.
    const std::vector<std::filesystem::path>& ScannedFormatFiles() const { return m_scannedFiles; }
    // Releases entry n with all its readers: 1, or 0 for an invalid n.
    int Remove(int n);
    // Moves entry from to position to; the entries between shift by one.
    // 1, or 0 when either index is invalid.
    int Move(int from, int to);

    // Display name of entry n into buf (cap units, NUL included); returns
    // its length, 0 for an invalid n.
    int GetDisplayName(int n, char16_t* buf, int cap) const;

    // Folder of the derived files of dictionaries whose folder takes no
    // files (empty: the default cache folder), handed to every entry at its open.
    void SetCacheFolder(const std::filesystem::path& folder) { m_cacheFolder = folder; }

    void SetModified(int on) { m_bModified = on != 0; }
    int IsModified() const { return m_bModified ? 1 : 0; }

    // Points every entry at its record in the gaiji map (by the profile's
    // gaiji map name, else the directory name); remembers the map.
    void LookUpGaijiRecords(CGaijiMap* pMap);

    const std::u16string& GetGroupFile() const { return m_szGroupFile; }
    const std::u16string& GetFolder() const { return m_szFolder; }
    short GetWordInflect() const { return m_nWordInflect; }
    short GetSearchType() const { return m_nSearchType; }
    short GetFindAllDict() const { return m_nFindAllDict; }
    HISTORY_STORE& History() { return m_history; }
    const HISTORY_STORE& History() const { return m_history; }

    // Folder of the default group file: $XDG_CONFIG_HOME (or $HOME/.config)
    // + "/Kandor/" when HOME is set, else the folder of the running
    // executable. Ends in '/'. Nothing is created here: Save makes the
    // folder when it writes a group file into it.
    static std::u16string DefaultFolder();
    // Folder of the running executable, ending in '/'.
    static std::u16string ExecutableFolder();

private:
    CCatalog* CachedCatalog(const std::filesystem::path& path);
    int AddEntry(const CCatalog& catalog, const std::filesystem::path& path, int docId,
                 const std::u16string& abbr);
    // Opens the files of one entry: 1 when open, 0 on failure.
    int OpenDictionary(DICT_ENTRY& entry);
    // The dictionary line a save writes for entry (empty when it cannot fit).
    std::string EntryLine(const DICT_ENTRY& entry) const;

    std::vector<std::unique_ptr<DICT_ENTRY>> m_entries;
    std::u16string m_szGroupFile;
    short m_nWordInflect = -1;
    short m_nSearchType = -1;
    short m_nFindAllDict = -1;
    CGaijiMap* m_pGaijiMap = nullptr;   // borrowed: the engine owns the map
    std::u16string m_szFolder;
    std::filesystem::path m_cacheFolder;
    std::vector<std::filesystem::path> m_scannedFiles;
    // Catalogs read by AddDictionary, by the path given (kept also when
    // they failed to load, until the group is cleared).
    std::map<std::filesystem::path, std::unique_ptr<CCatalog>> m_catalogCache;
    HISTORY_STORE m_history;
    bool m_bModified = false;
};
