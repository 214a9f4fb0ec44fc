// MDictBlock.cpp -- decoding one compressed block.
// Block layout:
//   0-3   compression type, little-endian: 0 none, 1 LZO1X, 2 zlib stream
//   4-7   Adler-32 of the decompressed bytes, big-endian
//   8-    data
// A stored ("none") block must hold exactly the decompressed size; its
// checksum is not tested. LZO output must fill the size exactly and zlib
// output must reach it; both must match the checksum.
//
// Scrambling of the key block information: key = RIPEMD-128 of the bytes
// 4-7 followed by 95 36 00 00. For byte i (counted from offset 8)
// the plain byte is swap-nibbles(stored) ^ previous ^ (i & 0xFF) ^
// key[i % 16], previous being the stored byte before it (0x36 for the first).
#include "formats/MDictBlock.h"

#include "formats/CMDictFile.h"

#include <cstring>

#include <libdeflate.h>
#include <zlib.h>

#include "formats/Lzo1x.h"
#include "formats/MDictBytes.h"
#include "formats/Ripemd128.h"

namespace {

// *pnSum: the Adler-32 of the output: the stream's own trailer, which
// libdeflate checks, or what zlib computes as it inflates.
int InflateExact(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nOut, uint32_t* pnSum)
{
    // libdeflate first (the whole block in one call, about twice zlib's
    // speed); a stream it does not take whole (one longer than the stated
    // size) goes to zlib, which accepts a full output before the end.
    if (libdeflate_decompressor* d = libdeflate_alloc_decompressor()) {
        size_t nUsed = 0, nGot = 0;
        const libdeflate_result r = libdeflate_zlib_decompress_ex(d, pIn, nIn, pOut, nOut, &nUsed, &nGot);
        libdeflate_free_decompressor(d);
        if (r == LIBDEFLATE_SUCCESS && nGot == nOut && nUsed >= 4 && nUsed <= nIn) {
            *pnSum = MDictBE32(pIn + nUsed - 4);
            return 1;
        }
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return 0;
    z.next_in = const_cast<Bytef*>(pIn);
    z.avail_in = uInt(nIn);
    z.next_out = pOut;
    z.avail_out = uInt(nOut);
    const int rc = inflate(&z, Z_FINISH);
    const size_t nGot = nOut - z.avail_out;
    *pnSum = uint32_t(z.adler);
    inflateEnd(&z);
    return (rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR) && nGot == nOut ? 1 : 0;
}

int UnLzoExact(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nOut)
{
    return Lzo1xDecompress(pIn, nIn, pOut, nOut) == long(nOut) ? 1 : 0;
}

}  // namespace

int MDictDecodeBlock(const uint8_t* p, size_t nSize, size_t nDecomp, std::vector<uint8_t>* pOut)
{
    pOut->clear();
    if (nSize < kMDictBlockHead || nSize > 0xFFFFFFFFu)
        return 0;
    const uint32_t nType = MDictLE32(p);
    const uint32_t nSum = MDictBE32(p + 4);
    const uint8_t* pData = p + kMDictBlockHead;
    const size_t nData = nSize - kMDictBlockHead;
    if (nType == kMDictBlockNone) {
        if (nData != nDecomp)
            return 0;
        pOut->assign(pData, pData + nData);
        return 1;
    }
    if ((nType != kMDictBlockLzo && nType != kMDictBlockZlib) || !MDictPlausibleSize(nData, nDecomp))
        return 0;
    pOut->resize(nDecomp);
    uint32_t nGot = 0;
    int bOk = 0;
    if (nType == kMDictBlockZlib) {
        bOk = InflateExact(pData, nData, pOut->data(), nDecomp, &nGot);
    } else {
        bOk = UnLzoExact(pData, nData, pOut->data(), nDecomp);
        nGot = bOk ? uint32_t(adler32(adler32(0, nullptr, 0), pOut->data(), uInt(nDecomp))) : 0;
    }
    if (!bOk || nGot != nSum) {
        pOut->clear();
        return 0;
    }
    return 1;
}

void MDictUnscramble(uint8_t* p, size_t nSize)
{
    if (nSize < kMDictBlockHead)
        return;
    uint8_t seed[8];
    std::memcpy(seed, p + 4, 4);
    seed[4] = 0x95;
    seed[5] = 0x36;
    seed[6] = 0;
    seed[7] = 0;
    uint8_t key[kRipemd128Size];
    Ripemd128(seed, sizeof seed, key);
    uint8_t prev = 0x36;
    for (size_t i = 0; i + kMDictBlockHead < nSize; ++i) {
        uint8_t& b = p[kMDictBlockHead + i];
        const uint8_t stored = b;
        const uint8_t swapped = uint8_t((stored >> 4) | (stored << 4));
        b = uint8_t(swapped ^ prev ^ uint8_t(i) ^ key[i % kRipemd128Size]);
        prev = stored;
    }
}

int MDictReadBlock(const CMDictFile& file, uint64_t nOffset, uint64_t nStored, uint64_t nDecomp,
                   std::vector<uint8_t>* pOut)
{
    std::vector<uint8_t> stored;
    if (!file.ReadAt(nOffset, nStored, &stored) || !MDictDecodeBlock(stored.data(), stored.size(), size_t(nDecomp), pOut)) {
        pOut->clear();
        return 0;
    }
    return 1;
}
