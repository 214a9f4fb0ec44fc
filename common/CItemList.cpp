// CItemList.cpp -- hit array and side lists. Side records are appended in one
// block per dictionary; the pooled lists shift the pool offsets of a block by
// the pool already held, so records delivered by several dictionaries keep
// pointing at their own texts in the joined pool. Allocation failures leave the
// list as it was.
#include "common/CItemList.h"
#include <cstddef>

CItemList::~CItemList()
{
    Clear();
}

void CItemList::Clear()
{
    std::vector<HIT_ITEM>().swap(aHits);
    std::vector<PDIC_HIT>().swap(aPDic);
    std::vector<uint8_t>().swap(aPDicPool);
    std::vector<USER_HIT>().swap(aUser);
    std::vector<uint8_t>().swap(aUserPool);
    std::vector<STAR_HIT>().swap(aStar);
    std::vector<MDICT_HIT>().swap(aMDict);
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

// Appends n records and poolSize pool bytes, raising the pool offset of each new
// record by the pool held before; pPoolOffset null for lists without a pool.
template <typename REC>
static int AppendBlock(std::vector<REC>& recs, std::vector<uint8_t>* pPool, uint32_t REC::*pPoolOffset,
                       const REC* records, int n, const uint8_t* pool, int poolSize)
{
    if (n < 0 || (n > 0 && !records) || poolSize < 0 || (poolSize > 0 && !pool))
        return int(recs.size());
    size_t nOld = recs.size();
    size_t nOldPool = pPool ? pPool->size() : 0;
    try {
        recs.insert(recs.end(), records, records + n);
        if (pPool && poolSize > 0)
            pPool->insert(pPool->end(), pool, pool + poolSize);
    } catch (...) {
        recs.resize(nOld);
        if (pPool)
            pPool->resize(nOldPool);
        return int(recs.size());
    }
    if (pPoolOffset)
        for (size_t i = nOld; i < recs.size(); ++i)
            recs[i].*pPoolOffset += uint32_t(nOldPool);
    return int(recs.size());
}

int CItemList::AppendPDic(const PDIC_HIT* records, int n, const uint8_t* pool, int poolSize)
{
    return AppendBlock(aPDic, &aPDicPool, &PDIC_HIT::nHeadOffs, records, n, pool, poolSize);
}

int CItemList::AppendUser(const USER_HIT* records, int n, const uint8_t* pool, int poolSize)
{
    return AppendBlock(aUser, &aUserPool, &USER_HIT::poolOffset, records, n, pool, poolSize);
}

int CItemList::AppendStar(const STAR_HIT* records, int n)
{
    return AppendBlock<STAR_HIT>(aStar, nullptr, nullptr, records, n, nullptr, 0);
}

int CItemList::AppendMDict(const MDICT_HIT* records, int n)
{
    return AppendBlock<MDICT_HIT>(aMDict, nullptr, nullptr, records, n, nullptr, 0);
}
