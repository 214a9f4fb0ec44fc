// CMDictKeyIndex.cpp -- reading the key section.
// N is the header's number width (4 below version 2.0, else 8); W the key
// character width (2 in UTF-16 files, else 1). All numbers big-endian.
// Section header:
//   N  number of key blocks
//   N  number of entries
//   N  (2.0+) decompressed size of the key block information
//   N  stored size of the key block information
//   N  total stored size of the key blocks
//   4  (2.0+) Adler-32 of the fields above: read, not tested
// Key block information: below 2.0 stored as is; from 2.0 on a compressed
// block (MDictBlock.h), scrambled first when Encrypted bit 1 is set. Per
// key block:
//   N          entries in the block
//   1 or 2     first key length in characters (2 bytes from 2.0 on)
//   L*W        first key; from 2.0 on followed by a terminator (W bytes)
//   1 or 2     last key length
//   L*W        last key (+ terminator from 2.0 on)
//   N          stored size of the block
//   N          decompressed size of the block
// Key block (decompressed): entries of a record offset (N) and a key
// terminated by a 0 character (W bytes).
// Refused: counts that could not fit the information, blocks past the
// section, sizes past the limits of MDictBytes.h, an entry list that
// differs from the stated count, a key block whose entries differ from its
// stated count.
#include "formats/CMDictKeyIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/CMDictFile.h"
#include "formats/CMDictHeader.h"
#include "formats/MDictBlock.h"
#include "formats/MDictBytes.h"
#include "formats/MDictKeyCompare.h"

namespace {

constexpr size_t kKeyCacheBytes = 6u << 20;   // decompressed key blocks kept

// Reads a key of nChars characters (plus a terminator when bTerminated).
int TakeKey(const std::vector<uint8_t>& b, size_t* pnPos, uint64_t nChars, size_t nW, bool bTerminated, std::string* pOut)
{
    const uint64_t nBytes = (nChars + (bTerminated ? 1 : 0)) * nW;
    if (*pnPos > b.size() || b.size() - *pnPos < nBytes)
        return 0;
    pOut->assign(reinterpret_cast<const char*>(b.data()) + *pnPos, size_t(nChars * nW));
    *pnPos += size_t(nBytes);
    return 1;
}

}  // namespace

CMDictKeyIndex::CMDictKeyIndex() : cache(kKeyCacheBytes) {}

CMDictKeyIndex::~CMDictKeyIndex() = default;

void CMDictKeyIndex::Close()
{
    aBlocks.clear();
    aBlocks.shrink_to_fit();
    cache.Clear();
    aBand.clear();
    aBand.shrink_to_fit();
    bNotWritten = bNotStripped = false;
    nEntries = nEnd = nBytesDecompressed = 0;
    sFailure.clear();
    pFile = nullptr;
    pHeader = nullptr;
}

int CMDictKeyIndex::Read(const CMDictFile* pNewFile, const CMDictHeader* pNewHeader)
{
    Close();
    sFailure.clear();
    pFile = pNewFile;
    pHeader = pNewHeader;
    const int nN = pHeader->nWidth;
    const bool bV2 = nN == 8;
    const size_t nHead = bV2 ? 5 * 8 + 4 : 4 * 4;
    std::vector<uint8_t> head;
    if (!pFile->ReadAt(pHeader->nKeySection, nHead, &head))
        return 0;
    size_t nPos = 0;
    uint64_t nBlocks = 0, nInfoDecomp = 0, nInfoSize = 0, nBlocksTotal = 0;
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nBlocks);
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nEntries);
    if (bV2)
        MDictTakeBE(head.data(), head.size(), &nPos, nN, &nInfoDecomp);
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nInfoSize);
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nBlocksTotal);
    if (!bV2)
        nInfoDecomp = nInfoSize;
    const uint64_t nInfoStart = pHeader->nKeySection + nHead;
    const uint64_t nFile = pFile->Size();
    if (nInfoStart > nFile || nInfoSize > nFile - nInfoStart ||
        nBlocksTotal > nFile - nInfoStart - nInfoSize)
        return 0;
    std::vector<uint8_t> stored, info;
    if (!pFile->ReadAt(nInfoStart, nInfoSize, &stored))
        return 0;
    if (bV2) {
        if (pHeader->nEncrypted & kMDictEncryptedKeyInfo)
            MDictUnscramble(stored.data(), stored.size());
        if (!MDictDecodeBlock(stored.data(), stored.size(), size_t(std::min<uint64_t>(nInfoDecomp, kMDictMaxBlock + 1)), &info))
            return 0;
    } else {
        info.swap(stored);
    }
    nEnd = nInfoStart + nInfoSize + nBlocksTotal;
    if (!ParseInfo(info, nBlocks, nBlocksTotal, nInfoStart + nInfoSize)) {
        const std::string why = sFailure;
        Close();
        sFailure = why;
        return 0;
    }
    aBand.assign(aBlocks.size(), 0);
    auto Bytes = [](const std::string& k) { return reinterpret_cast<const uint8_t*>(k.data()); };
    for (size_t i = 0; i < aBlocks.size(); ++i) {
        LearnOrder(Bytes(aBlocks[i].sFirst), aBlocks[i].sFirst.size(), Bytes(aBlocks[i].sLast), aBlocks[i].sLast.size());
        if (i + 1 < aBlocks.size())
            LearnOrder(Bytes(aBlocks[i].sLast), aBlocks[i].sLast.size(), Bytes(aBlocks[i + 1].sFirst),
                       aBlocks[i + 1].sFirst.size());
    }
    return 1;
}

void CMDictKeyIndex::LearnOrder(const uint8_t* pA, size_t nA, const uint8_t* pB, size_t nB)
{
    const int nEnc = pHeader->nEncoding;
    if ((bNotWritten && bNotStripped) || nEnc == kMDictEncGbk || nEnc == kMDictEncBig5)
        return;
    if (!MDictHasSkipRange(nEnc, pA, nA) && !MDictHasSkipRange(nEnc, pB, nB))
        return;   // both orders agree on keys without those characters
    if (MDictOrderKey(nEnc, pA, nA, pB, nB, false, nullptr) > 0)
        bNotWritten = true;
    if (MDictOrderKey(nEnc, pA, nA, pB, nB, true, nullptr) > 0)
        bNotStripped = true;
}

int CMDictKeyIndex::ParseInfo(const std::vector<uint8_t>& info, uint64_t nBlocks, uint64_t nBlocksTotal, uint64_t nStart)
{
    const int nN = pHeader->nWidth;
    const bool bV2 = nN == 8;
    const size_t nW = pHeader->nEncoding == kMDictEncUtf16 ? 2 : 1;
    const int nLenWidth = bV2 ? 2 : 1;
    const size_t nMinEntry = size_t(3 * nN + 2 * nLenWidth) + (bV2 ? 2 * nW : 0);
    if (nBlocks > info.size() / nMinEntry)
        return 0;
    aBlocks.reserve(size_t(nBlocks));
    size_t nPos = 0;
    uint64_t nComp = 0, nDecomp = 0;
    char sz[96];
    while (nPos < info.size()) {
        MDictKeyBlockInfo b;
        uint64_t nFirst = 0, nLast = 0;
        if (aBlocks.size() == nBlocks)
            break;   // more entries than blocks: reported below
        if (!MDictTakeBE(info.data(), info.size(), &nPos, nN, &b.nEntries) ||
            !MDictTakeBE(info.data(), info.size(), &nPos, nLenWidth, &nFirst))
            return 0;
        if (!TakeKey(info, &nPos, nFirst, nW, bV2, &b.sFirst)) {
            std::snprintf(sz, sizeof sz, " error in read_keyword_sect; first_size : %d:\n", int(nFirst));
            sFailure = sz;
            return 0;
        }
        if (!MDictTakeBE(info.data(), info.size(), &nPos, nLenWidth, &nLast))
            return 0;
        if (!TakeKey(info, &nPos, nLast, nW, bV2, &b.sLast)) {
            std::snprintf(sz, sizeof sz, " error in read_keyword_sect; last_size : %d:\n", int(nLast));
            sFailure = sz;
            return 0;
        }
        if (!MDictTakeBE(info.data(), info.size(), &nPos, nN, &b.nCompSize) ||
            !MDictTakeBE(info.data(), info.size(), &nPos, nN, &b.nDecompSize))
            return 0;
        if (b.nCompSize < kMDictBlockHead || b.nCompSize > nBlocksTotal - nComp ||
            !MDictPlausibleSize(b.nCompSize, b.nDecompSize) ||
            b.nEntries > b.nDecompSize / (size_t(nN) + nW))
            return 0;
        b.nFileOffset = nStart + nComp;
        b.nDecompOffset = nDecomp;
        nComp += b.nCompSize;
        nDecomp += b.nDecompSize;
        aBlocks.push_back(std::move(b));
    }
    if (aBlocks.size() != nBlocks || nPos < info.size()) {
        std::snprintf(sz, sizeof sz, " key_num_blocks != %d:\n", int(aBlocks.size()));
        sFailure = sz;
        return 0;
    }
    return 1;
}

long CMDictKeyIndex::FindBlockOrdered(const uint8_t* pQ, size_t nQ, bool bStrip) const
{
    const int nEnc = pHeader ? pHeader->nEncoding : 0;
    auto it = std::partition_point(aBlocks.begin(), aBlocks.end(), [&](const MDictKeyBlockInfo& b) {
        return MDictOrderKey(nEnc, reinterpret_cast<const uint8_t*>(b.sLast.data()), b.sLast.size(), pQ, nQ, bStrip,
                             nullptr) < 0;
    });
    return it == aBlocks.end() ? -1 : long(it - aBlocks.begin());
}

long CMDictKeyIndex::BlockOfPosition(uint64_t nPos) const
{
    auto it = std::partition_point(aBlocks.begin(), aBlocks.end(), [&](const MDictKeyBlockInfo& b) {
        return b.nDecompOffset + b.nDecompSize <= nPos;
    });
    return it == aBlocks.end() ? -1 : long(it - aBlocks.begin());
}

std::shared_ptr<const MDictBlock> CMDictKeyIndex::Load(size_t i)
{
    if (i >= aBlocks.size() || !pFile)
        return nullptr;
    if (auto p = cache.Find(i))
        return p;
    const MDictKeyBlockInfo& info = aBlocks[i];
    auto pBlock = std::make_shared<MDictBlock>();
    if (!MDictReadBlock(*pFile, info.nFileOffset, info.nCompSize, info.nDecompSize, &pBlock->aData))
        return nullptr;
    nBytesDecompressed += pBlock->aData.size();
    const std::vector<uint8_t>& d = pBlock->aData;
    const size_t nN = size_t(pHeader->nWidth);
    const size_t nW = pHeader->nEncoding == kMDictEncUtf16 ? 2 : 1;
    pBlock->nNumber = uint8_t(nN);
    pBlock->nChar = uint8_t(nW);
    pBlock->aKeys.reserve(size_t(info.nEntries));
    size_t nPos = 0;
    while (nPos < d.size()) {
        if (pBlock->aKeys.size() == info.nEntries || d.size() - nPos < nN || d.size() - nPos - nN > 0xFFFFFFFFu)
            return nullptr;
        nPos += nN;
        size_t k = nPos;
        if (nW == 1) {
            const void* pNul = std::memchr(d.data() + k, 0, d.size() - k);
            if (!pNul)
                return nullptr;   // no terminator
            k = size_t(static_cast<const uint8_t*>(pNul) - d.data());
        } else {
            while (d.size() - k >= nW && !(d[k] == 0 && d[k + 1] == 0))
                k += nW;
            if (d.size() - k < nW)
                return nullptr;   // no terminator
        }
        pBlock->aKeys.push_back(uint32_t(nPos));
        nPos = k + nW;
    }
    if (pBlock->aKeys.size() != info.nEntries)
        return nullptr;
    bool bBand = false, bPrevBand = false;
    for (size_t e = 0; e < pBlock->KeyCount(); ++e) {
        const bool bHere = MDictHasSkipRange(pHeader->nEncoding, pBlock->Key(e), pBlock->KeyLen(e));
        bBand = bBand || bHere;
        if (e > 0 && (bHere || bPrevBand))
            LearnOrder(pBlock->Key(e - 1), pBlock->KeyLen(e - 1), pBlock->Key(e), pBlock->KeyLen(e));
        bPrevBand = bHere;
    }
    aBand[i] = bBand ? 2 : 1;
    cache.Put(i, pBlock);
    return pBlock;
}

size_t CMDictKeyIndex::IndexBytes() const
{
    size_t n = aBlocks.capacity() * sizeof(MDictKeyBlockInfo);
    for (const MDictKeyBlockInfo& b : aBlocks)
        n += b.sFirst.capacity() + b.sLast.capacity();
    return n;
}
