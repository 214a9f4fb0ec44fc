// CFormatStarDict.h -- a StarDict dictionary (.ifo) behind the book reader:
// opening it, its searches and hits, and the tagged text of its entries, for
// COtherFormats, which switches on the dictionary type and calls this class for
// type kDictTypeStarDict. Owns the StarDict reader (formats/CStarDict) while
// a dictionary is open; its hits stay there until DeliverHits copies them
// into the hit list. Entry text is HTML (the records' own markup made safe
// by the reader), returned in UTF-16. One thread at a time, like its book
// reader; the stop flag of a full-text search may be set from another.
#pragma once
#include <atomic>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/CItemList.h"
#include "common/EntryPieces.h"
#include "common/SharedTypes.h"

struct SUBBOOK_INFO;
class CStarDict;

// The side record of a StarDict hit: where its entry lies in the .idx and
// .dict files.
struct STAR_HIT
{
    uint32_t instance = 0;       // number of the StarDict reader that found it
    uint32_t idxOffset = 0;      // byte offset of the entry in the .idx
    uint32_t dataOffset = 0;     // data offset in the .dict (the hit's page)
    uint32_t dataSize = 0;       // data size (the hit's offset)
};
static_assert(sizeof(STAR_HIT) == 16, "four 32-bit words");

class CFormatStarDict
{
public:
    CFormatStarDict();
    virtual ~CFormatStarDict();
    CFormatStarDict(const CFormatStarDict&) = delete;
    CFormatStarDict& operator=(const CFormatStarDict&) = delete;

    // The one subbook record of the dictionary at path (title, directory
    // name) for the group's catalog. 1, or 0 when the file is not one.
    static int ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info);
    // The host's page and offset of the hit at number k of the side list
    // (GetPage, GetOffs); 0 outside it.
    static uint32_t HostPage(const CItemList& list, uint32_t k);
    static int HostOffs(const CItemList& list, uint32_t k);

    int Open(const std::filesystem::path& path);
    void Close();
    // Where the offset files go when the dictionary's folder takes no files.
    void SetCacheFolder(const std::filesystem::path& folder) { m_cacheFolder = folder; }
    int IsOpen() const;

    int WordSearch(const char16_t* szQuery, int nMethod, int nLimit);
    // The exact search of szWord over the entries at pPlaces alone
    // (CStarDict::SearchAt): the hits of WordSearch when the places hold
    // every entry whose headword may equal the word.
    int WordSearchAt(const char16_t* szWord, const uint64_t* pPlaces, size_t nPlaces, int nLimit);
    void PrefetchPlaces(const uint64_t* pPlaces, size_t nPlaces) const;
    int FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                       const std::atomic<int>& stop);
    int IsTruncated() const;
    int DeliverHits(CItemList* pList);

    // The entries of hit k (and the following records of its headword unless
    // bOneEntry) as units of pieces into sink, each its headword and its
    // record's HTML; the entries written. nCapacity: the page's capacity.
    int GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity, int bOneEntry,
                      int bHead);
    // The record at an address (data offset and size) alone, without its head.
    int GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity);
    int GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity);
    int GetInformation(char16_t* pBuffer, int nCapacity);
    int GetCopyright(char16_t* pBuffer, int nCapacity);
    int GetMenu(char16_t* pBuffer, int nCapacity);
    // Calls fn with every headword (UTF-16) and its place (CStarDict::Place:
    // entry number and byte offset in the index) in the file's order until
    // fn returns 0; the number given. 0 when nothing is open.
    int ForEachHeadword(const std::function<int(std::u16string_view, uint64_t)>& fn);
    int HaveSearchMethod(int nMethod) const;
    // What the open dictionary lacks or has damaged (a short index, a data
    // file that is not gzip, a damaged chunk), each line led by the index
    // file's name; empty when nothing is.
    std::string Warning() const;

    // nEntryLimit (in units, 0 none): the most text that the entries after
    // the first of a hit's text may fill.
    void SetTextOptions(int bPhonetic, int nEntryLimit);

private:
    // Puts the entry of side record r (headword, then its converted record
    // when bHead; the record alone otherwise) into sink as one unit, the
    // record converted to the room the page of nCapacity units leaves. 1
    // when written.
    int PutEntry(const STAR_HIT& r, int bHead, const ENTRY_SINK& sink, size_t nCapacity);

    std::unique_ptr<CStarDict> m_pDict;    // owned while open
    int m_bTruncated = 0;
    int m_nEntryLimit = 0;
    std::filesystem::path m_cacheFolder;
};
