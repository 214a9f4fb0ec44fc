// CMDictBlockCache.cpp -- a most-recently-used list with a map from block
// number to its slot, trimmed from the old end by bytes.
#include "formats/CMDictBlockCache.h"

// Find moves the block it returns to the front, Put charges a new block's Cost, and Trim refunds
// it when the block is dropped. List, map and byte total must change together. A held block's
// vectors must not change capacity, or the refund would differ from the charge.
CMDictBlockCache::CMDictBlockCache(size_t nMax) : nMaxBytes(nMax) {}

CMDictBlockCache::~CMDictBlockCache() = default;

size_t CMDictBlockCache::Cost(const MDictBlock& b)
{
    return b.aData.capacity() + b.aKeys.capacity() * sizeof(uint32_t);
}

std::shared_ptr<const MDictBlock> CMDictBlockCache::Find(size_t nIndex)
{
    auto it = index.find(nIndex);
    if (it == index.end())
        return nullptr;
    // splice relinks the node without copying it, so the iterator stored in index stays valid.
    slots.splice(slots.begin(), slots, it->second);
    return slots.front().pBlock;
}

void CMDictBlockCache::Put(size_t nIndex, std::shared_ptr<const MDictBlock> pBlock)
{
    if (!pBlock)
        return;
    auto old = index.find(nIndex);
    if (old != index.end()) {
        // A block put again under the same number is refunded first, so it is not counted twice.
        nBytesHeld -= Cost(*old->second->pBlock);
        slots.erase(old->second);
        index.erase(old);
    }
    nBytesHeld += Cost(*pBlock);
    slots.push_front(Slot{nIndex, std::move(pBlock)});
    index[nIndex] = slots.begin();
    Trim();
}

void CMDictBlockCache::Trim()
{
    while (nBytesHeld > nMaxBytes && slots.size() > 1) {
        nBytesHeld -= Cost(*slots.back().pBlock);
        index.erase(slots.back().nIndex);
        slots.pop_back();
    }
}

void CMDictBlockCache::SetLimit(size_t nBytes)
{
    nMaxBytes = nBytes;
    Trim();
}

void CMDictBlockCache::Clear()
{
    slots.clear();
    index.clear();
    nBytesHeld = 0;
}
