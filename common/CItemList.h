// CItemList.h -- the hits of the last search: one main list of fixed-size hit
// records in the order the host shows them, and side lists that carry the
// records of hits in the dictionary formats that are not books, one side list
// per format (a slot number the format picks), each with an optional byte
// pool for the records' texts. The list knows no format: a side record's
// type and meaning belong to the format that fills and reads it. The hit
// record is the currency of every layer that searches, so it lives here.
// Owns every array. Pointers from GetHits() and the side-list getters stay
// valid until the next SetCount, AppendSide or Clear.
// Invariant: a count is 0 exactly when its array is empty; the pool offset of
// every stored record of a pooled list points into the joined pool.
#pragma once
#include <any>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>
#include "common/SharedTypes.h"

// One search result. In books head and text are the addresses of the heading
// and of the entry text; in the other formats both carry the place of the
// hit: the index of its record in the side list of its format, with offs 0,
// which only that format reads.
struct HIT_ITEM
{
    ADDRPTR head;
    ADDRPTR text;
    uint8_t valid = 0;      // 1 in every delivered hit; the book reader marks duplicates with 0
    int8_t matched = 0;     // books: AND conditions met so far; 0 in other formats
    uint16_t dictNo = 0;    // position of the hit's dictionary in the group
};

class CItemList
{
public:
    CItemList() = default;
    virtual ~CItemList();
    CItemList(const CItemList&) = delete;
    CItemList& operator=(const CItemList&) = delete;

    // Frees the hit array and every side list with its pool; every count and
    // size becomes 0.
    void Clear();

    // Resizes the hit array to exactly n records (n < 0 is taken as 0),
    // keeping the first min(old, n); new records are zeroed. Returns the count,
    // which stays the old one when the memory cannot be had.
    int SetCount(int n);
    HIT_ITEM* GetHits();                    // null when empty
    const HIT_ITEM* GetHits() const;
    int GetCount() const;

    // Appends n side records of type REC (and poolSize bytes of pool) to the
    // side list of slot nSlot. With pPoolOffset, that field of every new
    // record is raised by the pool size before the append, so it points into
    // the joined pool. Returns the new record count; on bad arguments, no
    // memory, or a slot holding records of another type nothing changes
    // (the count returned is the old one).
    template <class REC>
    int AppendSide(int nSlot, const REC* records, int n, const uint8_t* pool = nullptr, int poolSize = 0,
                   uint32_t REC::*pPoolOffset = nullptr);
    // The records of slot nSlot as type REC: null when empty or of another type.
    template <class REC>
    const REC* GetSide(int nSlot) const;
    int GetSideCount(int nSlot) const;
    // The pool of slot nSlot (null when empty) and its size.
    const uint8_t* GetSidePool(int nSlot) const;
    int GetSidePoolSize(int nSlot) const;

private:
    struct SIDE_LIST
    {
        std::any records;             // std::vector<REC> of the slot's record type
        size_t nCount = 0;
        std::vector<uint8_t> pool;
    };
    const SIDE_LIST* FindSide(int nSlot) const;

    std::vector<HIT_ITEM> aHits;
    std::map<int, SIDE_LIST> aSides;
};

template <class REC>
int CItemList::AppendSide(int nSlot, const REC* records, int n, const uint8_t* pool, int poolSize,
                          uint32_t REC::*pPoolOffset)
{
    static_assert(std::is_trivially_copyable_v<REC>, "side records are plain data");
    const int nOld = GetSideCount(nSlot);
    if (n < 0 || (n > 0 && !records) || poolSize < 0 || (poolSize > 0 && !pool))
        return nOld;
    try {
        SIDE_LIST& side = aSides[nSlot];
        if (!side.records.has_value())
            side.records = std::vector<REC>();
        auto* pRecs = std::any_cast<std::vector<REC>>(&side.records);
        if (!pRecs)
            return nOld;
        const size_t nOldCount = pRecs->size();
        const size_t nOldPool = side.pool.size();
        try {
            pRecs->insert(pRecs->end(), records, records + n);
            if (poolSize > 0)
                side.pool.insert(side.pool.end(), pool, pool + poolSize);
        } catch (...) {
            pRecs->resize(nOldCount);
            side.pool.resize(nOldPool);
            return nOld;
        }
        if (pPoolOffset)
            for (size_t i = nOldCount; i < pRecs->size(); ++i)
                (*pRecs)[i].*pPoolOffset += uint32_t(nOldPool);
        side.nCount = pRecs->size();
        return int(side.nCount);
    } catch (...) {
        return nOld;
    }
}

template <class REC>
const REC* CItemList::GetSide(int nSlot) const
{
    const SIDE_LIST* pSide = FindSide(nSlot);
    const auto* pRecs = pSide ? std::any_cast<std::vector<REC>>(&pSide->records) : nullptr;
    return pRecs && !pRecs->empty() ? pRecs->data() : nullptr;
}

