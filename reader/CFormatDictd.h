// CFormatDictd.h -- a dictd database (NAME.index with NAME.dict or
// NAME.dict.dz) behind the book reader: opening it, its searches and hits,
// and the HTML of its entries, for COtherFormats, which switches on the
// dictionary type and calls this class for type kDictTypeDictd. Owns the
// database reader (formats/CDictdReader) while one is open; its hits stay
// there until DeliverHits copies them into the hit list. One thread at a
// time, like its book reader; the stop flag of a full-text search may be
// set from another.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/CItemList.h"
#include "common/EntryPieces.h"
#include "common/SharedTypes.h"

struct SUBBOOK_INFO;
class CDictdReader;

// The side record of a hit: the open database's number and the entry's.
struct DICTD_HIT
{
    uint32_t nInstance = 0;
    uint32_t nEntry = 0;
};

class CFormatDictd
{
public:
    CFormatDictd();
    virtual ~CFormatDictd();
    CFormatDictd(const CFormatDictd&) = delete;
    CFormatDictd& operator=(const CFormatDictd&) = delete;

    // The one subbook record of the database at path (title: its short
    // name; directory name: the file name without ".index"). 1, or 0 when
    // the index cannot be read.
    static int ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info);
    // The host's page of the hit whose side record is number k of the
    // list's DICTD_HIT list (the entry's number + 1; the offset is 0); 0
    // when k lies outside it.
    static uint32_t HostPage(const CItemList& list, uint32_t k);

    int Open(const std::filesystem::path& path);
    void Close();
    int IsOpen() const;

    int WordSearch(const char16_t* szQuery, int nMethod, int nLimit);
    int FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                       const std::atomic<int>& stop);
    int IsTruncated() const;
    int DeliverHits(CItemList* pList);

    // The entries of hit k (and those after it with its headword unless
    // bOneEntry), each a unit of pieces into sink: its body in a block that
    // keeps the body's layout, its braced references as word links.
    int GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity, int bOneEntry,
                      int bHead);
    // The entry at an address: page is the entry's number + 1, the offset 0;
    // cut to the page when it is longer.
    int GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity);
    // The body of the entry at an address as stored, in plain text.
    int GetPlainTextAt(uint32_t nPage, char16_t* pBuffer, int nCapacity);
    int GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity);
    int GetInformation(char16_t* pBuffer, int nCapacity);
    // The database's short name and information entry, laid out as a body.
    int GetCopyrightEntries(const ENTRY_SINK& sink, int nCapacity);
    int GetMenu(char16_t* pBuffer, int nCapacity);
    // Calls fn with every headword (UTF-16) in the index's order until fn
    // returns 0; the number given. 0 when nothing is open.
    int ForEachHeadword(const std::function<int(std::u16string_view)>& fn);
    int HaveSearchMethod(int nMethod) const;
    void SetTextOptions(int bPhonetic, int nEntryLimit);
    // The damaged part of the data file once a read met it ("damaged: FILE
    // at byte N; showing what could be read"); empty otherwise. The entries
    // there give no text, the others read.
    std::string Warning() const;


private:
    // The entry number of side record k when it is this database's, else -1.
    int64_t EntryOf(const CItemList& list, uint32_t k) const;
    // Puts body (UTF-8) as one unit, whole (0 when it does not fit) or cut.
    static int PutBody(const std::string& body, const ENTRY_SINK& sink, bool bCut);

    std::unique_ptr<CDictdReader> m_pDb;   // owned while open
    uint32_t m_nInstance = 0;
    int m_bTruncated = 0;
    int m_nEntryLimit = 0;
};
