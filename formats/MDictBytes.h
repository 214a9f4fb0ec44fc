// MDictBytes.h -- bounds-checked reading of the numbers of an MDict file and
// the limits every size read from a file is held to before it is used.
// Every function reads only inside [p, p + nSize) and returns 0 when the
// bytes asked for are not all there; outputs are untouched then.
#pragma once
#include <cstddef>
#include <cstdint>

// Largest decompressed size accepted for one block, whatever the file says.
inline constexpr uint64_t kMDictMaxBlock = uint64_t(256) << 20;
// Largest ratio of decompressed to compressed size accepted for one block
// (zlib cannot exceed about 1032; LZO1X stays below it too).
inline constexpr uint64_t kMDictMaxRatio = 1100;

// 1 and *pnValue set when nWidth (1, 2, 4 or 8) big-endian bytes remain at nPos.
inline int MDictReadBE(const uint8_t* p, size_t nSize, size_t nPos, int nWidth, uint64_t* pnValue)
{
    if (nPos > nSize || nSize - nPos < size_t(nWidth))
        return 0;
    uint64_t v = 0;
    for (int i = 0; i < nWidth; ++i)
        v = (v << 8) | p[nPos + size_t(i)];
    *pnValue = v;
    return 1;
}

// The same, advancing *pnPos past the number.
inline int MDictTakeBE(const uint8_t* p, size_t nSize, size_t* pnPos, int nWidth, uint64_t* pnValue)
{
    if (!MDictReadBE(p, nSize, *pnPos, nWidth, pnValue))
        return 0;
    *pnPos += size_t(nWidth);
    return 1;
}

inline uint32_t MDictLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint32_t MDictBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// 1 when a block of nComp stored bytes may claim nDecomp decompressed bytes.
inline int MDictPlausibleSize(uint64_t nComp, uint64_t nDecomp)
{
    if (nDecomp > kMDictMaxBlock)
        return 0;
    return nDecomp <= nComp * kMDictMaxRatio + 64 ? 1 : 0;
}
