// MonoBmp.cpp -- the BMP image of a monochrome bitmap.
//
// File image, little-endian, 62 + S bytes, all zero except:
//    0  2  "BM"
//    2  4  file size 62 + S
//   10  4  62: start of the pixels
//   14  4  40: size of the info header
//   18  4  width w8 (w rounded up to a multiple of 8)
//   22  4  height h, positive: rows stored bottom-up
//   26  2  1 plane            28  2  1 bit per pixel
//   34  4  S, the image size  46  4  2 colours used
//   54  4  colour 0: FF FF FF 00 (white)
//   58  4  colour 1: 00 00 00 00 (black)
//   62  S  rows; each row w8 dots padded to a multiple of 32 bits; source
//          row r becomes image row h - 1 - r.
#include "reader/MonoBmp.h"

#include <cstring>

namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kMaxSide = 0x7FFF;

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> MakeMonoBmp(int nWidth, int nHeight, const uint8_t* pBits)
{
    if (!pBits || nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide)
        return {};
    const int nW8 = (nWidth + 7) / 8 * 8;
    const size_t nSrcRow = size_t(nW8 / 8);
    const size_t nRow = size_t((nW8 + 31) / 32 * 4);
    const size_t nImage = nRow * size_t(nHeight);
    std::vector<uint8_t> out(MonoBmp::kHeaderSize + nImage, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, uint32_t(out.size()));
    Put32(p + 10, MonoBmp::kHeaderSize);
    Put32(p + 14, kInfoHeaderSize);
    Put32(p + 18, uint32_t(nW8));
    Put32(p + 22, uint32_t(nHeight));
    Put16(p + 26, 1);
    Put16(p + 28, 1);
    Put32(p + 34, uint32_t(nImage));
    Put32(p + 46, 2);
    p[MonoBmp::kPaletteBackground] = 0xFF;
    p[MonoBmp::kPaletteBackground + 1] = 0xFF;
    p[MonoBmp::kPaletteBackground + 2] = 0xFF;
    for (int r = 0; r < nHeight; ++r)
        std::memcpy(p + MonoBmp::kHeaderSize + size_t(nHeight - 1 - r) * nRow, pBits + size_t(r) * nSrcRow, nSrcRow);
    return out;
}
