// CDictionaryEntry.cpp -- search, hits and the user-dictionary editor of
// CDictionary (entry text is in CDictionaryText.cpp, menus and diagnostics
// in CDictionaryMenu.cpp). Text results are written into
// pText (NUL-terminated) with their length in nTextLen and stay valid until
// the next call that writes pText. The current position is nCurItem,
// curAddr, nCurType and the options' nCurDict.
#include "interface/CDictionary.h"

#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"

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
