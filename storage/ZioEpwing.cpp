// ZioEpwing.cpp -- EPWING Huffman-compressed text (file kinds 3 and 4).
//
// Layout (integers big-endian):
//   0   u32 index location      4  u32 index length
//   8   u32 frequency table location
//   12  u32 frequency table length
//   16  u32 end of the frequency table; bytes 20-31 are not read
// Page index: 36-byte records, one per 16 pages: u32 base, 16 x u16 offset;
// page p's data starts at base + offset[(p - 1) mod 16] of record
// (p - 1) div 16. A location of 0xFFFFFFFF means no data.
// Frequency table, in order: (version 6 only) long leaves, 6 bytes each
// (4 value bytes, u16 frequency), (length - 4608) / 6 of them; word leaves,
// 4 bytes each (2 value bytes, u16 frequency), 1024 for version 6 and
// (length - 512) / 4 for versions 4/5; 256 byte leaves, a u16 frequency each.
// Page data: version 6 starts with a mode byte (non-zero: 2048 plain bytes
// follow); then Huffman-coded bits, most significant first; 1 = left.
//
// The tree is built in O(n log n) with the same result as the format's
// quadratic rule: leaves are ordered by a selection sort (first highest
// frequency swapped forward), then the two lightest nodes are joined until
// one is left, the node found last winning a tie.
#include "storage/ZioEpwing.h"

#include <cstring>
#include <queue>
#include <sys/types.h>

#include "storage/ZioIo.h"

namespace {

constexpr size_t kRecordSize = 36;
constexpr uint32_t kRecordPages = 16;
constexpr uint32_t kNoData = 0xFFFFFFFFu;
constexpr uint32_t kV6FixedBytes = 4608;    // 1024 word leaves + 256 byte leaves
constexpr uint32_t kByteLeafBytes = 512;
constexpr uint32_t kV6WordLeaves = 1024;

// Orders leaves as the selection sort does, through a tournament tree over
// positions that finds the first position holding the highest frequency.
void SelectionSort(std::vector<ZIO_HuffNode>& leaves)
{
    const size_t n = leaves.size();
    size_t nLeaves = 1;
    while (nLeaves < n)
        nLeaves <<= 1;
    const int64_t kOff = -1;
    std::vector<int64_t> tree(2 * nLeaves, kOff);
    auto better = [&](int64_t a, int64_t b) {
        if (a == kOff)
            return b;
        if (b == kOff)
            return a;
        uint64_t fa = leaves[size_t(a)].freq, fb = leaves[size_t(b)].freq;
        if (fa != fb)
            return fa > fb ? a : b;
        return a < b ? a : b;
    };
    auto update = [&](size_t pos, bool bActive) {
        size_t t = nLeaves + pos;
        tree[t] = bActive ? int64_t(pos) : kOff;
        for (t >>= 1; t >= 1; t >>= 1)
            tree[t] = better(tree[2 * t], tree[2 * t + 1]);
    };
    for (size_t i = 0; i < n; ++i)
        tree[nLeaves + i] = int64_t(i);
    for (size_t t = nLeaves - 1; t >= 1; --t)
        tree[t] = better(tree[2 * t], tree[2 * t + 1]);
    for (size_t i = 0; i + 1 < n; ++i) {
        size_t j = size_t(tree[1]);
        if (j != i)
            std::swap(leaves[i], leaves[j]);
        update(i, false);
        if (j != i)
            update(j, true);
    }
}

// Joins nodes into the tree. Lighter first; equal frequency: higher number.
void JoinNodes(ZIO_Info& info)
{
    struct Later {
        const std::vector<ZIO_HuffNode>* pNodes;
        bool operator()(int32_t a, int32_t b) const
        {
            uint64_t fa = (*pNodes)[size_t(a)].freq, fb = (*pNodes)[size_t(b)].freq;
            if (fa != fb)
                return fa > fb;
            return a < b;
        }
    };
    std::vector<ZIO_HuffNode>& nodes = info.nodes;
    std::priority_queue<int32_t, std::vector<int32_t>, Later> heap(Later{&nodes});
    for (int32_t i = 0; i < info.nNodeCount; ++i)
        if (nodes[size_t(i)].freq != 0)
            heap.push(i);
    int32_t nRoot = heap.empty() ? -1 : heap.top();
    while (heap.size() >= 2) {
        int32_t a = heap.top();
        heap.pop();
        int32_t b = heap.top();
        heap.pop();
        ZIO_HuffNode branch;
        branch.nodeType = kHuffBranch;
        branch.left = a;
        branch.right = b;
        branch.freq = nodes[size_t(a)].freq + nodes[size_t(b)].freq;
        nodes[size_t(a)].freq = 0;
        nodes[size_t(b)].freq = 0;
        nRoot = info.nNodeCount;
        nodes[size_t(info.nNodeCount++)] = branch;
        heap.push(nRoot);
    }
    // The root is the last node; a tree of one leaf keeps that leaf as root.
    if (nRoot >= 0 && nRoot != info.nNodeCount - 1) {
        nodes[size_t(info.nNodeCount)] = nodes[size_t(nRoot)];
        ++info.nNodeCount;
    }
}

// 1 when the tree was built.
int BuildTree(ZIO_Info& info)
{
    const bool bV6 = info.type == kZioEpwing6;
    uint64_t nLong = 0, nWord = 0;
    if (bV6) {
        if (info.nFreqLen < kV6FixedBytes)
            return 0;
        nLong = (info.nFreqLen - kV6FixedBytes) / 6;
        nWord = kV6WordLeaves;
    } else {
        if (info.nFreqLen < kByteLeafBytes)
            return 0;
        nWord = (info.nFreqLen - kByteLeafBytes) / 4;
    }
    const uint64_t nBytes = nLong * 6 + nWord * 4 + kByteLeafBytes;
    if (uint64_t(info.nFreqLoc) + nBytes > uint64_t(info.fileSize))
        return 0;
    std::vector<uint8_t> table(static_cast<size_t>(nBytes));
    if (ZioReadAt(info.file.get(), info.nFreqLoc, table.data(), table.size()) != table.size())
        return 0;
    const size_t nLeaves = size_t(nLong + nWord + 256 + 1);
    std::vector<ZIO_HuffNode> leaves(nLeaves);
    const uint8_t* p = table.data();
    size_t k = 0;
    for (uint64_t i = 0; i < nLong; ++i, p += 6, ++k) {
        leaves[k].nodeType = kHuffLong;
        std::memcpy(leaves[k].value, p, 4);
        leaves[k].freq = ZioBE16(p + 4);
    }
    for (uint64_t i = 0; i < nWord; ++i, p += 4, ++k) {
        leaves[k].nodeType = kHuffWord;
        std::memcpy(leaves[k].value, p, 2);
        leaves[k].freq = ZioBE16(p + 2);
    }
    for (int i = 0; i < 256; ++i, p += 2, ++k) {
        leaves[k].nodeType = kHuffByte;
        leaves[k].value[0] = uint8_t(i);
        leaves[k].freq = ZioBE16(p);
    }
    leaves[k].nodeType = kHuffEnd;
    leaves[k].freq = 1;
    SelectionSort(leaves);
    info.nNodeCap = int32_t(2 * nLeaves + 1);
    info.nodes.assign(size_t(info.nNodeCap), ZIO_HuffNode{});
    std::copy(leaves.begin(), leaves.end(), info.nodes.begin());
    info.nNodeCount = int32_t(nLeaves);
    JoinNodes(info);
    return 1;
}

// Next bit of the page's coded data; -1 when the file ends.
int NextBit(ZIO_Info& info)
{
    if (info.nBitPos == 0) {
        if (info.nBitAt >= info.nBitHave) {
            info.nBitHave = ZioReadOn(info.file.get(), info.bitBuf.data(), info.bitBuf.size());
            info.nBitAt = 0;
            if (info.nBitHave == 0)
                return -1;
        }
    }
    int nBit = (info.bitBuf[info.nBitAt] >> (7 - info.nBitPos)) & 1;
    if (++info.nBitPos == 8) {
        info.nBitPos = 0;
        ++info.nBitAt;
    }
    return nBit;
}

// Decodes one coded page at the current file position into pOut.
int DecodePage(ZIO_Info& info, uint8_t* pOut)
{
    info.nBitPos = 0;
    info.nBitAt = 0;
    info.nBitHave = 0;
    std::memset(pOut, 0, kZioPageSize);
    const int32_t nRoot = info.nNodeCount - 1;
    size_t nOut = 0;
    while (nOut < size_t(kZioPageSize)) {
        const ZIO_HuffNode* pNode = &info.nodes[size_t(nRoot)];
        while (pNode->nodeType == kHuffBranch) {
            int nBit = NextBit(info);
            if (nBit < 0)
                return 0;
            pNode = &info.nodes[size_t(nBit ? pNode->left : pNode->right)];
        }
        size_t nValue = 0;
        switch (pNode->nodeType) {
        case kHuffByte: nValue = 1; break;
        case kHuffWord: nValue = 2; break;
        case kHuffLong: nValue = 4; break;
        default: return 1;  // end of text
        }
        for (size_t i = 0; i < nValue && nOut < size_t(kZioPageSize); ++i)
            pOut[nOut++] = pNode->value[i];
    }
    return 1;
}

// File offset of page's data, or -1.
int64_t PageLocation(ZIO_Info& info, uint32_t page)
{
    uint64_t r = (uint64_t(page) - 1) / kRecordPages;
    if ((r + 1) * kRecordSize > info.nIndexLen)
        return -1;
    uint8_t rec[kRecordSize];
    if (ZioReadAt(info.file.get(), int64_t(info.nIndexLoc) + int64_t(r * kRecordSize), rec, sizeof rec) != sizeof rec)
        return -1;
    uint32_t nBase = ZioBE32(rec);
    uint32_t nLoc = nBase + ZioBE16(rec + 4 + 2 * ((page - 1) % kRecordPages));
    if (nBase == kNoData || nLoc == kNoData)
        return -1;
    return int64_t(nLoc);
}

}  // namespace

int ZioEpwingTest(const uint8_t* pHeader, int64_t nFileSize)
{
    uint32_t nIndexLoc = ZioBE32(pHeader), nIndexLen = ZioBE32(pHeader + 4);
    uint32_t nFreqLoc = ZioBE32(pHeader + 8), nFreqLen = ZioBE32(pHeader + 12);
    uint32_t nFreqEnd = ZioBE32(pHeader + 16);
    // Lengths of 0 are refused: a file starting with 32 zero bytes is plain.
    return nIndexLen != 0 && nFreqLen != 0 && uint32_t(nIndexLoc + nIndexLen) == nFreqLoc &&
           uint32_t(nFreqLoc + nFreqLen) == nFreqEnd && int64_t(nFreqEnd) <= nFileSize;
}

void ZioEpwingOpen(ZIO_Info& info, const uint8_t* pHeader, int ver)
{
    info.type = (ver == 4 || ver == 5) ? kZioEpwing45 : kZioEpwing6;
    info.nIndexLoc = ZioBE32(pHeader);
    info.nIndexLen = ZioBE32(pHeader + 4);
    info.nFreqLoc = ZioBE32(pHeader + 8);
    info.nFreqLen = ZioBE32(pHeader + 12);
    info.nFreqEnd = ZioBE32(pHeader + 16);
    int64_t nRecords = info.nIndexLen / kRecordSize;
    int64_t nSize = nRecords * int64_t(kRecordPages) * kZioPageSize;
    uint8_t rec[kRecordSize];
    if (nRecords > 0 &&
        ZioReadAt(info.file.get(), int64_t(info.nFreqLoc) - int64_t(kRecordSize), rec, sizeof rec) == sizeof rec) {
        for (size_t i = 6; i < kRecordSize; i += 2)
            if (ZioBE16(rec + i) == 0)
                nSize -= kZioPageSize;
    }
    info.orgSize = nSize;
}

int ZioEpwingRead(ZIO_Info& info, uint8_t* pOut)
{
    if (!info.bPrepared) {
        info.bPrepared = 1;
        if (!BuildTree(info))
            info.nNodeCount = 0;
        ZioAllocSlots(info, kZioPageSize);
        info.bitBuf.assign(kZioPageSize, 0);
    }
    if (info.nNodeCount == 0)
        return ZioNoPage(pOut);
    for (int i = 0; i < kZioSlotCount; ++i)
        if (info.slotPage[size_t(i)] == info.page)
            return ZioDeliver(info, i, 0, pOut);
    int nSlot = ZioTakeSlot(info);
    int64_t nLoc = PageLocation(info, info.page);
    if (nLoc < 0 || fseeko(info.file.get(), off_t(nLoc), SEEK_SET) != 0)
        return ZioNoPage(pOut);
    uint8_t* pSlot = info.slotBuf[size_t(nSlot)].data();
    if (info.type == kZioEpwing6) {
        uint8_t nMode = 0;
        if (ZioReadOn(info.file.get(), &nMode, 1) != 1)
            return ZioNoPage(pOut);
        if (nMode != 0) {
            if (ZioReadOn(info.file.get(), pSlot, kZioPageSize) != size_t(kZioPageSize))
                return ZioNoPage(pOut);
            return ZioDeliver(info, nSlot, 0, pOut);
        }
    }
    if (!DecodePage(info, pSlot))
        return ZioNoPage(pOut);
    return ZioDeliver(info, nSlot, 0, pOut);
}
