// CStarDictIndex.h -- the headword index of a StarDict dictionary: the .idx
// file mapped read-only (or an .idx.gz inflated into memory when there is
// no .idx), its page table (one offset per kPage entries), and the .idx.ebi
// offset file that spares the walk over the index on later opens; the same
// for the .syn and its .syn.ebi.
// Owns the mapping or the inflated bytes and the entry table; pointers and
// views it returns stay valid until Close() or the next Load().
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "formats/CStarDictWordList.h"
#include "storage/CMappedFile.h"

// One entry of the index.
struct STARDICT_ENTRY
{
    std::string_view word;    // the headword, UTF-8, NUL-terminated in place
    uint32_t nIdxOffset = 0;  // byte offset of the entry in the index
    uint64_t nDataOffset = 0; // record start in the uncompressed data
    uint32_t nDataSize = 0;   // record length in bytes
};

class CStarDictIndex
{
public:
    CStarDictIndex() = default;
    virtual ~CStarDictIndex() = default;

    // Loads idxPath (or, when it does not exist, idxGzPath) holding at most
    // nIdxFileSize bytes and nWordCount entries with 32- or 64-bit data
    // offsets. The entry table comes from ebiPath when that file matches
    // the index; otherwise the index is walked and the table written there
    // (left unwritten when the folder is read-only). A short or damaged index
    // is searched over the complete entries it holds. 1 on success; 0 when
    // no index can be read or it holds no complete entry.
    int Load(const std::filesystem::path& idxPath, const std::filesystem::path& idxGzPath,
             const std::filesystem::path& ebiPath, uint32_t nWordCount, uint32_t nIdxFileSize,
             uint32_t nOffsetBits);
    // Any other word list of the dictionary (the .syn: words with nTail
    // bytes after each NUL, at most nMax of them) mapped from path, its
    // page table from ebiPath as above or written there. 1, or 0 when the
    // file cannot be mapped or holds no complete entry.
    int LoadList(const std::filesystem::path& path, const std::filesystem::path& ebiPath, size_t nTail,
                 uint32_t nMax);
    void Close();

    uint32_t Count() const { return m_list.Count(); }
    // 1 and *pEntry filled when i names an entry; 0 otherwise.
    int Entry(uint32_t i, STARDICT_ENTRY* pEntry) const;
    // Entry index that starts at byte nIdxOffset of the index, or -1.
    int64_t IndexOfOffset(uint32_t nIdxOffset) const { return m_list.IndexOfOffset(nIdxOffset); }
    const CStarDictWordList& Words() const { return m_list; }

    // Said about the last Load when the index does not hold idxfilesize
    // bytes ("truncated: N of M bytes; the last headwords are missing");
    // the entries it does hold are served. Empty otherwise.
    const std::string& Warning() const { return m_sWarning; }

    // How the table was made by the last Load (for tests and benchmarks).
    bool FromOffsetFile() const { return m_bFromEbi; }
    bool WroteOffsetFile() const { return m_bWroteEbi; }

private:
    int LoadOffsetFile(const std::filesystem::path& ebiPath, const std::filesystem::path& sourcePath,
                       uint32_t nWordCount);
    void WriteOffsetFile(const std::filesystem::path& ebiPath);
    int Refuse();

    CMappedFile m_map;               // the .idx, when it exists
    CMappedFile m_ebiMap;            // the .ebi, while the word list uses it
    std::vector<uint8_t> m_inflated; // the .idx.gz inflated, otherwise
    const uint8_t* m_p = nullptr;    // the index bytes, in one of the two
    size_t m_n = 0;
    size_t m_nTail = 8;              // bytes after each word's NUL
    CStarDictWordList m_list;
    bool m_bFromEbi = false;
    bool m_bWroteEbi = false;
    std::string m_sWarning;
};
