// CFtsTextScan.h -- one pass over a book's text area for its full-text
// index: every character is turned into an n-gram of the table, every entry
// start into a row of the writer.
// Borrows the block cursor of an open book, the n-gram table, the writer and
// the progress record; all outlive the scan. One thread; the abort flag of
// the progress record, set from any thread, ends the scan.
#pragma once
#include <cstdint>

class CBlockCursor;
class CFtsNgramTable;
class CFtsWriter;
struct FTS_PROGRESS;

// What the scan reads and how it indexes.
struct FTS_SCAN_AREA
{
    uint32_t nFirstPage = 0;     // first page of the text area
    uint32_t nLastPage = 0;      // last page read (inclusive)
    bool bEBFamily = false;      // EB-family book: 0x1F1C runs up to 0x1F1D
    uint32_t nIndexMask = 0;     // FtsLayout kMask* bits
};

class CFtsTextScan
{
public:
    CFtsTextScan(CBlockCursor* pCursor, CFtsNgramTable* pTable, CFtsWriter* pWriter,
                 FTS_PROGRESS* pProgress);
    virtual ~CFtsTextScan();

    // Scans the area from its first page. 1 when it reached the end, 0 when
    // the abort flag stopped it.
    int Run(const FTS_SCAN_AREA& area);

private:
    bool AtEnd() const;
    uint32_t Position() const;
    void Skip(int nBytes);
    // One code read at position nPos, with the escape sequences it starts.
    void Handle(uint16_t code, uint32_t nPos);
    void AddChar(uint16_t code, uint32_t nPos);

    CBlockCursor* m_pCursor;      // borrowed: the open book's reader owns it
    CFtsNgramTable* m_pTable;     // borrowed: owned by the index builder
    CFtsWriter* m_pWriter;        // borrowed: owned by the index builder
    FTS_PROGRESS* m_pProgress;    // borrowed: owned by the index builder
    FTS_SCAN_AREA m_area;
    bool m_bNarrow = false;
    bool m_bIndentStarts = false; // an indent of level 1 was seen
    bool m_bHavePrev = false;
    uint16_t m_prev = 0;          // Shift_JIS value of the last character kept
    uint32_t m_nPrevPos = 0;
};
