// CPDicReader.h -- reader of PDIC dictionaries (*.DIC): opens the file,
// searches it by headword (forward or exact) or by substring over its
// records, reads records in file order from any index entry, and reads the
// record of a hit back.
//
// Owns the file, CPDicIndex (the index area, loaded on first use),
// CPDicData (the block buffer and record decoder) and the results of the
// last search: PDIC_HIT records and their string pool. Everything it
// returns by pointer stays valid until the next search, ClearHits, Close or
// destruction. Searches and reads share the block buffer, so a search
// leaves the sequential position undefined: call SeekIndex again.
// One thread at a time; only the abort flag of FullTextSearch may be set
// from another thread.
//
// Text: Shift_JIS dictionaries (no BOCU-1 flag in dictype) through code page
// 932, BOCU-1 dictionaries through Bocu1ToUtf16. A phonetic table, where one
// is taken, is 512 units: for each byte or unit c, 32 <= c < 256, the pair
// at 2c replaces c when its first unit is not 0 (its second unit is
// written when not 0); BOCU-1 dictionaries use it only below version 6.
//
// Use by the book reader (the only caller):
//   open / close          Open(path) == 0, Close()
//   word search           Search(query, exact, limit, &bLimit), then GetHits
//                         and GetPool: the PDIC_HIT records go to the hit
//                         list's PDIC side list as they are, the pool to its
//                         pool (the list adds its pool size to nHeadOffs);
//                         then ClearHits.
//   full-text search      FullTextSearch(query, limit, &bLimit, &stop,
//                         progress, context, kPDicInHead|kPDicInTrans|...)
//   entry text of hit k   PDicEntryText (PDicText.h) with side record k
//   text at an address    PDicTextAt with page = nIndex, offs = nPos (the
//                         values GetPage and GetOffs report: words 0 and 2)
//   title of hit k        PDicHeadwordText with side record k and the joined pool
//   information           DumpInfo(buffer, capacity)
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/SharedTypes.h"
#include "formats/CPDicFile.h"
#include "formats/PDicHeader.h"
#include "formats/PDicHit.h"
#include "formats/PDicRecord.h"

class CPDicData;
class CPDicIndex;
template <typename T>
class CBmhSearch;

// Which texts FullTextSearch looks into.
enum : int
{
    kPDicInHead = 1,
    kPDicInTrans = 2,
    kPDicInExample = 4,
};

class CPDicReader
{
public:
    CPDicReader();
    virtual ~CPDicReader();
    CPDicReader(const CPDicReader&) = delete;
    CPDicReader& operator=(const CPDicReader&) = delete;

    // 0, or -1 when already open, the file cannot be opened or its header is
    // refused (the reader is then closed).
    int Open(const std::u16string& path);
    // Closes the file and drops index, data and hits. Harmless when closed.
    void Close();
    // Opens path in place of the open file (the dictionary moved): 0, or -1
    // when not open or when the new file fails as in Open (then closed).
    int Reopen(const std::u16string& path);
    bool IsOpen() const { return m_bOpened; }

    // Headwords beginning with q (exact: equal to q). nMax >= 1 limits the
    // hits; *pbLimit (when given) tells whether the limit ended the search.
    // Replaces the hits; returns their number (0 on any failure).
    int Search(std::u16string_view q, bool bExact, int nMax, bool* pbLimit);
    // Records whose selected texts (kPDicIn* bits of nWhere) contain q.
    // Calls pProgress (when given) before each record with (pContext, hits,
    // index entries, current entry) and ends when *pAbort becomes true.
    // Replaces the hits; returns their number.
    int FullTextSearch(std::u16string_view q, int nMax, bool* pbLimit, const std::atomic<bool>* pAbort,
                       EB_PROGRESS pProgress, void* pContext, int nWhere);

    // Hits of the last search and their count; null and -1 when there are none.
    const PDIC_HIT* GetHits(int* pnCount) const;
    // The string pool of the last search and its size in bytes (null, 0 when empty).
    const uint8_t* GetPool(size_t* pnSize) const;
    // Drops the hits and the pool (after the caller has copied them).
    void ClearHits();

    // Makes index entry i's block current with its first record next: 0 or -1.
    int SeekIndex(uint32_t i);
    // The next record in file order into *pEntry: 0, or -1 at the end of the
    // dictionary, before any SeekIndex, or at a block that cannot be read.
    int ReadNext(PDIC_ENTRY* pEntry, const char16_t* pPhonetic = nullptr, const PDIC_LIMITS& limits = {});
    // The record at (index entry nIndex, position nPos in its block): 0 or -1.
    // Sequential reading then goes on after it.
    int ReadAt(uint32_t nIndex, uint32_t nPos, PDIC_ENTRY* pEntry, const char16_t* pPhonetic = nullptr,
               const PDIC_LIMITS& limits = {});
    // The record of a hit (which may come from an earlier search on this
    // dictionary): ReadAt of its index entry and position; -1 also when that
    // entry no longer names the hit's block.
    int ReadHit(const PDIC_HIT& hit, PDIC_ENTRY* pEntry, const char16_t* pPhonetic = nullptr,
                const PDIC_LIMITS& limits = {});
    // The headword of a hit from the pool it was delivered with, converted;
    // for version 6 and later the part after its first tab. Empty when the
    // offset lies outside the pool.
    std::u16string HitHeadword(const PDIC_HIT& hit, const uint8_t* pPool, size_t nPool) const;

    int MajorVersion() const { return m_header.Major(); }
    const PDIC_HEADER& Header() const { return m_header; }
    int64_t CurrentIndex() const { return m_nCurIndex; }
    int64_t CurrentBlock() const;
    uint32_t CurrentPos() const;

    // Writes the information text into pBuf (NUL-terminated, nCap bytes);
    // returns its length, 0 when closed.
    int DumpInfo(char* pBuf, size_t nCap) const;

private:
    void Reset();
    int MakeParts();
    void AddHit(uint32_t nIndex, const PDIC_RECORD& r);
    // 1 when the selected texts of r contain the pattern (see FullTextSearch).
    int RecordMatches(const PDIC_RECORD& r, const CBmhSearch<char16_t>& units, const CBmhSearch<char>& bytes,
                      int nWhere);
    // Converts a text of the loaded block.
    std::u16string Convert(uint32_t nOffs, uint32_t nLen, size_t nLimit) const;
    std::u16string ConvertPron(uint32_t nOffs, uint32_t nLen, size_t nLimit, const char16_t* pPhonetic) const;
    void FillEntry(const PDIC_RECORD& r, PDIC_ENTRY* pEntry, const char16_t* pPhonetic,
                   const PDIC_LIMITS& limits) const;

    CPDicFile m_file;
    PDIC_HEADER m_header;
    std::unique_ptr<CPDicIndex> m_pIndex;    // owned
    std::unique_ptr<CPDicData> m_pData;      // owned
    std::vector<PDIC_HIT> m_hits;
    std::vector<uint8_t> m_pool;
    std::u16string m_scan;                   // full-text search: the decoded text, reused
    int64_t m_nCurIndex = -1;                // -1: no sequential position
    bool m_bOpened = false;
};
