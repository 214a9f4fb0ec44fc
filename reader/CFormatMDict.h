// CFormatMDict.h -- an MDict dictionary (.mdx with its .mdd files) behind the
// book reader: opening it, its searches and hits, and the entry texts, for
// COtherFormats, which switches on the dictionary type and calls this class
// for type kDictTypeMDict. Owns one CMDictBook (the .mdx and up to two
// resource files) while open and the hits of its last search until they are
// delivered. Texts leave as UTF-16.
// Side records: a hit of this dictionary is an MDICT_HIT of the hit list
// (the fields of MDictHit); records whose instance is not the open .mdx's
// (another MDict dictionary, or this one before a reopen) are not read.
// Resources: while a resource folder is set, every text that this class
// returns or writes has the resources it refers to written into that folder and its
// references pointing at them by file:// URL.
// One thread at a time, like its book reader; the stop flag given to
// FullTextSearch may be set from any thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CItemList.h"
#include "common/EntryPieces.h"
#include "common/SharedTypes.h"
#include "formats/MDictHit.h"

class CMDictBook;
struct SUBBOOK_INFO;

// The side record of an MDict hit: the key and record in one .mdx reader.
struct MDICT_HIT
{
    uint32_t instance = 0;       // number of the MDict reader that found it
    uint32_t keyBlock = 0;       // key block that holds the key
    uint64_t keyPos = 0;         // position of the key
    uint64_t recordOffset = 0;   // record offset (its low 32 bits are the hit's page)
};
static_assert(sizeof(MDICT_HIT) == 24, "six 32-bit words");

class CFormatMDict
{
public:
    CFormatMDict();
    virtual ~CFormatMDict();
    CFormatMDict(const CFormatMDict&) = delete;
    CFormatMDict& operator=(const CFormatMDict&) = delete;

    // The one subbook record of the dictionary at path for the group's
    // catalog: title the file's base name in UTF-8 (whole characters, at
    // most 79 bytes), directory name its first 8 bytes. 1, or 0 when the
    // file's header cannot be read.
    static int ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info);
    // The host's page of the hit at number k of the side list
    // (GetPage); 0 outside it.
    static uint32_t HostPage(const CItemList& list, uint32_t k);

    // Opens the .mdx and its resource files; 1/0, closing what was open.
    int Open(const std::filesystem::path& path);
    void Close();
    int IsOpen() const;

    // Forward (prefix) and exact searches; any other method finds nothing.
    int WordSearch(const char16_t* szQuery, int nMethod, int nLimit);
    // Substring search of the record texts; ends early when stop is set.
    int FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                       const std::atomic<int>& stop);
    int IsTruncated() const;
    // Appends the pending hits to pList (side records and hits whose pages
    // number them); the pending hits are released.
    int DeliverHits(CItemList* pList);

    // The entries of side record k (and the following records of the same
    // headword unless bOneEntry) as units of pieces into sink, each its
    // headword (when bHead) and its record's HTML; the entries written. The
    // records are fitted to nCapacity (the page's, in UTF-16 units) counted
    // as UTF-8 bytes before their resources' URLs: later entries whole or
    // not at all, the first cut to the room.
    int GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity, int bOneEntry,
                      int bHead);
    // The record at offset nPage (GetPage of a hit) alone, without its head.
    int GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity);
    int GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity);
    int GetInformation(char16_t* pBuffer, int nCapacity);
    // The description of the .mdx header; 0 when it has none.
    int GetCopyright(char16_t* pBuffer, int nCapacity);
    int GetMenu(char16_t* pBuffer, int nCapacity);
    // Calls fn with every headword (UTF-16) in the file's order until fn
    // returns 0; the number given. 0 when nothing is open.
    int ForEachHeadword(const std::function<int(std::u16string_view)>& fn);
    int HaveSearchMethod(int nMethod) const;

    // Folder that resources of the following texts go to (empty: none).
    void SetResourceFolder(const std::filesystem::path& folder);

private:
    const MDICT_HIT* SideRecord(const CItemList& list, uint32_t k) const;
    int Deliver(const std::string& text, char16_t* pBuffer, int nCapacity);
    // Writes the resources html refers to into the resource folder and
    // points the references at them (nothing while no folder is set).
    void PointResources(std::string* pHtml);
    // The nValue of this dictionary's record pieces (kRecordText for the
    // Text format).
    int RecordKind() const;

    std::unique_ptr<CMDictBook> m_pBook;   // owned; null while closed
    std::vector<MDictHit> m_hits;          // hits of the last search, not yet delivered
    int m_bTruncated = 0;
    std::filesystem::path m_resources;
};
