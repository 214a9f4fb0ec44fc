// CEBEscapes.h -- the escape codes of book text (0x1F followed by a code
// byte and its arguments) other than the two that take part in the stop
// rule: each is read with its arguments and turned into events for the
// emitters. Holds what one code leaves for a later one (picture sizes, sound
// and link addresses, area coordinates, open regions); Reset() clears it at
// the start of every decoding. Borrows the text run of the decoder.
#pragma once
#include <cstdint>

#include "common/SharedTypes.h"
#include "reader/CGraphicMenu.h"
#include "reader/CTextSequences.h"

class CTextRun;

class CEBEscapes
{
public:
    explicit CEBEscapes(CTextRun* pRun);
    virtual ~CEBEscapes();

    void Reset();
    // Handles the escape code just read; codeStart is where it began.
    void Handle(uint16_t code, const ADDRPTR& codeStart);
    // The S-EBXA sound reference after its code 0xA427: a file name of eight
    // JIS characters and 0xA428 (without it nothing is written).
    void SebxaSound();

private:
    void Movie();
    void InlinePicture();
    void MenuPicture(const ADDRPTR& addr, int nKind);
    void FrameRange();
    // The area tag with target addr at the coordinates of the last begin code.
    void AreaHref(const ADDRPTR& addr);
    void PictureEnd(const ADDRPTR& addr, int w, int h, int nKind, int bAnchor);

    CTextRun* m_pRun;            // borrowed: the decoder owns both
    CGraphicMenu m_menu;
    CTextSequences m_sequences;

    int m_bNoNewline = 0;        // 0x1FFE .. 0x1FFF
    int m_nDecoration = 0;       // 0x1FE0: 0 none, 1 italic, 2 bold, 3 bold already open
    int m_nFigKind = 0;          // 0x1F31: kind, width and height for 0x1F51
    int m_nFigWidth = 0;
    int m_nFigHeight = 0;
    int m_nAreaX = 0;            // coordinates of the last menu-area begin code
    int m_nAreaY = 0;
    ADDRPTR m_fig44Start;        // 0x1F44: position after its arguments, and size
    int m_bFig44 = 0;
    int m_nFig44Width = 0;
    int m_nFig44Height = 0;
    ADDRPTR m_fig4DStart;        // 0x1F4D: position after its arguments, size, address
    int m_bFig4D = 0;
    int m_nFig4DWidth = 0;
    int m_nFig4DHeight = 0;
    ADDRPTR m_fig4DAddr;
    int m_nArea4F[4] = {};       // 0x1F4F: coordinates and address for 0x1F6F
    ADDRPTR m_area4FAddr;
    int m_nWavFormat = 0;        // 0x1F4A: the two numbers and the two addresses
    int m_nWavDigits = 0;
    ADDRPTR m_wavStart;
    ADDRPTR m_wavEnd;
    ADDRPTR m_link;              // 0x1F4B: target for 0x1F6B
    ADDRPTR m_inline;            // 0x1F3C: address for 0x1F5C
    uint32_t m_nFrameStart = 0;  // 0x1F53: the last CD-DA frame range
    uint32_t m_nFrameEnd = 0;
    char m_movie[8] = {};        // 0x1F39: movie file name
};
