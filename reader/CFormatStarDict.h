// CFormatStarDict.h -- a StarDict dictionary (.ifo) behind the book reader:
// opening it, its searches and hits, and the tagged text of its entries, for
// COtherFormats, which switches on the dictionary type and calls this class for
// type kDictTypeStarDict. Will own the StarDict reader (formats/); until that
// reader is built every operation but HaveSearchMethod answers its failure
// value. One thread at a time, like its book reader.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/CItemList.h"
#include "common/SharedTypes.h"

struct SUBBOOK_INFO;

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
    int HaveSearchMethod(int nMethod) const;
};
