// CFtsBookSearch.h -- the full-text search of a book through the index
// beside its text file, as the book reader runs it: the 8-bit query is
// searched in "fts.db"/"fts.dat" of the text file's folder and each result
// is handed on as the address of the entry holding it, in book pages.
// Owns its query object for its whole life, so that Stop from another
// thread always reaches a live object. One thread searches.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/SharedTypes.h"
#include "fts/CFtsQuery.h"

class CFtsBookSearch
{
public:
    // Receives one entry address; a negative result ends the search.
    typedef int (*ADD_HIT)(void* pContext, const ADDRPTR& entry);

    CFtsBookSearch();
    virtual ~CFtsBookSearch();

    // 1 when "fts.db" and "fts.dat" both exist in the folder of the text file.
    static int HasIndex(const std::filesystem::path& textFilePath);
    // Searches szQuery (code page 932, at most 260 characters used) with at
    // most nMaxHit results; each result's entry start, moved by
    // nTextFirstPage (the first page of the text area), goes to pfnAdd.
    // Returns the number of addresses handed on; 0 without an index.
    int Search(const std::filesystem::path& textFilePath, uint32_t nTextFirstPage, const char* szQuery, int nMaxHit,
               ADD_HIT pfnAdd, void* pContext);
    // Stops a running search (any thread).
    void Stop() { m_query.Abort(); }

private:
    CFtsQuery m_query;
};
