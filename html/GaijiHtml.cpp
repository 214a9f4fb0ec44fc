// GaijiHtml.cpp -- gaiji as characters or as bitmaps.
#include "html/GaijiHtml.h"

#include <cstdio>

#include "reader/CEBGlyphs.h"
#include "reader/CEBReader.h"
#include "reader/MonoBmp.h"

// The sole code point of a gaiji that maps to nothing.
static constexpr uint32_t kNothing = 0xFFFF;

std::string CodePointEntities(const uint32_t* pPoints, int n)
{
    std::string out;
    for (int i = 0; pPoints && i < n; ++i) {
        if (pPoints[i] == 0 || pPoints[i] == kNothing)
            continue;
        // Written by hand: this runs for every mapped gaiji of a page.
        char sz[16];
        // Fills sz from its end, lowest digit first: 0x3042 is 12354, so ';' goes to index 15, the
        // digits to 14 down to 10, '#' to 9 and '&' to 8, and 8 characters are appended. The
        // longest 32-bit value has 10 digits and needs 13 of the 16 bytes.
        int k = int(sizeof sz);
        sz[--k] = ';';
        for (uint32_t v = pPoints[i]; k > 2; v /= 10) {
            sz[--k] = char('0' + v % 10);
            // Stops after the leading digit; otherwise zeros would be written in front of it.
            if (v < 10)
                break;
        }
        sz[--k] = '#';
        sz[--k] = '&';
        out.append(sz + k, sizeof sz - size_t(k));
    }
    return out;
}

int GaijiGlyphHeight(int nFontSize, const int bNarrow[4])
{
    static const int kHeights[4] = {16, 24, 32, 48};
    // Size 40 starts at index 2 (32 dots); if only bNarrow[1] is set, it steps down to 24. Index 0
    // is not tested, so 16 is the result even when bNarrow is null or has no font set.
    int i = nFontSize >= 48 ? 3 : nFontSize >= 32 ? 2 : nFontSize >= 24 ? 1 : 0;
    while (i > 0 && !(bNarrow && bNarrow[i]))
        --i;
    return kHeights[i];
}

int GaijiFontSlot(int bWide, int nWidth, int nHeight)
{
    static const int kHeights[4] = {16, 24, 32, 48};
    // Both dimensions must match: wide 24x24 gives slot 3, narrow 12x24 slot 2, while a wide
    // request of 12x24 falls through to slot 1.
    for (int i = 0; i < 4; ++i)
        if (nHeight == kHeights[i] && nWidth == (bWide ? kHeights[i] : kHeights[i] / 2))
            return 2 * i + (bWide ? 1 : 0);
    return bWide ? 1 : 0;
}

void SetBmpColours(std::vector<uint8_t>& bmp, const BMP_COLOURS& c)
{
    if (bmp.size() < size_t(MonoBmp::kHeaderSize))
        return;
    // BMP palette entries are stored blue, green, red, hence the reversed order. The casts keep
    // only the low 8 bits of each colour value.
    bmp[MonoBmp::kPaletteBackground] = uint8_t(c.bgB);
    bmp[MonoBmp::kPaletteBackground + 1] = uint8_t(c.bgG);
    bmp[MonoBmp::kPaletteBackground + 2] = uint8_t(c.bgR);
    bmp[MonoBmp::kPaletteForeground] = uint8_t(c.fgB);
    bmp[MonoBmp::kPaletteForeground + 1] = uint8_t(c.fgG);
    bmp[MonoBmp::kPaletteForeground + 2] = uint8_t(c.fgR);
}

std::vector<uint8_t> GaijiBmp(CEBGlyphs& glyphs, CBlockCursor& cursor, const FONT_INFO& narrow,
                              const FONT_INFO& wide, int bFontFile, int bWide, int nGlyphHeight, uint16_t code,
                              const BMP_COLOURS& colours)
{
    uint8_t bits[CEBGlyphs::kMaxGlyphBytes];
    int w = 0, h = 0;
    // A narrow glyph is half as wide as it is high, 12x24 for height 24. This is only the size
    // requested; the image is built from the w and h that GetGlyph hands back.
    const int nWidth = bWide ? nGlyphHeight : nGlyphHeight / 2;
    if (!glyphs.GetGlyph(cursor, narrow, wide, bFontFile, nWidth, nGlyphHeight, code, &w, &h, bits))
        return {};
    std::vector<uint8_t> bmp = MakeMonoBmp(w, h, bits);
    SetBmpColours(bmp, colours);
    return bmp;
}
