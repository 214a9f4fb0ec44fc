// CMDictBlockCache.cpp -- a short most-recently-used list. It holds a
// handful of blocks, so a linear scan is cheaper than any index.
#include "formats/CMDictBlockCache.h"

// A limit of 0 becomes 1, so Put never drops the block it has just added.
CMDictBlockCache::CMDictBlockCache(size_t nMax) : nMaxBlocks(nMax ? nMax : 1) {}

CMDictBlockCache::~CMDictBlockCache() = default;

// Counts reserved memory, not just used bytes. Held blocks are const, so Put subtracts the same
// amount it added.
size_t CMDictBlockCache::Cost(const MDictBlock& b)
{
    return b.aData.capacity() + b.aEntries.capacity() * sizeof(MDictKeyEntry);
}

std::shared_ptr<const MDictBlock> CMDictBlockCache::Find(size_t nIndex)
{
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (it->nIndex == nIndex) {
            // splice relinks the node without copying the slot.
            slots.splice(slots.begin(), slots, it);
            return slots.front().pBlock;
        }
    }
    return nullptr;
}

void CMDictBlockCache::Put(size_t nIndex, std::shared_ptr<const MDictBlock> pBlock)
{
    if (!pBlock)
        return;
    // The cost is taken before std::move leaves pBlock empty.
    nBytesHeld += Cost(*pBlock);
    slots.push_front(Slot{nIndex, std::move(pBlock)});
    while (slots.size() > nMaxBlocks) {
        nBytesHeld -= Cost(*slots.back().pBlock);
        slots.pop_back();
    }
}

void CMDictBlockCache::Clear()
{
    slots.clear();
    nBytesHeld = 0;
}
