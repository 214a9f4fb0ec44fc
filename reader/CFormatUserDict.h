// CFormatUserDict.h -- a user dictionary (.EBD, DSL dictionaries included)
// behind the book reader: opening it, its searches and hits, and its entries
// as pieces for the page builder (common/EntryPieces.h), for COtherFormats, which switches on the dictionary
// type and calls this class for type kDictTypeUser.
// Owns the user-dictionary store (userdict/CSQLIO) while open and, for a DSL
// index, the name and encoding of its DSL source. The hit records and pool of
// the last search live in the store until the next search or Close. One
// thread at a time, like its book reader; the stop flag of a text scan may be
// set from another thread.
// Failure values: 0 for tests, counts and text lengths; -1 for SearchById.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/CItemList.h"
#include "common/EntryPieces.h"
#include "common/SharedTypes.h"
#include "formats/DslText.h"

struct SUBBOOK_INFO;
class CSQLIO;

// The side record of a user-dictionary hit: its row and its headword in the
// side list's pool (the pool the store delivers with its hits).
struct USER_HIT
{
    uint32_t bookNo = 0;         // bookno of the dictionary
    uint32_t rowId = 0;          // row id (the hit's page and GetRowId)
    uint32_t poolOffset = 0;     // byte offset of the UTF-16 headword in the pool
    uint16_t headLength = 0;     // headword length in bytes
    uint16_t reserved = 0;
};
static_assert(sizeof(USER_HIT) == 16, "four 32-bit words");
class CUserDslSource;

class CFormatUserDict
{
public:
    CFormatUserDict();
    virtual ~CFormatUserDict();
    CFormatUserDict(const CFormatUserDict&) = delete;
    CFormatUserDict& operator=(const CFormatUserDict&) = delete;

    // The one subbook record of the dictionary at path (title, directory
    // name) for the group's catalog. 1, or 0 when the file is not one.
    static int ReadCatalogRecord(const std::filesystem::path& path, SUBBOOK_INFO& info);
    // The row id of the hit at number k of the side list (GetRowId, and
    // GetPage as unsigned); -1 (page 0) outside it.
    static int RowId(const CItemList& list, uint32_t k);
    static uint32_t HostPage(const CItemList& list, uint32_t k);

    // Opens the store at path (closing what was open). A DSL index also
    // needs its source beside the store (the header's file name field).
    // A DSL source itself (.dsl, .dsl.dz) opens through its index, which
    // is made first when there is none or the source changed since
    // (beside it, or in the cache folder). 1/0; on failure nothing is open.
    int Open(const std::filesystem::path& path);
    // Where a DSL source's index goes when its folder takes no files.
    void SetCacheFolder(const std::filesystem::path& folder) { m_cacheFolder = folder; }
    // 1 when path names a DSL source (.dsl, .dsl.dz, case ignored).
    static int IsDslSource(const std::filesystem::path& path);
    void Close();
    int IsOpen() const;

    // Searches by method (forward, backward, exact, keyword, cross); a method
    // that the index mask does not offer finds nothing. nLimit 0: no limit.
    int WordSearch(const char16_t* szQuery, int nMethod, int nLimit);
    // Entries whose headword or meaning holds the query.
    int FullTextSearch(const char16_t* szQuery, EB_PROGRESS pfnProgress, void* pContext, int nLimit,
                       const std::atomic<int>& stop);
    int IsTruncated() const;
    // Why the last search gave -1: the store cannot be read there.
    std::string Problem() const;
    // Appends the hits of the last search to pList (side records in the
    // user side list); the number appended.
    int DeliverHits(CItemList* pList);

    // The entries of side record k and of the following records of the same
    // dictionary (only k with bOneEntry), each a unit of pieces into sink,
    // until the sink leaves one out; bPhonetic writes pronunciations;
    // nCapacity (units) bounds the text read. The number of entries written.
    int GetHitEntries(const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int nCapacity, int bOneEntry,
                      int bPhonetic);
    // The entry with row id nPage (nOffset must be 0).
    int GetEntriesAt(uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity);
    // The entry with row id nRowId.
    int GetRowEntries(int nRowId, const ENTRY_SINK& sink, int nCapacity, int bPhonetic);
    // The headword of side record k, plain text made safe for the page.
    int GetTitle(const CItemList& list, uint32_t k, char16_t* pBuffer, int nCapacity);
    // The header as text (the store's dump).
    int GetInformation(char16_t* pBuffer, int nCapacity);
    // User dictionaries have neither a copyright page nor a menu page: 0.
    int GetCopyright(char16_t* pBuffer, int nCapacity);
    int GetMenu(char16_t* pBuffer, int nCapacity);
    // Forward and exact always; the others by the header's index mask.
    // Calls fn with every headword (UTF-16) in the file's order until fn
    // returns 0; the number given. 0 when nothing is open.
    int ForEachHeadword(const std::function<int(std::u16string_view)>& fn);
    int HaveSearchMethod(int nMethod) const;
    // Entries by id key ("row(N)" for a row id): the number found and
    // *pRowId the first one's row id; -1 (and *pRowId -1) when none.
    int SearchById(const char16_t* szKey, int* pRowId);

private:
    // Opens the store at storePath whose DSL source (for a DSL index) lies
    // in the folder of sourceAnchor.
    int OpenStore(const std::filesystem::path& storePath, const std::filesystem::path& sourceAnchor);
    // The text of a card by the store's content type, and its piece kind.
    struct ENTRY_TEXTS
    {
        std::u16string content;
        PIECE kind = PIECE::kPlainLines;
        DSL_PIECES card;   // the pieces of DSL markup, in place of content
        bool bCard = false;
    };
    // Puts the entry of row nRowId into sink (then its linked rows): 1 when
    // the entry was written, 0 not.
    int PutEntry(int nRowId, const ENTRY_SINK& sink, int nCapacity, int bPhonetic);
    // headword is the entry's, which "~" of DSL markup stands for.
    void ContentPieces(const std::u16string& meaning, const std::u16string& headword, ENTRY_TEXTS& texts);
    // Ends a text operation: copies text into the buffer; its length.
    static int Deliver(const std::u16string& text, char16_t* pBuffer, int nCapacity);

    std::unique_ptr<CSQLIO> m_pStore;
    std::unique_ptr<CUserDslSource> m_pSource;   // DSL index only
    int m_nContentType = 0;
    int m_nIndexMask = 0;
    int m_bTruncated = 0;
    int m_nHits = 0;   // hits of the last search not yet delivered
    std::filesystem::path m_cacheFolder;
};
