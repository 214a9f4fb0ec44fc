// CMDictKeyIndex.h -- the key section of an MDict file: the list of key
// blocks (kept from open to close: sizes, offsets, first and last keys) and
// the key blocks themselves, decompressed on demand into a cache bounded by
// bytes (6 MB unless set). It also learns, from the keys it sees, which of
// the two orders writers use the file follows: keys folded and compared as
// written, or with space, '-' and '.' removed first.
// Borrows the file and the header (owned by CMDict, which outlives this).
// Invariants after Read: every block's stored range lies inside the file and
// its decompressed size passed the size limits; blocks are in key order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/CMDictBlockCache.h"

class CMDictFile;
class CMDictHeader;

struct MDictKeyBlockInfo
{
    uint64_t nEntries = 0;
    uint64_t nFileOffset = 0;     // where the stored block starts in the file
    uint64_t nCompSize = 0;
    uint64_t nDecompOffset = 0;   // sum of the decompressed sizes before it
    uint64_t nDecompSize = 0;
    std::string sFirst;           // first and last key, in the file's encoding
    std::string sLast;
};

class CMDictKeyIndex
{
public:
    CMDictKeyIndex();
    virtual ~CMDictKeyIndex();

    // Reads the key section at the header's key section offset. 1 on
    // success; 0 when any count, size or key runs past the file or the
    // information block fails to decode.
    int Read(const CMDictFile* pFile, const CMDictHeader* pHeader);
    void Close();
    // After a failed Read: " key_num_blocks != %d:\n" when the information
    // lists another number of blocks than the section header,
    // " error in read_keyword_sect; first_size : %d:\n" (or last_size) when
    // a key runs past it; empty for other failures.
    const std::string& Failure() const { return sFailure; }

    uint64_t EntryCount() const { return nEntries; }
    size_t BlockCount() const { return aBlocks.size(); }
    const MDictKeyBlockInfo& Block(size_t i) const { return aBlocks[i]; }
    // Where the record section starts (just past the key blocks).
    uint64_t EndOffset() const { return nEnd; }

    // The first block whose last key does not sort before q (nQ bytes, file
    // encoding) in the total order of MDictOrderKey, or -1.
    long FindBlockOrdered(const uint8_t* pQ, size_t nQ, bool bStrip) const;
    // Whether block i holds a key with a unit from space to '.': 0 not known
    // yet (the block was never read), 1 no, 2 yes.
    int Band(size_t i) const { return i < aBand.size() ? aBand[i] : 0; }
    // False once two neighbouring keys were seen out of the order kept as
    // written / with the skipped characters removed.
    bool MayBeWrittenOrder() const { return !bNotWritten; }
    bool MayBeStrippedOrder() const { return !bNotStripped; }
    // The block holding key position nPos, or -1.
    long BlockOfPosition(uint64_t nPos) const;
    // Key block i decompressed and split into entries, or null when it fails
    // to decode or its entries do not fit it.
    std::shared_ptr<const MDictBlock> Load(size_t i);

    uint64_t BytesDecompressed() const { return nBytesDecompressed; }
    size_t CacheBytes() const { return cache.BytesHeld(); }
    size_t CacheLimit() const { return cache.Limit(); }
    void SetCacheLimit(size_t nBytes) { cache.SetLimit(nBytes); }
    // Bytes held by the block list (kept from open to close).
    size_t IndexBytes() const;

private:
    void LearnOrder(const uint8_t* pA, size_t nA, const uint8_t* pB, size_t nB);
    int ParseInfo(const std::vector<uint8_t>& info, uint64_t nBlocks, uint64_t nBlocksTotal, uint64_t nStart);

    const CMDictFile* pFile = nullptr;       // borrowed from CMDict
    const CMDictHeader* pHeader = nullptr;   // borrowed from CMDict
    std::vector<MDictKeyBlockInfo> aBlocks;
    uint64_t nEntries = 0;
    uint64_t nEnd = 0;
    uint64_t nBytesDecompressed = 0;
    std::string sFailure;
    std::vector<uint8_t> aBand;   // Band() of each block
    bool bNotWritten = false;
    bool bNotStripped = false;
    CMDictBlockCache cache;
};
