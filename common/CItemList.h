// CItemList.h -- the hits of the last search: one main list of fixed-size hit
// records in the order the host shows them, and four side lists that carry the
// format-specific records of hits in PDIC, user, StarDict and MDict
// dictionaries (two of them with a string pool for their texts). The hit
// record is the currency of every layer that searches, so it lives here.
// Owns every array. Pointers from GetHits() and the side-list getters stay
// valid until the next SetCount, Append* or Clear.
// Invariant: a count is 0 exactly when its array is empty; the poolOffset of
// every stored user and PDIC record points into the joined pool.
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

// Side records: the format-specific part of a hit in the other formats. The
// format that fills a record owns the meaning of its fields; the hit list only
// stores them and, for the pooled lists, shifts poolOffset when it joins pools.

// PDIC: the record's place in the file and the texts of its entry. The
// PDIC reader (formats/PDicHit.h) fills and reads these records as they are;
// the pool it delivers them with holds the headword as stored (BOCU-1 or
// Shift_JIS bytes, NUL-terminated) at nHeadOffs.
struct PDIC_HIT
{
    uint32_t nIndex = 0;          // 0: index entry number (the hit's page)
    uint32_t nBlock = 0;          // 1: data block number
    uint32_t nPos = 0;            // 2: record position in the block buffer (the hit's offset)
    uint32_t nHeadOffs = 0;       // 3: headword offset in the PDIC pool
    uint32_t nTransOffs = 0;      // 4: translation offset in the block buffer
    uint32_t nExampleOffs = 0;    // 5
    uint32_t nPronOffs = 0;       // 6: pronunciation offset
    uint32_t nHeadLen = 0;        // 7: low 16 bits: headword length in bytes
    uint32_t nTransLen = 0;       // 8
    uint32_t nExampleLen = 0;     // 9
    uint32_t nPronLevel = 0;      // 10: low 16 bits pronunciation length, high 16 bits level
};

// User dictionary: the row of the hit and its headword in the user pool.
struct USER_HIT
{
    uint32_t bookNo = 0;         // bookno of the dictionary
    uint32_t rowId = 0;          // row id (the hit's page and GetRowId)
    uint32_t poolOffset = 0;     // byte offset of the UTF-16 headword in the user pool
    uint16_t headLength = 0;     // headword length in bytes
    uint16_t reserved = 0;
};

// StarDict: where the entry lies in the .idx and .dict files.
struct STAR_HIT
{
    uint32_t instance = 0;       // number of the StarDict reader that found it
    uint32_t idxOffset = 0;      // byte offset of the entry in the .idx
    uint32_t dataOffset = 0;     // data offset in the .dict (the hit's page)
    uint32_t dataSize = 0;       // data size (the hit's offset)
};

// MDict: the key and record of the hit in one .mdx reader.
struct MDICT_HIT
{
    uint32_t instance = 0;       // number of the MDict reader that found it
    uint32_t keyBlock = 0;       // key block that holds the key
    uint64_t keyPos = 0;         // position of the key
    uint64_t recordOffset = 0;   // record offset (its low 32 bits are the hit's page)
};

static_assert(sizeof(PDIC_HIT) == 44 && sizeof(USER_HIT) == 16 && sizeof(STAR_HIT) == 16 &&
              sizeof(MDICT_HIT) == 24, "side records keep the sizes the formats deliver");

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

    // Append n side records (and poolSize bytes of pool); the poolOffset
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
