// CBookView.h -- the small view of an open book that the parts of a book
// reader (decoder, index search, leaf and text scans, complex definition)
// borrow instead of the reader itself: the block cursor, the areas, the text
// file with its index table, and the book's state (type, opened, EBG and
// S-EBXA flags, gaiji fonts).
// Borrows everything it names; whoever builds it (the reader, or a test that
// builds a part alone) keeps those objects alive and in place while it lives.
// The state is read at every call, so the view follows opens and closes.
#pragma once
#include <cstdint>

#include "common/SharedTypes.h"
#include "reader/CAreaList.h"
#include "reader/CBlockCursor.h"
#include "reader/CBookFile.h"

// A gaiji font of an open book.
struct FONT_INFO
{
    uint8_t width = 0;
    uint8_t height = 0;
    uint16_t count = 0;       // number of characters
    uint32_t page = 0;        // page of the font data (1 for a font file)
    uint16_t firstCode = 0;
    uint16_t lastCode = 0;
};

// What a book reader knows of the book it has open.
struct BOOK_STATE
{
    int nType = kDictTypeData;   // dictionary type code of the open file
    int bOpened = 0;
    int bEBG = 0;
    int bSebxa = 0;
    FONT_INFO narrowFont;
    FONT_INFO wideFont;
};

class CBookView
{
public:
    CBookView(CBlockCursor& cursor, CAreaList& areas, const CBookFile& bookFile, const BOOK_STATE& state)
        : m_cursor(cursor), m_areas(areas), m_bookFile(bookFile), m_state(state)
    {
    }
    virtual ~CBookView() = default;

    CBlockCursor& Cursor() const { return m_cursor; }
    CAreaList& Areas() const { return m_areas; }
    const CBookFile& BookFile() const { return m_bookFile; }

    int GetType() const { return m_state.nType; }
    int IsOpened() const { return m_state.bOpened; }
    int IsEBG() const { return m_state.bEBG; }
    int IsSebxa() const { return m_state.bSebxa; }
    // Narrow (n = 0) or wide (n = 1) font record; an empty record otherwise.
    FONT_INFO GetFont(int n) const
    {
        return n == 0 ? m_state.narrowFont : n == 1 ? m_state.wideFont : FONT_INFO();
    }

    // The area that holds the address, or nullptr (always for another
    // format, which has no areas).
    const AREA_INFO* FindArea(uint32_t nPage, int nOffset) const
    {
        if (!IsBookType(m_state.nType))
            return nullptr;
        return m_areas.FindArea(nPage, nOffset);
    }
    // The first area with this id, or nullptr (always for another format).
    const AREA_INFO* FindAreaById(uint32_t id) const
    {
        if (!IsBookType(m_state.nType))
            return nullptr;
        return m_areas.FindAreaById(id);
    }

private:
    CBlockCursor& m_cursor;
    CAreaList& m_areas;
    const CBookFile& m_bookFile;
    const BOOK_STATE& m_state;
};
