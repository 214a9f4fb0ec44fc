// CTextSequences.h -- the escape codes of book text whose content runs over
// several codes up to a closing code (Unicode digits, colour charts, third-
// kind gaiji, hyperlink URLs, S-EBXA file names and extensions). Each method
// is called after its code was read and leaves the position after the
// sequence. Keeps no state of its own; borrows the text run of the decoder.
#pragma once
#include <cstdint>

class CTextRun;

class CTextSequences
{
public:
    explicit CTextSequences(CTextRun* pRun);
    virtual ~CTextSequences();

    // EPWING 0x1F0B: a Unicode entity, or "<TABLE>" when an escape follows.
    void Unicode();
    // EPWING 0x1F14: "<COLCHART=%03d>" unless the number is 0.
    void ColorChart();
    // EB 0x1F1C: one "&c" entity per word up to 0x1F1D.
    void ExtChars();
    // EPWING 0x1F3B: the opening hyperlink tag with its URL.
    void Hyperlink();
    // nChars JIS characters into the context's file name (see the .cpp).
    void ReadName(int nChars, int bHalfWidth);
    // S-EBXA 0xA427: a sound file name and 0xA428; nothing without it.
    void SebxaSound();
    // S-EBXA 0x1FE2: a picture file or a colour swatch; skips to 0x1FE3.
    void SebxaExtension();
    // Reads codes until nClose (1 when found) or past the last page (0).
    int SkipTo(uint16_t nClose);

private:
    CTextRun* m_pRun;            // borrowed: the decoder owns both
};
