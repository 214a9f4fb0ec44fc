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

// One decompressed block. For key blocks aKeys lists where each entry's key
// text starts in aData: the entry's record offset (nNumber bytes,
// big-endian) lies just before it and its terminator (nChar bytes) just
// before the next entry (or the end of aData).
struct MDictBlock
{
    std::vector<uint8_t> aData;
    std::vector<uint32_t> aKeys;
    uint8_t nNumber = 8;
    uint8_t nChar = 1;

    size_t KeyCount() const { return aKeys.size(); }
    const uint8_t* Key(size_t i) const { return aData.data() + aKeys[i]; }
    size_t KeyLen(size_t i) const
    {
        const size_t nEnd = i + 1 < aKeys.size() ? aKeys[i + 1] - nNumber : aData.size();
        return nEnd - nChar - aKeys[i];
    }
    uint64_t Record(size_t i) const
    {
        uint64_t n = 0;
        for (const uint8_t* p = Key(i) - nNumber; p < Key(i); ++p)
            n = (n << 8) | *p;
        return n;
    }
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
    // Bytes of block data and key lists held now.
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
