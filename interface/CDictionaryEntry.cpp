// CDictionaryEntry.cpp -- search, entry retrieval, menus, diagnostics and
// the user-dictionary editor of CDictionary. Text results are written into
// pText (NUL-terminated) with their length in nTextLen and stay valid until
// the next call that writes pText. The current position is nCurItem,
// curAddr, nCurType and the options' nCurDict.
#include "interface/CDictionary.h"

#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "reader/CEBReader.h"

namespace {

// Areas that hold search indexes, not text: no entry text is read there.
bool IsIndexArea(uint32_t id)
{
    switch (id) {
    case 0x90: case 0x91: case 0x92:
    case 0x70: case 0x71: case 0x72:
    case 0x80: case 0xFF:
        return true;
    default:
        return false;
    }
}

}  // namespace

char16_t* CDictionary::ClearText()
{
    nTextLen = 0;
    if (pText.empty())
        return nullptr;
    pText[0] = 0;
    return pText.data();
}

// ---- search and hits ----

int CDictionary::SearchWord(const char16_t* query)
{
    szQuery = std::u16string(query ? query : u"").substr(0, kMaxQuery);
    return 0;  // not yet implemented: search orchestration and the hit list
}

void CDictionary::Stop()
{
    if (pOpt)
        pOpt->bSearching = 0;
}

int CDictionary::GetCount()
{
    return 0;  // not yet implemented: hit list
}

int CDictionary::getPercent()
{
    return 0;  // not yet implemented: search progress
}

int CDictionary::ComplexSearch(int, int, const char*, const char*, const char*, const char*,
                               const char*)
{
    return 0;  // not yet implemented: complex search
}

// ---- entry retrieval ----

int CDictionary::SelectItem(int)
{
    return -1;  // not yet implemented: hit list
}

const char16_t* CDictionary::GetTitle()
{
    return ClearText();  // not yet implemented: headings of hits
}

char16_t* CDictionary::GetText(int* len)
{
    if (len)
        *len = 0;
    return ClearText();  // not yet implemented: text decoder and page builder
}

char16_t* CDictionary::GetNextText(int* len)
{
    if (len)
        *len = 0;
    return ClearText();  // not yet implemented: text decoder and page builder
}

char16_t* CDictionary::GetPrevText(int* len)
{
    if (len)
        *len = 0;
    return ClearText();  // not yet implemented: text decoder and page builder
}

char16_t* CDictionary::GetTextByAddr(int dictno, unsigned page, int offs, int* len)
{
    char16_t* p = ClearText();
    if (len)
        *len = 0;
    if (!pOpt || !pGroup)
        return p;
    if (dictno != pOpt->nCurDict) {
        if (!ValidDict(dictno))
            return p;
        pOpt->nCurDict = dictno;
    }
    DICT_ENTRY* pEntry = nullptr;
    if (!pGroup->GetEntry(pOpt->nCurDict, pEntry) || !pEntry->pReader)
        return p;
    curAddr.page = page;
    curAddr.offs = int16_t(offs);
    const AREA_INFO* pArea = pEntry->pReader->FindArea(curAddr.page, curAddr.offs);
    if (pArea && IsIndexArea(pArea->id))
        return p;
    nCurType = pEntry->nType;
    return p;  // not yet implemented: text decoder and page builder
}

char16_t* CDictionary::GetRawTextByAddr(int dictno, int page, int offs, int* len)
{
    char16_t* p = ClearText();
    if (len)
        *len = 0;
    if (!pOpt || !pGroup)
        return p;
    if (dictno != pOpt->nCurDict) {
        if (!ValidDict(dictno))
            return p;
        pOpt->nCurDict = dictno;
    }
    DICT_ENTRY* pEntry = nullptr;
    if (!pGroup->GetEntry(pOpt->nCurDict, pEntry) || !pEntry->pReader)
        return p;
    curAddr.page = uint32_t(page);
    curAddr.offs = int16_t(offs);
    nCurType = pEntry->nType;
    return p;  // not yet implemented: text decoder
}

int CDictionary::GetDictionaryNumber()
{
    return 0;  // not yet implemented: hit list
}

unsigned CDictionary::GetPage()
{
    if (nCurType == kDictTypeEB || nCurType == kDictTypeEPWING)
        return curAddr.page;
    return 0;  // not yet implemented: side records of the other formats
}

int CDictionary::GetOffs()
{
    if (nCurType == kDictTypeEB || nCurType == kDictTypeEPWING)
        return curAddr.offs;
    return 0;  // not yet implemented: side records of the other formats
}

int CDictionary::SearchByID(const char16_t*, int* row_id)
{
    if (row_id)
        *row_id = -1;
    return -1;  // not yet implemented: user dictionary store
}

char16_t* CDictionary::GetTextByRowId(int, int* len)
{
    if (len)
        *len = 0;
    return nullptr;  // not yet implemented: user dictionary store
}

int CDictionary::GetRowId(int)
{
    return -1;  // not yet implemented: hit list
}

// ---- menus, complex-search data, diagnostics ----

const char16_t* CDictionary::GetMenu(int)
{
    return nullptr;  // not yet implemented: menus
}

const char16_t* CDictionary::GetGraphicMenu(int)
{
    return nullptr;  // not yet implemented: menus
}

const char16_t* CDictionary::GetCopyright(int)
{
    return nullptr;  // not yet implemented: menus
}

int CDictionary::ParseMenu(int)
{
    return 0;  // not yet implemented: menus
}

int CDictionary::HaveSearchMethod(int, int)
{
    return 0;  // not yet implemented: search methods of a dictionary
}

int CDictionary::ComplexCount(int)
{
    return 0;  // not yet implemented: complex search
}

const char16_t* CDictionary::ComplexTitle(int, int)
{
    return nullptr;  // not yet implemented: complex search
}

int CDictionary::ComplexItemCount(int, int)
{
    return 0;  // not yet implemented: complex search
}

const char16_t* CDictionary::ComplexItemTitle(int, int, int)
{
    return nullptr;  // not yet implemented: complex search
}

const char16_t* CDictionary::ComplexCandidate(int, int, int)
{
    return nullptr;  // not yet implemented: complex search
}

void CDictionary::DumpInfo(int, char16_t* buf, int cap)
{
    if (buf && cap > 0)
        buf[0] = 0;  // not yet implemented: book information dump
}

void CDictionary::HexDump(int, int, char16_t* buf, int cap)
{
    if (buf && cap > 0)
        buf[0] = 0;  // not yet implemented: block dump
}

// ---- user dictionaries ----

int CDictionary::SQLCreateDB(const char16_t*, SQL_HEADER*)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLOpen(const char16_t*)
{
    return -1;  // not yet implemented: user dictionary store
}

void CDictionary::SQLClose() {}

int CDictionary::SQLGetHeader(SQL_HEADER*)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLUpdateHeader(SQL_HEADER*)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLBegin()
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLCommit()
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLInsert(const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                           const char16_t*, const char16_t*, const char16_t*, int, int, int*)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLDelete(int)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLUpdate(int, const char16_t*, const char16_t*, const char16_t*,
                           const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                           int, int)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLRead(int, char16_t*, int, char16_t*, int, char16_t*, int, char16_t*, int,
                         char16_t*, int, char16_t*, int, char16_t*, int, int*)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLInsertIndex(int, int, const char16_t*, const char16_t*)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLDeleteIndex(int)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLFindFirst()
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::SQLReadNext(int*, char16_t*, int, char16_t*, int, char16_t*, int, char16_t*,
                             int, char16_t*, int, char16_t*, int, char16_t*, int, int*)
{
    return -1;  // not yet implemented: user dictionary store
}

int CDictionary::CreateDSLIndex(const char16_t*, int, int)
{
    return -1;  // not yet implemented: DSL indexer
}
