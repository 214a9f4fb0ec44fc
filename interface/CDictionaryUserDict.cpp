// CDictionaryUserDict.cpp -- user dictionaries through CDictionary: access
// by id key and row id and the editor's forwarding to the store. The store
// is not part of the engine yet: every operation gives its failure value.
#include "interface/CDictionary.h"

// ---- user dictionaries ----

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
