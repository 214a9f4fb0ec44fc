// CItemList.cpp -- hit array and side lists. Side records are appended in one
// block per dictionary (AppendSide, in the header); a pooled list shifts the
// pool offsets of a block by the pool already held, so records delivered by
// several dictionaries keep pointing at their own texts in the joined pool.
// Allocation failures leave the list as it was.
#include "common/CItemList.h"
#include <cstddef>

CItemList::~CItemList()
{
    Clear();
}

void CItemList::Clear()
{
    std::vector<HIT_ITEM>().swap(aHits);
    aSides.clear();
}

int CItemList::SetCount(int n)
{
    if (n < 0)
        n = 0;
    try {
        aHits.resize(size_t(n));
        if (n == 0)
            std::vector<HIT_ITEM>().swap(aHits);
    } catch (...) {
    }
    return int(aHits.size());
}

HIT_ITEM* CItemList::GetHits()
{
    return aHits.empty() ? nullptr : aHits.data();
}

const HIT_ITEM* CItemList::GetHits() const
{
    return aHits.empty() ? nullptr : aHits.data();
}

int CItemList::GetCount() const
{
    return int(aHits.size());
}

const CItemList::SIDE_LIST* CItemList::FindSide(int nSlot) const
{
    auto it = aSides.find(nSlot);
    return it == aSides.end() ? nullptr : &it->second;
}

int CItemList::GetSideCount(int nSlot) const
{
    const SIDE_LIST* pSide = FindSide(nSlot);
    return pSide ? int(pSide->nCount) : 0;
}

const uint8_t* CItemList::GetSidePool(int nSlot) const
{
    const SIDE_LIST* pSide = FindSide(nSlot);
    return pSide && !pSide->pool.empty() ? pSide->pool.data() : nullptr;
}

int CItemList::GetSidePoolSize(int nSlot) const
{
    const SIDE_LIST* pSide = FindSide(nSlot);
    return pSide ? int(pSide->pool.size()) : 0;
}
