// FormatTable.h -- one row per dictionary format that is not a book: its type
// code, its kind name, the files it reads, how its one-dictionary catalog
// record is made, how the place of one of its hits reads as the host's page
// and offset, and the operations of an open dictionary of that format.
// COtherFormats dispatches through the rows; the group, the search, the
// engine object and the tool ask them instead of testing type codes.
// Adding a format: its reader in formats/, one part in reader/ (a class with
// the operations below), one row in FormatTable.cpp.
// The rows are constant and live for the whole program; nothing here holds
// state.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/CItemList.h"
#include "common/EntryPieces.h"
#include "common/SharedTypes.h"

struct SUBBOOK_INFO;

// Type codes of the rows: the dictionary type code of an entry record of
// that format, and the slot of its side list in the hit list. A new format
// takes the next code.
inline constexpr int kDictTypePDIC = 4;
inline constexpr int kDictTypeUser = 5;      // user dictionary (DSL dictionaries included)
inline constexpr int kDictTypeStarDict = 6;
inline constexpr int kDictTypeMDict = 7;
inline constexpr int kDictTypeDictd = 8;     // dictd database (.index with .dict or .dict.dz)

// The place of a headword whose format gives none (pfnForEachHeadword).
inline constexpr uint64_t kNoHeadwordPlace = UINT64_MAX;

// How the engine object shows the text of a hit of the format.
enum : int
{
    kHitTextHtml = 0,     // HTML: written straight into the page buffer, with the headword
    kHitTextTagged = 1,   // tagged text, which the page builder turns into HTML
    kHitTextEntry = 2,    // pieces of user entries (common/EntryPieces.h), which the page
                          // builder writes: only for offset 0, the head flag is the
                          // pronunciation option, the capacity the smaller buffer
};

// The operations of one open dictionary, on the format's part (pPart, made
// by pfnCreate and released by pfnDestroy). Meanings and failure values are
// those of COtherFormats, which calls them. A format writes its entry text
// either as text (pfnGetHitText, pfnGetTextAt) or as pieces for the page
// builder (pfnGetHitEntries, pfnGetEntriesAt); the other pair is null; the
// same for its copyright page (pfnGetCopyright, pfnGetCopyrightEntries). The
// operations after "Optional" may be null: the format has no such thing.
struct FORMAT_OPS
{
    void* (*pfnCreate)();
    void (*pfnDestroy)(void* pPart);
    int (*pfnOpen)(void* pPart, const std::filesystem::path& path);
    void (*pfnClose)(void* pPart);
    int (*pfnWordSearch)(void* pPart, const char16_t* szQuery, int nMethod, int nLimit);
    int (*pfnFullTextSearch)(void* pPart, const char16_t* szQuery, EB_PROGRESS pfnProgress,
                             void* pContext, int nLimit, const std::atomic<int>& stop);
    int (*pfnIsTruncated)(const void* pPart);
    int (*pfnDeliverHits)(void* pPart, CItemList* pList);
    int (*pfnGetHitText)(void* pPart, const CItemList& list, uint32_t k, char16_t* pBuffer,
                         int nCapacity, int bOneEntry, int bHead);
    int (*pfnGetTextAt)(void* pPart, uint32_t nPage, int nOffset, char16_t* pBuffer, int nCapacity);
    int (*pfnGetTitle)(void* pPart, const CItemList& list, uint32_t k, char16_t* pBuffer,
                       int nCapacity);
    int (*pfnGetInformation)(void* pPart, char16_t* pBuffer, int nCapacity);
    int (*pfnGetCopyright)(void* pPart, char16_t* pBuffer, int nCapacity);
    int (*pfnGetMenu)(void* pPart, char16_t* pBuffer, int nCapacity);
    int (*pfnHaveSearchMethod)(const void* pPart, int nMethod);
    // Optional.
    void (*pfnSetTextOptions)(void* pPart, int bPhonetic, int nEntryLimit);
    void (*pfnSetResourceFolder)(void* pPart, const std::filesystem::path& folder);
    // The cache folder of derived files, before the open.
    void (*pfnSetCacheFolder)(void* pPart, const std::filesystem::path& folder);
    int (*pfnSearchById)(void* pPart, const char16_t* szKey, int* pRowId);
    int (*pfnGetRowEntries)(void* pPart, int nRowId, const ENTRY_SINK& sink, int nCapacity, int bPhonetic);
    // Entry text as pieces; nCapacity bounds the text read.
    int (*pfnGetHitEntries)(void* pPart, const CItemList& list, uint32_t k, const ENTRY_SINK& sink,
                            int nCapacity, int bOneEntry, int bHead);
    int (*pfnGetEntriesAt)(void* pPart, uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int nCapacity);
    // The copyright page as pieces, for a format that has no pfnGetCopyright.
    int (*pfnGetCopyrightEntries)(void* pPart, const ENTRY_SINK& sink, int nCapacity);
    // The entry at an address as plain text, for formats whose entries are
    // plain text as stored (the raw text the host may ask for).
    int (*pfnGetPlainTextAt)(void* pPart, uint32_t nPage, char16_t* pBuffer, int nCapacity);
    // Every headword in the file's order with the place of its entry (a
    // number of the format's own; kNoHeadwordPlace from a part that gives
    // none), until fn returns 0.
    int (*pfnForEachHeadword)(void* pPart, const std::function<int(std::u16string_view, uint64_t)>& fn);
    // An exact search of szWord that reads only the entries at the places
    // given (those pfnForEachHeadword gave), for a caller that gives every
    // place whose headword may equal the word: the hits of pfnWordSearch
    // with kSearchExact, in its order, without its search. A part that
    // cannot answer so (synonyms, a word it would cut) searches as
    // pfnWordSearch does.
    int (*pfnWordSearchAt)(void* pPart, const char16_t* szWord, const uint64_t* pPlaces, size_t nPlaces,
                           int nLimit);
    // Starts reading what pfnWordSearchAt will read at these places, so
    // that the caller's work before that search overlaps the wait (may be
    // null: nothing to start).
    void (*pfnPrefetchPlaces)(const void* pPart, const uint64_t* pPlaces, size_t nPlaces);
    // Why the last search failed (the file cannot be read there); empty when
    // it did not.
    std::string (*pfnProblem)(const void* pPart);
    // What the open file lacks or has damaged while the rest is served (an
    // index shorter than its dictionary says, a damaged data chunk), one
    // line each; empty when nothing is.
    std::string (*pfnWarning)(const void* pPart);
};

struct FORMAT_ROW
{
    int nType;                   // the dictionary type code of the format
    const char16_t* szKind;      // kind name shown to people ("StarDict")
    const char* szProfileType;   // its name as a profile's TYPE value ("STAR")
    // File name endings (lower case, with the dot; null-terminated list),
    // compared without regard to case. The first that matches decides.
    const char* const* aszExtensions;
    // The one subbook record of a file of the format for the group's
    // catalog, with the dictionary's whole name (and folder name, where it
    // has one) in szName and szDirName: 1, or 0 when the file is not one.
    int (*pfnReadCatalogRecord)(const std::filesystem::path& path, SUBBOOK_INFO& info);
    // Words added to the display name of the dictionary at path (empty: none).
    const char16_t* (*pfnNameSuffix)(const std::filesystem::path& path);
    // The host's page and offset (GetPage, GetOffs) and row id (GetRowId,
    // -1 for none) of the hit whose place is number k of the format's side
    // list in list; 0 (-1) when k lies outside it.
    uint32_t (*pfnHostPage)(const CItemList& list, uint32_t k);
    int (*pfnHostOffs)(const CItemList& list, uint32_t k);
    int (*pfnRowId)(const CItemList& list, uint32_t k);
    int nHitText;                // kHitText*
    int bTitleUtf8;              // the catalog title is UTF-8 (else Shift_JIS)
    int bKeepsTextRange;         // a search keeps the decoder's range of the last entry
    FORMAT_OPS ops;
};

// Every row, in type order.
std::span<const FORMAT_ROW> FormatRows();
// The row of type nType; null for a book type or an unknown code.
const FORMAT_ROW* FindFormat(int nType);
// The row whose file name ending the name at path has; null for none.
const FORMAT_ROW* FindFormatOfFile(const std::filesystem::path& path);
// The row whose profile TYPE value is szName (case ignored); null for none.
const FORMAT_ROW* FindFormatByProfileType(const char* szName);
