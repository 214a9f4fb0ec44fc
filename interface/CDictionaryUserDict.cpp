// CDictionaryUserDict.cpp -- user dictionaries through CDictionary: the text
// of their hits, access by id key and row id, and the editor's forwarding to
// the store it opens (pUserDict). Dictionaries of the group are read through
// their reader's format seam; the editor's store is separate from them and
// may name the same file.
#include "interface/CDictionary.h"

#include <algorithm>
#include <new>

#include "html/CEntryHtml.h"
#include "html/CWebkit.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "reader/CEBReader.h"
#include "reader/FormatTable.h"
#include "search/CSearch.h"
#include "userdict/CSQLIO.h"

// ---- user dictionaries of the group ----

DICT_ENTRY* CDictionary::CurrentUserEntry()
{
    DICT_ENTRY* pEntry = CurrentEntry();
    // A format whose rows are reached by id: the user dictionaries.
    const FORMAT_ROW* pRow = pEntry ? FindFormat(pEntry->nType) : nullptr;
    // Tests for the search function in the format's row and not for a type number, so SearchByID
    // and GetTextByRowId refuse other dictionaries by getting null here.
    return pRow && pRow->ops.pfnSearchById ? pEntry : nullptr;
}

// Builds the text of hit k, an index used with the search's item list, in pText and returns its
// length. TextAtCurrent stores that length in nTextLen.
int CDictionary::UserText(DICT_ENTRY* pEntry, uint32_t k)
{
    const CItemList* pList = pSearch ? pSearch->GetItemList() : nullptr;
    if (!pList)
        return 0;
    const int bOneEntry = pOpt->bContinuous ? 0 : 1;
    const int nCap = std::min(nBufPages * kPageSize, nMaxTextBuf);
    // Without the lower bound of 0, a negative capacity would become a huge size_t.
    CEntryHtml page{size_t(std::max(nCap, 0))};
    pEntry->pReader->Formats().GetHitEntries(*pList, k, page.Sink(), nCap, bOneEntry, pOpt->bPDicPhonetic);
    int nLen = page.CopyTo(pText.data(), nCap);
    // Highlighting adds to the text, so it is given the whole nMaxTextBuf and not the possibly
    // smaller nCap.
    if (nLen > 0 && pOpt->bHighlight && !szQuery.empty())
        nLen = Webkit().HighlightKeys(pText.data(), nLen, nMaxTextBuf, szQuery.c_str());
    return nLen;
}

// Looks in the current dictionary only and returns the number of matches, or -1 when there are
// none. The row id is set to -1 first and replaced only on success, so no failure leaves an old id
// with the caller.
int CDictionary::SearchByID(const char16_t* idkey, int* row_id)
{
    if (row_id)
        *row_id = -1;
    DICT_ENTRY* pEntry = idkey ? CurrentUserEntry() : nullptr;
    if (!pEntry)
        return -1;
    int id = -1;
    const int n = pEntry->pReader->Formats().SearchById(idkey, &id);
    if (n < 1)
        return -1;
    if (row_id)
        *row_id = id;
    return n;
}

// Returns null when the current dictionary has no row access, unlike GetText, which returns an
// empty string. The row is read directly by its id, so no hit is needed and curAddr does not move.
char16_t* CDictionary::GetTextByRowId(int row_id, int* len)
{
    if (len)
        *len = 0;
    DICT_ENTRY* pEntry = CurrentUserEntry();
    if (!pEntry)
        return nullptr;
    // Comes after the dictionary test, so a refused call leaves the previous text in the buffer.
    char16_t* p = ClearText();
    if (!p)
        return nullptr;
    // With any other offset the text stays empty and the length is the 0 set by ClearText, as
    // TextAtCurrent does for these entries.
    if (curAddr.offs == 0) {
        const int nCap = std::min(nBufPages * kPageSize, nMaxTextBuf);
        CEntryHtml page{size_t(std::max(nCap, 0))};
        pEntry->pReader->Formats().GetRowEntries(row_id, page.Sink(), nCap, pOpt->bPDicPhonetic);
        nTextLen = page.CopyTo(p, nCap);
    }
    if (len)
        *len = nTextLen;
    return p;
}

// ---- the editor's store ----

int CDictionary::SQLCreateDB(const char16_t* path, SQL_HEADER* header)
{
    // A temporary store of its own, so creating a file does not disturb the one open in pUserDict.
    // It is gone on return: the host must call SQLOpen before it can edit the new file.
    CSQLIO* pStore = new (std::nothrow) CSQLIO();
    if (!pStore)
        return -1;
    const int result = pStore->CreateDB(path, header);
    delete pStore;
    return result;
}

// Closes the previous store before trying the new path, so a failed open does not bring the old
// one back. The new object is kept even then, and later calls are answered by it until SQLClose.
int CDictionary::SQLOpen(const char16_t* path)
{
    SQLClose();
    pUserDict.reset(new (std::nothrow) CSQLIO());
    if (!pUserDict)
        return -1;
    return pUserDict->Open(path);
}

// Harmless without an open store, which lets SQLOpen call it unconditionally. The store is closed
// before its object is destroyed.
void CDictionary::SQLClose()
{
    if (pUserDict)
        pUserDict->Close();
    pUserDict.reset();
}

// Hands out a copy, so changes to it reach the store only through SQLUpdateHeader. On -1 the
// caller's header is not written.
int CDictionary::SQLGetHeader(SQL_HEADER* header)
{
    const SQL_HEADER* pHeader = pUserDict ? pUserDict->GetHeader() : nullptr;
    if (!pHeader || !header)
        return -1;
    *header = *pHeader;
    return 0;
}

// Like the forwarding methods below, returns -1 when no store is open and otherwise the store's
// own result.
int CDictionary::SQLUpdateHeader(SQL_HEADER* header)
{
    return pUserDict ? pUserDict->UpdateHeader(header) : -1;
}

// None of the editing methods here calls this or SQLCommit, so grouping several changes is up to
// the host.
int CDictionary::SQLBegin()
{
    return pUserDict ? pUserDict->Begin() : -1;
}

int CDictionary::SQLCommit()
{
    return pUserDict ? pUserDict->Commit() : -1;
}

int CDictionary::SQLInsert(const char16_t* headword, const char16_t* meaning, const char16_t* phonetic,
                           const char16_t* keyword, const char16_t* kanaword, const char16_t* idkey,
                           const char16_t* no, int level, int searchMask, int* id)
{
    // The id is set here as well, so a caller that looks only at it does not take an old value for
    // the new row.
    if (!pUserDict) {
        if (id)
            *id = -1;
        return -1;
    }
    return pUserDict->Insert(headword, meaning, phonetic, keyword, kanaword, idkey, no, level,
                             searchMask, id);
}

int CDictionary::SQLDelete(int row_id)
{
    return pUserDict ? pUserDict->Delete(row_id) : -1;
}

int CDictionary::SQLUpdate(int row_id, const char16_t* headword, const char16_t* meaning,
                           const char16_t* phonetic, const char16_t* keyword,
                           const char16_t* kanaword, const char16_t* idkey, const char16_t* no,
                           int level, int searchMask)
{
    return pUserDict ? pUserDict->Update(row_id, headword, meaning, phonetic, keyword, kanaword,
                                         idkey, no, level, searchMask)
                     : -1;
}

// Each text buffer is followed by its capacity. Without a store neither the buffers nor level are
// written, so the result must be tested before they are used.
int CDictionary::SQLRead(int row_id, char16_t* headword, int nHeadword, char16_t* meaning,
                         int nMeaning, char16_t* phonetic, int nPhonetic, char16_t* keyword,
                         int nKeyword, char16_t* kanaword, int nKanaword, char16_t* idkey,
                         int nIdkey, char16_t* no, int nNo, int* level)
{
    return pUserDict ? pUserDict->Read(row_id, headword, nHeadword, meaning, nMeaning, phonetic,
                                       nPhonetic, keyword, nKeyword, kanaword, nKanaword, idkey,
                                       nIdkey, no, nNo, level)
                     : -1;
}

int CDictionary::SQLInsertIndex(int row_id, int attribute, const char16_t* tag, const char16_t* keyword)
{
    return pUserDict ? pUserDict->InsertIndex(row_id, attribute, tag, keyword) : -1;
}

int CDictionary::SQLDeleteIndex(int row_id)
{
    return pUserDict ? pUserDict->DeleteIndex(row_id) : -1;
}

// Starts a walk over the rows, which SQLReadNext continues. The position is kept in the store
// object, so SQLOpen or SQLClose ends the walk.
int CDictionary::SQLFindFirst()
{
    return pUserDict ? pUserDict->FindFirst() : -1;
}

// Here row_id is an output that tells which row was read, whereas in SQLRead it selects the row.
int CDictionary::SQLReadNext(int* row_id, char16_t* headword, int nHeadword, char16_t* meaning,
                             int nMeaning, char16_t* phonetic, int nPhonetic, char16_t* keyword,
                             int nKeyword, char16_t* kanaword, int nKanaword, char16_t* idkey,
                             int nIdkey, char16_t* no, int nNo, int* level)
{
    return pUserDict ? pUserDict->ReadNext(row_id, headword, nHeadword, meaning, nMeaning, phonetic,
                                           nPhonetic, keyword, nKeyword, kanaword, nKanaword, idkey,
                                           nIdkey, no, nNo, level)
                     : -1;
}
