// Ripemd128.cpp -- RIPEMD-128: two parallel lines of four rounds of sixteen
// steps over each 64-byte block, words little-endian, padding and length as
// in MD4 (a 0x80 byte, zeros, the bit length as 64 bits little-endian).
#include "formats/Ripemd128.h"

#include <cstring>

namespace {

// Computes a RIPEMD-128 digest in one call, with no state kept between calls. Ripemd128 feeds
// whole 64-byte blocks to Compress straight from the input, then one or two padded blocks from a
// local buffer. Compress updates the four chaining words in h, so blocks must go in order; Rol and
// F supply its step arithmetic.
uint32_t Rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

uint32_t F(int j, uint32_t x, uint32_t y, uint32_t z)
{
    switch (j) {
    case 0: return x ^ y ^ z;
    case 1: return (x & y) | (~x & z);
    case 2: return (x | ~y) ^ z;
    default: return (x & z) | (y & ~z);
    }
}

const uint8_t kLeftWord[64] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8,
    3, 10, 14, 4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12,
    1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2};
const uint8_t kRightWord[64] = {
    5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12,
    6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2,
    15, 5, 1, 3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13,
    8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14};
const uint8_t kLeftShift[64] = {
    11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8,
    7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12,
    11, 13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5,
    11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12};
const uint8_t kRightShift[64] = {
    8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6,
    9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11,
    9, 7, 15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5,
    15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8};
// One constant per round, added in each of its sixteen steps.
const uint32_t kLeftK[4] = {0x00000000u, 0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu};
const uint32_t kRightK[4] = {0x50A28BE6u, 0x5C4DD124u, 0x6D703EF3u, 0x00000000u};

void Compress(uint32_t h[4], const uint8_t* pBlock)
{
    uint32_t x[16];
    // Assembled byte by byte, so neither the host's byte order nor the alignment of pBlock
    // matters.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(pBlock[4 * i]) | (uint32_t(pBlock[4 * i + 1]) << 8) |
               (uint32_t(pBlock[4 * i + 2]) << 16) | (uint32_t(pBlock[4 * i + 3]) << 24);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    uint32_t a2 = h[0], b2 = h[1], c2 = h[2], d2 = h[3];
    for (int i = 0; i < 64; ++i) {
        const int j = i / 16;
        uint32_t t = Rol(a + F(j, b, c, d) + x[kLeftWord[i]] + kLeftK[j], kLeftShift[i]);
        a = d; d = c; c = b; b = t;
        // The right line takes the round functions in reverse order, F(3) first, with its own word
        // order, shifts and constants.
        t = Rol(a2 + F(3 - j, b2, c2, d2) + x[kRightWord[i]] + kRightK[j], kRightShift[i]);
        a2 = d2; d2 = c2; c2 = b2; b2 = t;
    }
    // Held in t because h[1] is overwritten next while h[0], still needed for h[3], must keep its
    // old value until the end.
    const uint32_t t = h[1] + c + d2;
    h[1] = h[2] + d + a2;
    h[2] = h[3] + a + b2;
    h[3] = h[0] + b + c2;
    h[0] = t;
}

}  // namespace

void Ripemd128(const uint8_t* p, size_t nSize, uint8_t pOut[kRipemd128Size])
{
    uint32_t h[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    size_t nDone = 0;
    for (; nSize - nDone >= 64; nDone += 64)
        Compress(h, p + nDone);
    uint8_t tail[128] = {};
    const size_t nRest = nSize - nDone;
    // Skips memcpy for an empty remainder, where p may be null.
    if (nRest)
        std::memcpy(tail, p + nDone, nRest);
    tail[nRest] = 0x80;
    // The 0x80 byte and 8 length bytes need 9 free bytes: 55 left over fill one block exactly, 56
    // need a second.
    const size_t nTail = nRest < 56 ? 64 : 128;
    const uint64_t nBits = uint64_t(nSize) * 8;
    // The length goes in the last 8 bytes: for 3 input bytes nBits is 24, stored in tail[56].
    for (int i = 0; i < 8; ++i)
        tail[nTail - 8 + size_t(i)] = uint8_t(nBits >> (8 * i));
    Compress(h, tail);
    if (nTail == 128)
        Compress(h, tail + 64);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            pOut[4 * i + k] = uint8_t(h[i] >> (8 * k));
}
