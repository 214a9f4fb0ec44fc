// CGraphicMenu.h -- the graphic menu of an EB-family book that a picture end
// code (0x1F52, 0x1F5F) points to: the picture's address and size and the
// clickable areas laid over it. Read() visits the menu and returns to where
// the text was; Write() emits the closing picture tag and one area tag per
// area. Borrows the text run of the decoding it serves.
#pragma once
#include <cstdint>

#include "common/SharedTypes.h"

class CTextRun;

class CGraphicMenu
{
public:
    // Areas kept of one menu; further areas are dropped.
    static constexpr int kMaxAreas = 64;

    explicit CGraphicMenu(CTextRun* pRun);
    virtual ~CGraphicMenu();

    // Reads the menu at addr when the text being decoded lies in a text area
    // (id 0x00) and the menu starts with 0x1F45; the picture address starts
    // as addr and the size as 0 x 0.
    void Read(const ADDRPTR& addr);
    // The closing picture tag with kind nKind, then the area tags.
    void Write(int nKind);

private:
    struct AREA
    {
        int x = 0;
        int y = 0;
        int bSound = 0;
        ADDRPTR target;          // target address of a link area
        uint32_t startFrame = 0; // sound range of a sound area
        uint32_t endFrame = 0;
    };

    void ReadEntries();
    // Skips codes up to nClose (1 when found) or the menu end 0x1F65 (0).
    int SkipTo(uint16_t nClose);
    void AddArea(const AREA& area);

    CTextRun* m_pRun;            // borrowed: the decoder owns both
    ADDRPTR m_picture;
    int m_nWidth = 0;
    int m_nHeight = 0;
    AREA m_areas[kMaxAreas];
    int m_nAreas = 0;
    uint32_t m_nLastPage = 0;    // last page of the area holding the menu
    int m_bMenuEnd = 0;          // 0x1F65 was met while looking for a closing code
};
