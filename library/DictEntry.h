// DictEntry.h -- the dictionary entry record: one subbook or dictionary file
// of the group, with the readers that give access to its files.
// The record owns its readers; moving a record within the group (removal,
// reordering) keeps every reader with it. pGaijiRec is borrowed from the
// gaiji map, which keeps its records in place for its whole life.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include "reader/CCatalog.h"
#include "reader/CEBReader.h"

struct GAIJI_MAP;

struct DICT_ENTRY
{
    static constexpr size_t kMaxDir = 8;
    static constexpr size_t kMaxGaijiName = 14;
    static constexpr int kFontReaders = 8;

    DICT_ENTRY();
    virtual ~DICT_ENTRY();
    DICT_ENTRY(const DICT_ENTRY&) = delete;
    DICT_ENTRY& operator=(const DICT_ENTRY&) = delete;

    std::filesystem::path szPath;   // the catalog or dictionary file it came from
    int nDocId = 0;                 // subbook number in that catalog
    std::string szDir;              // directory name, trailing blanks cut, at most 8 bytes
    std::string szGaijiName;        // gaiji map name from a profile; empty when none
    int nType = 0;                  // dictionary type code
    SUBBOOK_INFO subbook;           // copy of the catalog's record
    std::unique_ptr<CEBReader> pReader;          // main text; created with the entry
    std::unique_ptr<CEBReader> pGraphicReader;   // null when none
    std::unique_ptr<CEBReader> pSoundReader;     // null when none
    std::unique_ptr<CEBReader> pFontReader[kFontReaders];  // null when absent
    uint16_t nFontSlot = 0;         // last even font slot that opened
    std::u16string szAbbr;          // abbreviation, at most 30 units; empty when none
    const GAIJI_MAP* pGaijiRec = nullptr;   // the dictionary's gaiji map; null when none
    uint16_t bEBXAC = 0;            // EBXA-C (Chinese) book
    uint16_t nCharCode = 0;         // charCode of the record, handed to the reader
    uint16_t bSingleFile = 0;       // S-EBXA: all data lies in the index file
    uint16_t bOpened = 0;           // the dictionary's files are open
    uint16_t bCatalogEBG = 0;       // the catalog's LANGUAGE file marks the book EBG
};
