// MonoBmp.h -- 1-bit BMP file images of monochrome bitmaps (gaiji glyphs and
// monochrome book pictures): white background, black dots.
#pragma once
#include <cstdint>
#include <vector>

namespace MonoBmp {

constexpr int kHeaderSize = 62;        // file header, info header, two colours
constexpr int kPaletteBackground = 54; // colour 0: blue, green, red, 0
constexpr int kPaletteForeground = 58; // colour 1

// Bytes of one source row of a bitmap of width w: w rounded up to a
// multiple of 8 dots, 8 dots a byte.
inline int SourceRowBytes(int nWidth) { return (nWidth + 7) / 8; }

}  // namespace MonoBmp

// The BMP file image of a bitmap of nWidth x nHeight dots given as nHeight
// rows of SourceRowBytes(nWidth) bytes, top row first, each row from its
// most significant bit, a set bit a dark dot. Empty when the size is not
// positive, above 0x7FFF either way, or bits is null.
std::vector<uint8_t> MakeMonoBmp(int nWidth, int nHeight, const uint8_t* pBits);
