// CEBTextScan.h -- searches of a book that read its text instead of an
// index: the scan of the whole text area for a string or a byte pattern,
// and the candidates of a menu page.
// Borrows a view of the open book, the hit store and the decoder (for its
// end-of-entry codes), which outlive it. One thread at a
// time; the stop flag of the hit store ends a scan from any thread.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "common/SharedTypes.h"
#include "reader/EBIndexKey.h"

class CBookView;
class CEBDecoder;
class CEBHitStore;

class CEBTextScan
{
public:
    CEBTextScan(CBookView* pBook, CEBHitStore* pHits, const CEBDecoder* pDecoder);
    virtual ~CEBTextScan();

    // Scans the text area (id 0x00) page by page for the query ("#" and an
    // even number of hexadecimal digits: those bytes) and adds the start of
    // every entry holding it, with cond and mode (0 new hits, 1 AND, 2 NOT).
    // The callback, when given, is called before each page and once at the
    // end. Returns the hit count.
    int ScanText(const char* szQuery, EB_PROGRESS pfnProgress, void* pContext, int cond, int mode);
    // Clears the store and adds the candidates of the menu at (page,
    // offset) in their order; the address must lie in a menu area (0x01,
    // 0x20). Returns the hit count.
    int ParseMenu(uint32_t nPage, int nOffset);

    // The query as the scan matches it: its 16-bit units (JIS codes; the
    // ideographic space for a blank) and whether its last unit counts by
    // its high byte only. False when it finds nothing, and for books
    // compared byte by byte (EBG).
    bool UnitsOf(const char* szQuery, std::vector<uint16_t>& units, bool& bHalfLast);
    // ScanText over the given runs of pages only (first, last), in order;
    // each run is read as the scan of the whole area reads it.
    int ScanPages(const char* szQuery, const std::vector<std::pair<uint32_t, uint32_t>>& pages, int cond, int mode);

private:
    // The query as 16-bit units to match; false when it finds nothing.
    bool MakePattern(const char* szQuery);
    int ScanUnits(uint32_t nFirst, uint32_t nLast, EB_PROGRESS pfnProgress, void* pContext,
                  int cond, int mode);

    CBookView* m_pBook;            // borrowed: the open book
    const CEBDecoder* m_pDecoder;  // borrowed: its stop codes end an entry
    CEBHitStore* m_pHits;      // borrowed: owned by the reader's index search
    uint16_t m_units[kMaxQueryBytes + 1] = {};
    int m_nUnits = 0;
    bool m_bHalfLast = false;
    bool m_bBytes = false;     // EBG books: the text and the query compared byte by byte  // odd byte pattern: only the high byte of the last unit counts
    int m_fail[kMaxQueryBytes + 1] = {};
    EB_KEY m_query;
};
