// CGaijiMap.h -- the gaiji maps of the engine: for each book, which Unicode
// characters its gaiji codes stand for. Maps are parsed from ".MAP" text
// files (the data folder's GAIJI folder, and book-local files merged later)
// and cached in "GaijiMap.db" in the data folder, which is read instead of a
// map file that is not newer than its cached copy.
// Owns every record. A record, once made, stays at its address until the
// map is destroyed: a newer parse of the same file only marks the old record
// invalid (its lists stay readable), so pointers handed out by FindMap stay
// usable. Used on one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gaiji/GaijiRecords.h"

class CGaijiMap
{
public:
    // dataFolder: the data folder, without a trailing separator. Loads the
    // cache file, parses the map files of the map folder that are new or
    // newer than their cached copies, and rewrites the cache when it parsed
    // any or the cache was damaged. sink receives the GB 2312 table updates
    // (may be empty); it must stay callable while the map lives.
    explicit CGaijiMap(const std::filesystem::path& dataFolder, GB2312_SINK sink = {});
    virtual ~CGaijiMap();
    CGaijiMap(const CGaijiMap&) = delete;
    CGaijiMap& operator=(const CGaijiMap&) = delete;

    // The first valid record whose name equals szName (Shift_JIS) ignoring
    // ASCII case, or null. The pointer lives as long as this object.
    const GAIJI_MAP* FindMap(const char* szName) const;
    // The code points of code in the list nKind (kGaijiHalf, kGaijiFull,
    // kGaijiThird) of pMap: the number found (0-4), written to codePoints
    // (cleared first). 0 when there is no mapping, and, unless combining
    // marks are accepted, when a code point lies in U+0300-U+036F. pAlt (may
    // be null) is cleared and, when the code is found, receives up to
    // nAltSize of its four alternate bytes.
    int GetUnicode(const GAIJI_MAP* pMap, int nKind, uint16_t code, uint32_t codePoints[kGaijiMaxCodePoints],
                   char* pAlt, size_t nAltSize) const;
    // Accept mappings with combining diacritical marks (0 at first).
    void AllowCombining(int bFlag) { m_bAcceptCombining = bFlag ? 1 : 0; }
    // Parses one map file into a new record when there is no record of its
    // name or the file is newer than it (the older record is marked
    // invalid). The name must end in ".MAP" (case ignored); a path that does
    // not exist as written is looked for in its folder ignoring case. 1 when
    // a new record was made, else 0.
    int MergeMapFile(const std::filesystem::path& path);
    // The book-local map of a book: folder + mapName + ".map", the name
    // reduced to letters, digits, '_', '-' and inner '.' first so that it
    // cannot reach outside folder. As MergeMapFile.
    int MergeBookMap(const std::filesystem::path& folder, const std::string& mapName);
    // Writes the cache file from the valid records (to a temporary name,
    // then renamed over the old file). 1, or 0 when it cannot be written.
    int SaveDB();
    // The cache file's path.
    const std::filesystem::path& GetDBPath() const { return m_dbPath; }
    // Records made so far, valid or not, and one of them (null out of range).
    int GetMapCount() const { return int(m_maps.size()); }
    const GAIJI_MAP* GetMap(int n) const;

private:
    GAIJI_MAP* FindRecord(const char* szName) const;
    void LoadDB();
    int ScanMapFolder();
    // Parses the file if it is new or newer than its record; 1 when it tried.
    int ConsiderFile(const std::filesystem::path& path, const std::u16string& fileName);
    void ParseFile(const std::string& name, const std::filesystem::path& path, uint64_t nTime);

    std::filesystem::path m_dataFolder;
    std::filesystem::path m_dbPath;
    std::vector<std::unique_ptr<GAIJI_MAP>> m_maps;   // in the order made; never moved
    int m_bAcceptCombining = 0;
    int m_bDBDamaged = 0;   // a cache file was there but unusable
    GB2312_SINK m_sink;
};
