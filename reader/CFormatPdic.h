// CFormatPdic.h -- a PDIC dictionary (.DIC) behind the book reader: opening it,
// its searches and hits, and the tagged text of its entries, for COtherFormats,
// which switches on the dictionary type and calls this class for type
// kDictTypePDIC. Owns the PDIC reader (formats/CPDicReader) while a
// dictionary is open and the hits of its last search until they are
// delivered. Entry text is tagged text (UTF-16): headings, indentation,
// colours and addresses as tags, "&", "<" and ">" of the dictionary's own
// text as entities; lines end with CR. One thread at a time, like its book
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
#include "common/SharedTypes.h"

struct SUBBOOK_INFO;
class CPDicReader;

class CFormatPdic
{
public:
    CFormatPdic();
    virtual ~CFormatPdic();
    CFormatPdic(const CFormatPdic&) = delete;
    CFormatPdic& operator=(const CFormatPdic&) = delete;

    // The one subbook record of the dictionary at path (title, directory
    // name) for the group's catalog. 1, or 0 when the file is not one.
    static int ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info);
    // The host's page and offset of the hit at number k of the side list
    // (GetPage, GetOffs); 0 outside it.
    static uint32_t HostPage(const CItemList& list, uint32_t k);
    static int HostOffs(const CItemList& list, uint32_t k);

    int Open(const std::filesystem::path& path);
    void Close();
    int IsOpen() const;

    int WordSearch(const char16_t* szQuery, int nMethod, int nLimit);
    int FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                       const std::atomic<int>& stop);
    int IsTruncated() const;
    int DeliverHits(CItemList* pList);

    int GetHitText(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity, int bOneEntry,
                   int bHead);
    int GetTextAt(uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity);
    int GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity);
    int GetInformation(char16_t* pBuffer, int nCapacity);
    int GetCopyright(char16_t* pBuffer, int nCapacity);
    int GetMenu(char16_t* pBuffer, int nCapacity);
    // Calls fn with every headword (UTF-16) in the file's order until fn
    // returns 0; the number given. 0 when nothing is open.
    int ForEachHeadword(const std::function<int(std::u16string_view)>& fn);
    int HaveSearchMethod(int nMethod) const;

    // Entry text options: bPhonetic writes pronunciations; nEntryLimit (in
    // units, 0 none) is the most text that entries after the first may fill.
    void SetTextOptions(int bPhonetic, int nEntryLimit);

private:
    std::unique_ptr<CPDicReader> m_pReader;    // owned while open
    int m_nHits = 0;                           // hits of the last search, kept in the reader
    int m_bTruncated = 0;
    int m_bPhonetic = 0;
    int m_nEntryLimit = 0;
};
