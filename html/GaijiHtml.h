// GaijiHtml.h -- external characters (gaiji) of book entries in pages: the
// Unicode characters a gaiji map gives for a code, and the bitmap of the
// book's own glyph: which font height and slot to use, the BMP image with
// the page's colours.
// Free functions; they borrow what they are given for the call only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CBlockCursor;
class CEBGlyphs;
struct FONT_INFO;

// "&#%d;" for each of the n code points a gaiji map gave (CGaijiMap::
// GetUnicode), skipping 0 and 0xFFFF (a code that maps to nothing); empty
// when none is left.
std::string CodePointEntities(const uint32_t* pPoints, int n);

// The glyph height for a font size: 48, 32, 24 or 16 as the size reaches
// them, stepping down past the heights whose narrow font the book lacks
// (bNarrow[i]: the narrow font of slot 2 * i, heights 16, 24, 32, 48).
int GaijiGlyphHeight(int nFontSize, const int bNarrow[4]);
// The font slot of a glyph request: narrow 8x16, 12x24, 16x32, 24x48 give
// 0, 2, 4, 6; wide 16x16, 24x24, 32x32, 48x48 give 1, 3, 5, 7; any other
// size 0 (narrow) or 1 (wide).
int GaijiFontSlot(int bWide, int nWidth, int nHeight);

struct BMP_COLOURS
{
    int fgR = 0, fgG = 0, fgB = 0;
    int bgR = 255, bgG = 255, bgB = 255;
};

// The BMP image of code's glyph for a request of (bWide ? G : G / 2) x G
// dots, with the background colour in palette entry 0 and the foreground
// in entry 1. Empty when the glyph cannot be read.
std::vector<uint8_t> GaijiBmp(CEBGlyphs& glyphs, CBlockCursor& cursor, const FONT_INFO& narrow,
                              const FONT_INFO& wide, int bFontFile, int bWide, int nGlyphHeight, uint16_t code,
                              const BMP_COLOURS& colours);
// Writes the colours into the palette of a BMP image made by MakeMonoBmp.
void SetBmpColours(std::vector<uint8_t>& bmp, const BMP_COLOURS& colours);
