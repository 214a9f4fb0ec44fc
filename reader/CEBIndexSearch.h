// CEBIndexSearch.h -- the searches of a book reader: word (forward and
// exact), end-word, keyword and cross searches through the index areas, one
// given area (complex search), the text scan, menus, the complex-search
// definition, and the delivery of the surviving hits into the hit list.
// Owns the hit store and the parts that read index pages, text and
// definitions; borrows the open book (a view) and its decoder.
// A search begins with ClearHits, may run several passes with rising
// condition numbers (mode 0 appends, modes 1 and 2 raise or lower the
// marks), and ends with DeliverHits. Stop may be called from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "reader/CAreaList.h"
#include "reader/CEBComplexDef.h"
#include "reader/CEBHitStore.h"
#include "reader/CEBLeafScan.h"
#include "reader/CEBTextScan.h"
#include "fts/CFtsBookSearch.h"

class CBookView;
class CEBDecoder;
class CItemList;

class CEBIndexSearch
{
public:
    // Borrows the open book and its decoder (for headings); both outlive it.
    CEBIndexSearch(CBookView* pBook, CEBDecoder* pDecoder);
    virtual ~CEBIndexSearch();

    // All searches return the hit count; readers that are not books find
    // nothing. cond is the condition number, mode 0 new hits, 1 AND, 2 NOT.
    int WordSearch(const char* szQuery, int bExact, int cond, int mode);
    int EndwordSearch(const char* szQuery, int cond, int mode);
    // Every blank-separated word (or the whole query in double quotes) is
    // one condition, numbered on from *pCond; *pCond ends at the last one.
    int KeywordSearch(const char* szQuery, int* pCond, int mode);
    int CrossSearch(const char* szQuery, int* pCond, int mode);
    int ScanText(const char* szQuery, EB_PROGRESS pfnProgress, void* pContext, int cond, int mode);
    // Through the full-text index beside the text file ("fts.db" and
    // "fts.dat", kept open until CloseFullText or until either file
    // changes): one hit per match, at the start of the entry holding it.
    // 0 without an index.
    int SearchFullText(const char* szQuery, int cond, int mode);
    // Closes the full-text index (when the reader closes its book).
    void CloseFullText() { m_fts.Close(); }
    // Where the full-text index of a book on read-only media is looked for
    // (empty: the default cache folder).
    void SetCacheFolder(const std::filesystem::path& folder)
    {
        m_cacheFolder = folder;
        m_fts.SetCacheFolder(folder);
    }
    const std::filesystem::path& GetCacheFolder() const { return m_cacheFolder; }
    // The keys of the book's word indexes as text its exact word search
    // finds again (reader/BookHeadwords.cpp), in index order, repeated
    // keys included, each with its entry's text and heading addresses
    // (page 0: a group key of the keyword indexes, whose members follow
    // without keys); at most nMax. fn returning 0 ends the walk. The
    // number given, or -1 when the stop flag ended the walk.
    using HEADWORD_FN = std::function<int(std::u16string_view, const ADDRPTR& text, const ADDRPTR& head)>;
    int ForEachHeadword(const HEADWORD_FN& fn, size_t nMax);
    int SearchArea(const AREA_INFO& area, const char* szQuery, int cond);
    int ParseMenu(uint32_t nPage, int nOffset);
    int SelectComplexGroup(int nGroup) { return m_complex.SelectComplexGroup(nGroup); }
    void ReadSearchNames() { m_complex.ReadSearchNames(); }
    const char* GetSearchName(int n) const { return m_complex.GetSearchName(n); }

    int DeliverHits(CItemList* pList, int nStart, int nLastCond)
    {
        return m_hits.DeliverHits(pList, nStart, nLastCond);
    }
    void ClearHits()
    {
        m_hits.ClearHits();
        m_leaves.ResetPagesRead();
    }
    // Sets the stop flag; a running full-text index search stops with it.
    void Stop()
    {
        m_hits.Stop();
        m_fts.Stop();
    }
    int IsTruncated() const { return m_hits.IsTruncated(); }
    // Index entries the last word or end-word search matched, retries
    // included: its AND and NOT passes change marks without adding hits, so
    // their hit count cannot tell whether the word was found.
    int GetLastMatched() const { return m_nLastMatched; }

    // Which searches the book offers (1/0).
    int HaveWordSearch() const;
    int HaveEndwordSearch() const;
    int HaveKeywordSearch() const;
    int HaveCrossSearch() const;
    int HaveMenu() const;
    int HaveComplexSearch() const;
    int HaveGraphicMenu() const;
    int HaveFullText() const;

    // Settings from the options and the profile.
    void SetMaxHits(int n) { m_hits.SetMaxHits(n); }
    void SetIncremental(int b) { m_hits.SetIncremental(b); }
    void SetInflect(int b) { m_bInflect = b ? 1 : 0; }
    void SetWordMode(int b) { m_bWordMode = b ? 1 : 0; }
    void SetLooseMatch(int n) { m_leaves.SetLooseMatch(n); }
    int GetLooseMatch() const { return m_leaves.GetLooseMatch(); }

    CEBHitStore& Hits() { return m_hits; }
    // Index pages read since ClearHits.
    int GetPagesRead() const { return m_leaves.GetPagesRead(); }

private:
    bool IsBook() const;
    bool HaveId(uint32_t id) const;
    // One lookup in one area: fold, find the leaf, scan. The matches.
    int LookUp(const AREA_INFO& area, const char* szQuery, uint32_t nFoldStyle, int bSpace,
               int bExact, int cond, int mode);
    int WordAreas(const char* szQuery, int bExact, int cond, int mode);
    int ConditionSearch(uint32_t id, const char* szQuery, int* pCond, int mode);
    void FillHeadings();
    void Finish(int mode, int bFillHeadings);
    // The answer after running out of memory: no hits.
    int NoMemory();

    CBookView* m_pBook;        // borrowed: the open book
    CEBDecoder* m_pDecoder;    // borrowed: the book's decoder, for headings
    CEBHitStore m_hits;
    CEBLeafScan m_leaves{m_pBook, &m_hits};
    CEBTextScan m_text{m_pBook, &m_hits, m_pDecoder};
    CEBComplexDef m_complex{m_pBook};
    std::filesystem::path m_cacheFolder;
    CFtsBookSearch m_fts;      // the full-text index search, alive for Stop; holds the index open
    int m_bInflect = 0;
    int m_bWordMode = 0;
    int m_nLastMatched = 0;
};
