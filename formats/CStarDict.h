// CStarDict.h -- one StarDict dictionary: its .ifo settings, its headword
// index (.idx, or .idx.gz inflated into memory), its synonyms (.syn, when
// present) and its records (.dict, or .dict.dz through the dictzip reader).
// This is the interface the book reader calls for dictionaries of type 6.
//
// Owns every part it reads and the hit array of the last search. Strings
// are UTF-8. Returned views and pointers into the index stay valid until
// Close(); the pointer from ReadData (and GetText) until the next read.
// Not for concurrent use, except that the stop flag given to
// FullTextSearch may be set from another thread.
//
// Typical use by the reader:
//   CStarDict dict;  if (!dict.Open(ifo)) fail;
//   int bMore = 0;   int n = dict.Search(query, kSearchExact, 50, &bMore);
//   for (const STARDICT_HIT& hit : dict.GetHits()) keep a copy as side record;
//   dict.ClearHits();
//   title:  dict.GetHeadword(hit);
//   text:   dict.GetText(hit, &word, &data), then dict.ConvertRecord(data, ...)
//           into pieces (the reader puts the headword piece before them)
//   at an address (data offset, size): dict.GetTextAt(off, size, pieces);
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/SharedTypes.h"
#include "formats/CRecordPieces.h"
#include "formats/CStarDictIfo.h"
#include "formats/CStarDictIndex.h"
#include "formats/CStarDictSyn.h"
#include "storage/CDictzip.h"

// One search result: everything needed to read the entry back later.
struct STARDICT_HIT
{
    uint32_t nInstance = 0;    // instance number of the CStarDict that found it
    uint32_t nEntry = 0;       // entry number in the index (file order)
    uint32_t nIdxOffset = 0;   // byte offset of the entry in the index
    uint32_t nDataSize = 0;    // record length in bytes
    uint64_t nDataOffset = 0;  // record start in the uncompressed data
};

class CStarDict
{
public:
    CStarDict();
    virtual ~CStarDict();
    CStarDict(const CStarDict&) = delete;
    CStarDict& operator=(const CStarDict&) = delete;

    // Reads the .ifo and derives the other paths; opens nothing else (the
    // catalog uses it for the book name). 1, or 0 when the .ifo is missing
    // or names no words or no index size.
    int Init(const std::filesystem::path& ifoPath);
    // Init, then the index, the synonyms and the data file. 1, or 0 when the
    // .ifo or the index fails; a missing or damaged data file still opens
    // (records then read as nothing). Closes first when already open.
    int Open(const std::filesystem::path& ifoPath);
    void Close();
    // The cache folder of the offset file when the dictionary's folder
    // takes no files (storage/DerivedFile.h); empty: the default one. Kept
    // across Close; read by Open.
    void SetCacheFolder(const std::filesystem::path& folder) { m_cacheFolder = folder; }
    bool IsOpen() const { return m_bOpened; }

    // Headword search; nMethod is kSearchForward (prefix) or kSearchExact,
    // any other method finds nothing. ASCII letters match without case. An
    // entry whose synonym matches is found too (once, as its headword).
    // Hits come in index order. nMax <= 0: no limit; otherwise at most nMax
    // hits, and *pbLimit (when given) is set to 1 when more would match.
    // Replaces the hits; returns their count.
    int Search(std::string_view query, int nMethod, int nMax, int* pbLimit);
    // The place of entry i that starts at byte nIdxOffset of the index, as
    // SearchAt reads it: both in one number.
    static uint64_t Place(uint32_t i, uint32_t nIdxOffset) { return uint64_t(i) << 32 | nIdxOffset; }
    // The exact Search of query over the entries at pPlaces alone (any
    // order, repeats allowed; a place that names no entry, or whose offset
    // lies outside its entry's page, is passed over), for a caller that
    // kept where the headwords equal to the query may lie: the hits of
    // Search(query, kSearchExact, nMax, pbLimit) when the places hold every
    // entry whose headword equals the query, ASCII case folded, and the
    // index is in order. A wrong offset inside the right page reads a wrong
    // word, never outside the index. With synonyms, the search itself.
    int SearchAt(std::string_view query, const uint64_t* pPlaces, size_t nPlaces, int nMax, int* pbLimit);
    // Starts the reads of the index bytes that SearchAt will make at these
    // places (at most the first few), for a caller with other work to do
    // first.
    void PrefetchPlaces(const uint64_t* pPlaces, size_t nPlaces) const;
    // Records whose raw bytes contain the query (bytewise, case kept), in
    // index order. Stops at nMax hits (nMax > 0; *pbLimit set) or when *pStop
    // becomes non-zero (*pbLimit set). pfnProgress, when given, is called
    // after each entry with (pContext, hits, entries in all, entry index).
    int FullTextSearch(std::string_view query, int nMax, int* pbLimit, const std::atomic<uint16_t>* pStop,
                       EB_PROGRESS pfnProgress, void* pContext);

    const std::vector<STARDICT_HIT>& GetHits() const { return m_hits; }
    int GetHitCount() const { return int(m_hits.size()); }
    void ClearHits();

    // The first entry matching the query (exact: whole word; else prefix),
    // made current, or -1; *pEntry (when given) filled. FindNext moves to
    // the next entry and returns it while it still matches, else -1.
    int64_t FindFirst(std::string_view query, bool bExact, STARDICT_ENTRY* pEntry);
    int64_t FindNext(std::string_view query, bool bExact, STARDICT_ENTRY* pEntry);

    // Entry i, or 0 when i names none.
    int GetEntry(uint32_t i, STARDICT_ENTRY* pEntry) const { return m_index.Entry(i, pEntry); }
    uint32_t EntryCount() const { return m_index.Count(); }
    // Headword of the entry starting at nIdxOffset in the index; empty when
    // no entry starts there.
    std::string_view GetWord(uint32_t nIdxOffset) const;
    // Headword of a hit of this dictionary; empty for a hit of another one
    // or one that names no entry.
    std::string_view GetHeadword(const STARDICT_HIT& hit) const;

    // nSize bytes of the uncompressed data from nOffset, followed by a NUL,
    // in the read buffer (valid until the next read); null when the range
    // lies outside the data or cannot be read.
    const char* ReadData(uint64_t nOffset, uint32_t nSize);
    // The record text of a hit: 1 and *pszData = ReadData of its range
    // (and *pWord its headword when given); 0 when it cannot be read.
    int GetText(const STARDICT_HIT& hit, std::string_view* pWord, const char** pszData);

    // The pieces of record data (see StarDictRecord.h) with this
    // dictionary's sametypesequence, appended to out.
    void ConvertRecord(const char* pData, size_t nSize, CRecordPieces& out) const;
    // The pieces of the record at a data offset and size alone, appended to
    // out; 1, or 0 when it cannot be read.
    int GetTextAt(uint64_t nOffset, uint32_t nSize, CRecordPieces& out);

    // The .ifo lines, each ended by "\r\n" (CStarDictIfo::DumpInfo).
    size_t DumpInfo(char* szOut, size_t nCap) const;

    // What the last Open or read found wrong but served around (an index of
    // another size than the .ifo says, a damaged data chunk), for the tool
    // to show on standard error; empty when nothing was. One line each
    // (joined by '\n'), each once, at most 8.
    const std::string& Warning() const { return m_sWarning; }

    const CStarDictIfo& Info() const { return m_ifo; }
    const std::string& BookName() const { return m_ifo.szBookName; }
    uint32_t Instance() const { return m_nInstance; }
    const std::filesystem::path& IdxPath() const { return m_idxPath; }
    const std::filesystem::path& EbiPath() const { return m_ebiPath; }
    const std::filesystem::path& DataPath() const { return m_dataPath; }
    const CStarDictIndex& Index() const { return m_index; }
    const CStarDictSyn& Synonyms() const { return m_syn; }
    // The kind of the data file (storage/CDictzip.h), opening it first.
    int DataKind();

private:
    void AddHit(uint32_t nEntry);
    // The hit of the entry under a cursor.
    void AddHitAt(const STARDICT_CURSOR& c);
    // Opens a plain data file that Open left for the first read.
    void OpenData();
    void Warn(const std::string& line);

    uint32_t m_nInstance = 0;
    CStarDictIfo m_ifo;
    CStarDictIndex m_index;
    CStarDictSyn m_syn;
    CDictzip m_data;
    bool m_bHaveSyn = false;
    bool m_bDataPending = false;   // a plain .dict not opened yet (OpenData)
    bool m_bIdxFound = false;      // Init found the .idx (else the .idx.gz is read)
    bool m_bSynFound = false;      // Init found a .syn
    bool m_bOpened = false;
    int64_t m_nCurrent = -1;       // entry FindNext continues from
    std::vector<char> m_buffer;    // read buffer, size + 1 of the last read
    std::filesystem::path m_ifoPath, m_idxPath, m_idxGzPath, m_ebiPath, m_synPath, m_dataPath;
    std::filesystem::path m_cacheFolder;
    std::vector<STARDICT_HIT> m_hits;
    std::string m_sWarning;
    uint64_t m_nDataMessages = 0;   // m_data.Messages() already in m_sWarning
};
