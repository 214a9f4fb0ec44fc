// CItemList.h -- the hits of the last search: one main list of fixed-size hit
// records in the order the host shows them, and four side lists that carry the
// format-specific records of hits in PDIC, user, StarDict and MDict
// dictionaries (two of them with a string pool for their texts).
// Owns every array. Pointers from GetHits() and the side-list getters stay
// valid until the next SetCount, Append* or Clear.
// Invariant: a count is 0 exactly when its array is empty; the user and PDIC
// pool-offset words of stored records point into the joined pool.
#pragma once
#include <cstdint>
#include <vector>
#include "common/SharedTypes.h"

// One search result. In books head and text are the addresses of the heading
// and of the entry text; in the other formats both carry the index of the hit's
// record in the side list of its format, with offs 0.
struct HIT_ITEM
{
    ADDRPTR head;
    ADDRPTR text;
    uint8_t valid = 0;      // 1 in every delivered hit; the book reader marks duplicates with 0
    int8_t matched = 0;     // books: AND conditions met so far; 0 in other formats
    uint16_t dictNo = 0;    // position of the hit's dictionary in the group
};

// Side records: plain 32-bit words whose meaning belongs to the format that
// fills and reads them.
struct PDIC_HIT { uint32_t w[11]; };    // w[3]: offset into the PDIC pool
struct USER_HIT { uint32_t w[4]; };     // w[1]: row id; w[2]: offset into the user pool
struct STAR_HIT { uint32_t w[4]; };
struct MDICT_HIT { uint32_t w[6]; };

// Pool-offset words of the side records with a pool.
inline constexpr int kPDicPoolWord = 3;
inline constexpr int kUserPoolWord = 2;

class CItemList
{
public:
    CItemList() = default;
    virtual ~CItemList();
    CItemList(const CItemList&) = delete;
    CItemList& operator=(const CItemList&) = delete;

    // Frees every array and both pools; every count and size becomes 0.
    void Clear();

    // Resizes the hit array to exactly n records (n < 0 is taken as 0),
    // keeping the first min(old, n); new records are zeroed. Returns the count,
    // which stays the old one when the memory cannot be had.
    int SetCount(int n);
    HIT_ITEM* GetHits();                    // null when empty
    const HIT_ITEM* GetHits() const;
    int GetCount() const;

    // Append n side records (and poolSize bytes of pool); the pool-offset word
    // of every new record is raised by the pool size before the append. Return
    // the new record count; on bad arguments or no memory nothing changes.
    int AppendPDic(const PDIC_HIT* records, int n, const uint8_t* pool, int poolSize);
    int AppendUser(const USER_HIT* records, int n, const uint8_t* pool, int poolSize);
    int AppendStar(const STAR_HIT* records, int n);
    int AppendMDict(const MDICT_HIT* records, int n);

    // Side lists and pools, for the readers that produced them.
    const PDIC_HIT* GetPDic() const { return aPDic.empty() ? nullptr : aPDic.data(); }
    int GetPDicCount() const { return int(aPDic.size()); }
    const uint8_t* GetPDicPool() const { return aPDicPool.empty() ? nullptr : aPDicPool.data(); }
    int GetPDicPoolSize() const { return int(aPDicPool.size()); }
    const USER_HIT* GetUser() const { return aUser.empty() ? nullptr : aUser.data(); }
    int GetUserCount() const { return int(aUser.size()); }
    const uint8_t* GetUserPool() const { return aUserPool.empty() ? nullptr : aUserPool.data(); }
    int GetUserPoolSize() const { return int(aUserPool.size()); }
    const STAR_HIT* GetStar() const { return aStar.empty() ? nullptr : aStar.data(); }
    int GetStarCount() const { return int(aStar.size()); }
    const MDICT_HIT* GetMDict() const { return aMDict.empty() ? nullptr : aMDict.data(); }
    int GetMDictCount() const { return int(aMDict.size()); }

private:
    std::vector<HIT_ITEM> aHits;
    std::vector<PDIC_HIT> aPDic;
    std::vector<uint8_t> aPDicPool;
    std::vector<USER_HIT> aUser;
    std::vector<uint8_t> aUserPool;
    std::vector<STAR_HIT> aStar;
    std::vector<MDICT_HIT> aMDict;
};
