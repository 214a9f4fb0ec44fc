// CMDictBlockCache.h -- the most recently used decompressed blocks of one
// section (key blocks or record blocks) of an MDict file, bounded by bytes.
// Owns shared references to the blocks; a block handed out stays valid for
// as long as the caller holds its pointer, even after it leaves the cache.
// Invariants: nBytesHeld is the sum of the held blocks' costs and stays at
// or below nMaxBytes except while the one most recent block alone exceeds
// it; the front of the list is the most recently used; index has one entry
// per slot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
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
    explicit CMDictBlockCache(size_t nMaxBytes);
    virtual ~CMDictBlockCache();

    // The block numbered nIndex when held (it becomes the most recent), else null.
    std::shared_ptr<const MDictBlock> Find(size_t nIndex);
    // Adds a block, dropping the least recently used ones beyond the limit
    // (the block just added always stays).
    void Put(size_t nIndex, std::shared_ptr<const MDictBlock> pBlock);
    void Clear();
    // A new limit in bytes (at least one block is always kept).
    void SetLimit(size_t nBytes);
    size_t Limit() const { return nMaxBytes; }
    // Bytes of block data and key entries held now.
    size_t BytesHeld() const { return nBytesHeld; }
    size_t BlocksHeld() const { return slots.size(); }

private:
    struct Slot
    {
        size_t nIndex;
        std::shared_ptr<const MDictBlock> pBlock;
    };
    static size_t Cost(const MDictBlock& b);
    void Trim();

    size_t nMaxBytes;
    size_t nBytesHeld = 0;
    std::list<Slot> slots;
    std::unordered_map<size_t, std::list<Slot>::iterator> index;
};
