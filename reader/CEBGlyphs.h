// CEBGlyphs.h -- gaiji glyphs of an open book: the bitmap of a narrow or
// wide gaiji code, read from an EB-family font area (0xF1 wide, 0xF2
// narrow) or an EPWING font file, with a cache of the last 256 glyphs 16
// dots high.
// Owns its cache only. Each call borrows the reader's block cursor (moved to
// the glyph) and its font records; the owner keeps them alive for the call.
#pragma once
#include <cstdint>
#include <deque>

class CBlockCursor;
struct FONT_INFO;

class CEBGlyphs
{
public:
    static constexpr int kMaxGlyphBytes = 48 * 48 / 8;   // 288
    static constexpr int kCacheSize = 256;
    static constexpr int kCachedHeight = 16;

    CEBGlyphs();
    virtual ~CEBGlyphs();

    // The glyph of code for a request of nWidth x nHeight dots (8-48 wide,
    // 16-48 high): the narrow record when bFontFile (a font file's reader
    // holds its font there) or when nHeight - nWidth >= 3, else the wide one.
    // pBits (at least kMaxGlyphBytes) receives height rows of
    // (width rounded up to 8) / 8 bytes, a width of 12 taking two bytes;
    // *pnWidth and *pnHeight the record's size. 1, or 0 for a size out of
    // range, a code outside the font, a font without a usable glyph size, or
    // a failed read (outputs then untouched).
    int GetGlyph(CBlockCursor& cursor, const FONT_INFO& narrow, const FONT_INFO& wide, int bFontFile, int nWidth,
                 int nHeight, uint16_t code, int* pnWidth, int* pnHeight, uint8_t* pBits);
    // Forgets the cached glyphs (the book was closed or reopened).
    void ClearCache() { m_cache.clear(); }
    int GetCacheCount() const { return int(m_cache.size()); }

    // Bytes of one glyph of a font of this size (a width of 12 counts as
    // 16); 0 when that is above kMaxGlyphBytes or the size is 0.
    static int GlyphBytes(int nWidth, int nHeight);

private:
    struct CACHED
    {
        uint16_t code;
        uint8_t width;
        uint8_t height;
        uint8_t bits[32];
    };
    std::deque<CACHED> m_cache;   // oldest first
};
