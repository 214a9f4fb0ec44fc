// CMDictBlockCache.h -- the most recently used decompressed blocks of one
// section (key blocks or record blocks) of an MDict file.
// Owns shared references to the blocks; a block handed out stays valid for
// as long as the caller holds its pointer, even after it leaves the cache.
// Invariants: at most nMaxBlocks blocks held; nBytesHeld is the sum of their
// sizes; the front of the list is the most recently used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// One decompressed block. For key blocks aEntries lists its keys.
struct MDictKeyEntry
{
    uint64_t nRecord = 0;    // record offset in the joined record blocks
    uint32_t nKeyStart = 0;  // key text position in aData
    uint32_t nKeyLen = 0;    // key text length in bytes, terminator excluded
};

struct MDictBlock
{
    std::vector<uint8_t> aData;
    std::vector<MDictKeyEntry> aEntries;
};

class CMDictBlockCache
{
public:
    explicit CMDictBlockCache(size_t nMaxBlocks);
    virtual ~CMDictBlockCache();

    // The block numbered nIndex when held (it becomes the most recent), else null.
    std::shared_ptr<const MDictBlock> Find(size_t nIndex);
    // Adds a block, dropping the least recently used beyond the limit.
    void Put(size_t nIndex, std::shared_ptr<const MDictBlock> pBlock);
    void Clear();
    // Bytes of block data and key entries held now.
    size_t BytesHeld() const { return nBytesHeld; }

private:
    struct Slot
    {
        size_t nIndex;
        std::shared_ptr<const MDictBlock> pBlock;
    };
    static size_t Cost(const MDictBlock& b);

    size_t nMaxBlocks;
    size_t nBytesHeld = 0;
    std::list<Slot> slots;
};
