// CMDictRecordIndex.h -- the record section of an MDict file: the list of
// record blocks (kept from open to close) and the blocks themselves,
// decompressed on demand into a cache bounded by bytes (4 MB unless set).
// Borrows the file and the header (owned by CMDict, which outlives this).
// Invariants after Read: every block's stored range lies inside the file,
// its stored size fits 32 bits and its decompressed size passed the limits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/CMDictBlockCache.h"

class CMDictFile;
class CMDictHeader;

struct MDictRecordBlockInfo
{
    uint64_t nFileOffset = 0;
    uint64_t nCompSize = 0;
    uint64_t nDecompOffset = 0;   // sum of the decompressed sizes before it
    uint64_t nDecompSize = 0;
};

class CMDictRecordIndex
{
public:
    CMDictRecordIndex();
    virtual ~CMDictRecordIndex();

    // Reads the record section starting at nStart. 1 on success; 0 when a
    // count or size runs past the file or the limits.
    int Read(const CMDictFile* pFile, const CMDictHeader* pHeader, uint64_t nStart);
    void Close();

    size_t BlockCount() const { return aBlocks.size(); }
    // Total decompressed size of all record blocks.
    uint64_t TotalSize() const { return nTotal; }
    // The block holding record offset o, or -1 when o is past all blocks.
    long Locate(uint64_t o) const;
    const MDictRecordBlockInfo& Block(size_t i) const { return aBlocks[i]; }
    // Record block i decompressed, or null when it fails to decode.
    std::shared_ptr<const MDictBlock> Load(size_t i);

    uint64_t BytesDecompressed() const { return nBytesDecompressed; }
    size_t CacheBytes() const { return cache.BytesHeld(); }
    size_t CacheLimit() const { return cache.Limit(); }
    void SetCacheLimit(size_t nBytes) { cache.SetLimit(nBytes); }
    size_t IndexBytes() const { return aBlocks.capacity() * sizeof(MDictRecordBlockInfo); }

private:
    const CMDictFile* pFile = nullptr;       // borrowed from CMDict
    const CMDictHeader* pHeader = nullptr;   // borrowed from CMDict
    std::vector<MDictRecordBlockInfo> aBlocks;
    uint64_t nTotal = 0;
    uint64_t nBytesDecompressed = 0;
    CMDictBlockCache cache;
};
