// Md5.cpp -- MD5 as RFC 1321 gives it: the message is padded with one 1 bit,
// zero bits up to 56 bytes modulo 64 and its length in bits as a 64-bit
// little-endian number, then digested in 64-byte blocks of sixteen
// little-endian 32-bit words through four rounds of sixteen steps. The digest
// is the four state words, each little-endian. Written here because it is a
// few dozen lines and no library the project already uses offers it.
#include "userdict/Md5.h"

#include <cstring>

namespace {

constexpr uint32_t kInit[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// Shift amounts per round and step position (RFC 1321, section 3.4).
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// T[i] = floor(2^32 * |sin(i + 1)|), as tabulated in the RFC.
constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | (uint32_t(block[4 * i + 1]) << 8) |
               (uint32_t(block[4 * i + 2]) << 16) | (uint32_t(block[4 * i + 3]) << 24);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int nRound = i / 16;
        uint32_t f;
        int k;
        switch (nRound) {
        case 0: f = (b & c) | (~b & d); k = i; break;
        case 1: f = (b & d) | (c & ~d); k = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; k = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
        }
        const uint32_t nNext = b + RotateLeft(a + f + x[k] + kT[i], kShift[nRound][i % 4]);
        a = d;
        d = c;
        c = b;
        b = nNext;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::array<uint8_t, 16> Md5Digest(const void* p, size_t nSize)
{
    uint32_t state[4] = {kInit[0], kInit[1], kInit[2], kInit[3]};
    const uint8_t* pIn = static_cast<const uint8_t*>(p);
    size_t nLeft = nSize;
    while (nLeft >= 64) {
        Transform(state, pIn);
        pIn += 64;
        nLeft -= 64;
    }
    // Last block(s): the rest, the 0x80 byte, zeros, the bit length.
    uint8_t tail[128] = {};
    if (nLeft > 0)
        std::memcpy(tail, pIn, nLeft);
    tail[nLeft] = 0x80;
    const size_t nTail = nLeft < 56 ? 64 : 128;
    const uint64_t nBits = uint64_t(nSize) * 8;
    for (int i = 0; i < 8; ++i)
        tail[nTail - 8 + i] = uint8_t(nBits >> (8 * i));
    Transform(state, tail);
    if (nTail == 128)
        Transform(state, tail + 64);
    std::array<uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = uint8_t(state[i] >> (8 * j));
    return digest;
}
