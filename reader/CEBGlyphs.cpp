// CEBGlyphs.cpp -- reading gaiji glyphs from a font.
//
// A font is a header page (see CEBReader.cpp) followed by glyph pages.
// Codes run on a grid of 94 per row; glyph i of code c is
//   i = (high(c) - 0xA1) * 94 + low(c) - ((high(first) - 0xA1) * 94 + low(first)).
// A glyph is width x height / 8 bytes, a width of 12 counting as 16. Each
// 2048-byte page holds two halves of 1024 bytes, each half floor(1024 /
// glyph size) glyphs with padding at its end: glyph i lies in half
// h = i / per-half, on page header + 1 + h / 2, at offset
// (i mod per-half) x glyph size, plus 1024 for an odd half. Rows run top
// to bottom, each from its most significant bit, a set bit a dark dot.
// A font header of a size whose glyph would not fit the caller's 288-byte
// buffer (48 x 48 dots) gives no glyph.
#include "reader/CEBGlyphs.h"

#include <algorithm>
#include <cstring>

#include "reader/BookLayout.h"
#include "reader/CBlockCursor.h"
#include "reader/CEBReader.h"

using namespace BookLayout;

CEBGlyphs::CEBGlyphs() = default;
CEBGlyphs::~CEBGlyphs() = default;

int CEBGlyphs::GlyphBytes(int nWidth, int nHeight)
{
    const int n = (nWidth == 12 ? 16 : (nWidth + 7) / 8 * 8) * nHeight / 8;
    return n > kMaxGlyphBytes ? 0 : n;
}

int CEBGlyphs::GetGlyph(CBlockCursor& cursor, const FONT_INFO& narrow, const FONT_INFO& wide, int bFontFile,
                        int nWidth, int nHeight, uint16_t code, int* pnWidth, int* pnHeight, uint8_t* pBits)
{
    if (!pnWidth || !pnHeight || !pBits || nWidth < 8 || nWidth > 48 || nHeight < 16 || nHeight > 48)
        return 0;
    const FONT_INFO& font = (bFontFile || nHeight - nWidth >= 3) ? narrow : wide;
    const int nSize = GlyphBytes(font.width, font.height);
    if (nSize == 0 || font.count == 0 || font.page == 0)
        return 0;
    const bool bCached = font.height == kCachedHeight && nSize <= int(sizeof(CACHED::bits));
    if (bCached) {
        for (const CACHED& c : m_cache)
            if (c.code == code && c.width == font.width && c.height == font.height) {
                std::memcpy(pBits, c.bits, size_t(nSize));
                *pnWidth = font.width;
                *pnHeight = font.height;
                return 1;
            }
    }
    if (code < font.firstCode || code > font.lastCode)
        return 0;
    const int nIndex = ((code >> 8) - 0xA1) * kFontCodesPerRow + (code & 0xFF) -
                       (((font.firstCode >> 8) - 0xA1) * kFontCodesPerRow + (font.firstCode & 0xFF));
    if (nIndex < 0)
        return 0;
    const int nPerHalf = kFontHalfPage / nSize;
    const int nHalf = nIndex / nPerHalf;
    const int64_t nPage = int64_t(font.page) + 1 + nHalf / 2;
    const int nOffset = (nIndex % nPerHalf) * nSize + (nHalf % 2) * kFontHalfPage;
    if (!cursor.SetPage(nPage) || (nOffset > 0 && !cursor.SetOffset(nOffset)))
        return 0;
    uint8_t bits[kMaxGlyphBytes];
    if (cursor.ReadBytes(bits, nSize) != nSize)
        return 0;
    std::memcpy(pBits, bits, size_t(nSize));
    if (bCached) {
        if (int(m_cache.size()) >= kCacheSize)
            m_cache.pop_front();
        CACHED c{code, font.width, font.height, {}};
        std::memcpy(c.bits, bits, size_t(nSize));
        m_cache.push_back(c);
    }
    *pnWidth = font.width;
    *pnHeight = font.height;
    return 1;
}
