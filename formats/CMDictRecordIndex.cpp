// CMDictRecordIndex.cpp -- reading the record section.
// Layout (N-byte big-endian numbers, N from the header):
//   N  number of record blocks
//   N  number of entries
//   N  size of the record block information (must be 2 * N * blocks)
//   N  total stored size of the record blocks (must equal their sum)
//   per block: N stored size, N decompressed size
//   the blocks, back to back (compressed blocks, MDictBlock.h)
// A record offset is an offset into the joined decompressed blocks.
#include "formats/CMDictRecordIndex.h"

#include <algorithm>

#include "formats/CMDictFile.h"
#include "formats/CMDictHeader.h"
#include "formats/MDictBlock.h"
#include "formats/MDictBytes.h"

namespace {

constexpr size_t kRecordCacheBytes = 4u << 20;   // decompressed record blocks kept

}  // namespace

CMDictRecordIndex::CMDictRecordIndex() : cache(kRecordCacheBytes) {}

CMDictRecordIndex::~CMDictRecordIndex() = default;

void CMDictRecordIndex::Close()
{
    aBlocks.clear();
    aBlocks.shrink_to_fit();
    cache.Clear();
    nTotal = nBytesDecompressed = 0;
    pFile = nullptr;
    pHeader = nullptr;
}

int CMDictRecordIndex::Read(const CMDictFile* pNewFile, const CMDictHeader* pNewHeader, uint64_t nStart)
{
    Close();
    pFile = pNewFile;
    pHeader = pNewHeader;
    const int nN = pHeader->nWidth;
    std::vector<uint8_t> head;
    if (!pFile->ReadAt(nStart, uint64_t(4 * nN), &head))
        return 0;
    size_t nPos = 0;
    uint64_t nBlocks = 0, nEntries = 0, nInfoSize = 0, nBlocksTotal = 0;
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nBlocks);
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nEntries);
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nInfoSize);
    MDictTakeBE(head.data(), head.size(), &nPos, nN, &nBlocksTotal);
    const uint64_t nInfoStart = nStart + uint64_t(4 * nN);
    const uint64_t nFile = pFile->Size();
    const uint64_t nPair = uint64_t(2 * nN);
    if (nBlocks > nFile / nPair || nInfoSize != nBlocks * nPair || nInfoStart > nFile ||
        nInfoSize > nFile - nInfoStart || nBlocksTotal > nFile - nInfoStart - nInfoSize)
        return 0;
    std::vector<uint8_t> info;
    if (!pFile->ReadAt(nInfoStart, nInfoSize, &info))
        return 0;
    aBlocks.reserve(size_t(nBlocks));
    nPos = 0;
    uint64_t nComp = 0;
    const uint64_t nBlocksStart = nInfoStart + nInfoSize;
    for (uint64_t i = 0; i < nBlocks; ++i) {
        MDictRecordBlockInfo b;
        MDictTakeBE(info.data(), info.size(), &nPos, nN, &b.nCompSize);
        MDictTakeBE(info.data(), info.size(), &nPos, nN, &b.nDecompSize);
        if (b.nCompSize < kMDictBlockHead || b.nCompSize > 0xFFFFFFFFu ||
            b.nCompSize > nBlocksTotal - nComp || !MDictPlausibleSize(b.nCompSize, b.nDecompSize)) {
            Close();
            return 0;
        }
        b.nFileOffset = nBlocksStart + nComp;
        b.nDecompOffset = nTotal;
        nComp += b.nCompSize;
        nTotal += b.nDecompSize;
        aBlocks.push_back(b);
    }
    if (nComp != nBlocksTotal) {
        Close();
        return 0;
    }
    return 1;
}

long CMDictRecordIndex::Locate(uint64_t o) const
{
    auto it = std::partition_point(aBlocks.begin(), aBlocks.end(), [&](const MDictRecordBlockInfo& b) {
        return b.nDecompOffset + b.nDecompSize <= o;
    });
    return it == aBlocks.end() ? -1 : long(it - aBlocks.begin());
}

std::shared_ptr<const MDictBlock> CMDictRecordIndex::Load(size_t i)
{
    if (i >= aBlocks.size() || !pFile)
        return nullptr;
    if (auto p = cache.Find(i))
        return p;
    const MDictRecordBlockInfo& info = aBlocks[i];
    auto pBlock = std::make_shared<MDictBlock>();
    if (!MDictReadBlock(*pFile, info.nFileOffset, info.nCompSize, info.nDecompSize, &pBlock->aData))
        return nullptr;
    nBytesDecompressed += pBlock->aData.size();
    cache.Put(i, pBlock);
    return pBlock;
}
