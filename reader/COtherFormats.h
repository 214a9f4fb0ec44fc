// COtherFormats.h -- the one seam between the book reader and the dictionary
// formats that are not books (PDIC, user dictionaries with DSL dictionaries,
// StarDict, MDict: the rows of reader/FormatTable.h). Open finds the row of
// the type and makes that format's part; every operation goes through the
// row's operation table; every caller outside the reader reaches these
// formats through here and tests no type. Owns the part of the open
// dictionary (which owns that format's reader); the type is kDictTypeData
// (none) while nothing is open. The stop flag may be set from any thread;
// everything else belongs to the thread of its book reader.
// Failure values: 0 for tests, counts and text lengths (nothing written
// except a terminating 0 when a buffer is given), -1 never.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/CItemList.h"
#include "common/SharedTypes.h"
#include "reader/FormatTable.h"

struct SUBBOOK_INFO;

class COtherFormats
{
public:
    COtherFormats();
    virtual ~COtherFormats();
    COtherFormats(const COtherFormats&) = delete;
    COtherFormats& operator=(const COtherFormats&) = delete;

    // 1 for the types this seam serves (those with a row in the table).
    static int Serves(int nType);
    // The one subbook record of a one-dictionary file of type nType, for the
    // group's catalog. 1, or 0 for another type or a file that is not one.
    static int ReadCatalogRecord(int nType, const std::filesystem::path& path, SUBBOOK_INFO& info);

    // Opens the dictionary at path as type nType, closing what was open. 1/0;
    // on failure nothing is open.
    int Open(int nType, const std::filesystem::path& path);
    void Close();
    int IsOpen() const;
    int GetType() const { return m_nType; }
    // The row of the open format; null while nothing is open.
    const FORMAT_ROW* GetRow() const { return m_pRow; }
    // The path given to the last Open that succeeded (empty while closed).
    const std::filesystem::path& GetPath() const { return m_path; }
    // Names the last Open that succeeded: the count of this object's
    // openings and the steady clock's time of it, so that what was read of
    // an earlier opening (or of another object at the same address) is
    // told apart.
    uint64_t GetOpenCount() const { return m_nOpened; }
    int64_t GetOpenTime() const { return m_nOpenedAt; }
    // Calls fn with every headword of the open dictionary (UTF-16) and the
    // place of its entry (kNoHeadwordPlace when the format gives none) until
    // fn returns 0; the number given, 0 when nothing is open, -1 when the
    // file could not be read to its end (Problem() says why). A user
    // dictionary's pending hits are cleared: call it before a search.
    int ForEachHeadword(const std::function<int(std::u16string_view, uint64_t)>& fn);

    // Searches of the open dictionary. The query is UTF-16 (the part hands
    // it on in its format's code); nMethod a search method; nLimit the most
    // hits wanted (below 1: no limit). Return the hit count, 0 for none or
    // failure. The full-text search reports progress through pfnProgress and
    // ends early when Stop is called.
    int WordSearch(const char16_t* szQuery, int nMethod, int nLimit);
    // The exact search of szWord (WordSearch with kSearchExact: the same
    // hits), reading only the entries at the places ForEachHeadword gave,
    // where the format can: the caller gives every place whose headword
    // may equal the word (equal after full case folding). The others
    // search as WordSearch does.
    int WordSearchAt(const char16_t* szWord, const uint64_t* pPlaces, size_t nPlaces, int nLimit);
    // Starts the reads WordSearchAt will make at these places, where the
    // format can (a hint: no result, nothing read).
    void PrefetchPlaces(const uint64_t* pPlaces, size_t nPlaces) const;
    // 1 when the open format gives places and reads them in WordSearchAt.
    int SearchesAtPlaces() const;
    int FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit);
    // 1 when the last search stopped at its limit with more hits left.
    int IsTruncated() const;
    void Stop() { m_nStop.store(1); }
    void ClearStop() { m_nStop.store(0); }
    // Appends the hits of the last search to pList: hit i addresses side
    // record (the side list's length before the append) + i of the open
    // type, offsets 0, valid 1. Returns the number appended.
    int DeliverHits(CItemList* pList);

    // Entry text for the host, UTF-16, into pBuffer of nCapacity characters
    // (a terminating 0 included); lengths without the 0.
    // Text of hit k of the list (k: the side-record number the hit carries),
    // with the following entries of the same key unless bOneEntry; bHead
    // writes the headword first (user dictionaries, which always show it:
    // writes pronunciations).
    int GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity, int bOneEntry,
                   int bHead);
    // Text at an address of the format (page and offset as the host got them
    // from GetPage and GetOffs).
    int GetTextAt(uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity);
    // The same two for a format that hands its entries to the page builder
    // as pieces (TextIsPieces): units of pieces into sink; nCapacity bounds
    // the text read. The number of entries written; the text methods above
    // write nothing for such a format.
    int GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity,
                      int bOneEntry, int bHead);
    int GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity);
    // 1 when the open format's entries come as pieces (user dictionaries).
    int TextIsPieces() const;
    // The headword of hit k.
    int GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity);
    // The information dump of the dictionary.
    int GetInformation(char16_t* pBuffer, int nCapacity);
    // The dictionary's own description shown as its copyright page.
    int GetCopyright(char16_t* pBuffer, int nCapacity);
    // The same as pieces, for a format that writes it so (0 for the others).
    int GetCopyrightEntries(const ENTRY_SINK& sink, int nCapacity);
    // The dictionary's menu page.
    int GetMenu(char16_t* pBuffer, int nCapacity);
    // 1 when the open dictionary offers search method nMethod.
    int HaveSearchMethod(int nMethod) const;
    // 1 when the entry text of the open format is tagged text that the page
    // builder still turns into HTML (PDIC); 0 when it is HTML already.
    int TextIsTagged() const;
    // 1 when a search of the open format keeps the decoder's range of the
    // entry last decoded (user dictionaries); the others clear it.
    int KeepsTextRange() const;
    // Options of the entry text: bPhonetic writes pronunciations (PDIC);
    // nEntryLimit (units, 0 none) bounds the text that the entries after the
    // first of a hit may fill.
    void SetTextOptions(int bPhonetic, int nEntryLimit);

    // Folder that the resources of the texts above are written to, where
    // the format has resources (MDict); empty for none.
    void SetResourceFolder(const std::filesystem::path& folder);
    // Folder of the derived files (offset caches, indexes) of dictionaries
    // whose own folder takes no files (storage/DerivedFile.h); empty: the
    // default cache folder. Taken by the parts at their open.
    void SetCacheFolder(const std::filesystem::path& folder) { m_cache = folder; }
    const std::filesystem::path& GetCacheFolder() const { return m_cache; }
    // User dictionaries only (other types: -1 and 0). Entries by id key
    // ("row(N)" for a row id): the number found, *pRowId the first one's row
    // id, -1 when none. The entry with row id nRowId as pieces, with
    // pronunciations when bPhonetic.
    int SearchById(const char16_t* szKey, int* pRowId);
    // Why the last search gave -1 because the file cannot be read there
    // ("damaged: FILE ..."); empty otherwise.
    std::string Problem() const;
    // What the open file lacks or has damaged while the rest is served, one
    // line each ("FILE: truncated: ..."); empty when nothing is.
    std::string Warning() const;
    int GetRowEntries(int nRowId, const ENTRY_SINK& sink, int nCapacity, int bPhonetic);
    // The entry at an address as plain text, where the format's entries
    // are plain text as stored (dictd); 0 for the other formats.
    int GetPlainTextAt(uint32_t nPage, char16_t* pBuffer, int nCapacity);

private:
    // The part of the open dictionary, null while nothing is open.
    void* Part() const { return m_pRow ? m_pPart : nullptr; }

    int m_nType = kDictTypeData;
    std::atomic<int> m_nStop{0};
    const FORMAT_ROW* m_pRow = nullptr;    // row of the open format
    std::filesystem::path m_path;
    uint64_t m_nOpened = 0;
    int64_t m_nOpenedAt = 0;
    void* m_pPart = nullptr;               // owned: made and released by m_pRow's operations
    // Options handed to every part that takes them, also when set before its open.
    int m_bPhonetic = 0;
    int m_nEntryLimit = 0;
    std::filesystem::path m_resources;
    std::filesystem::path m_cache;
};
