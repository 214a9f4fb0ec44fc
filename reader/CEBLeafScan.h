// CEBLeafScan.h -- walking one index area of a book: from the area's first
// page down the intermediate pages to the first leaf that can hold the
// query, then along the leaves, comparing their keys and adding the hits
// that match to the hit store.
// Borrows a view of the open book (pages are read through its cursor) and the hit store;
// both outlive it. Its key buffers (the reversed end-word keys among them)
// belong to the object. One thread at a time, like its reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/SharedTypes.h"
#include "reader/CAreaList.h"
#include "reader/EBIndexKey.h"

class CBookView;
class CEBHitStore;

class CEBLeafScan
{
public:
    CEBLeafScan(CBookView* pBook, CEBHitStore* pHits);
    virtual ~CEBLeafScan();

    // The leaf family of an area id (1-4; ids of no family read as 4).
    static int Family(uint32_t id);
    // True for the end-word areas, whose keys are stored reversed.
    static bool IsEndword(uint32_t id);
    // The last page of the area (0 for an empty area).
    static uint32_t LastPage(const AREA_INFO& area);

    // The first leaf page of the area that can hold the folded query, or 0
    // when the walk leaves the area, meets a page of another kind or the
    // query key is empty.
    uint32_t FindLeaf(const AREA_INFO& area, const EB_KEY& folded);
    // Scans the leaves from nLeaf to the area's last page and adds every
    // matching entry with cond and mode. Returns the number of entries that
    // matched (AddHit calls that succeeded).
    int ScanLeaves(const AREA_INFO& area, uint32_t nLeaf, const EB_KEY& folded, int bExact,
                   int cond, int mode);

    // Every key of the area's leaf pages in their order, as stored (padding
    // dropped), with the entry's text and heading addresses: plain entries
    // and group members with keys of their own; a group whose members
    // carry no key (families 3 and 4) gives its group key once, with no
    // addresses (page 0). Pages that are not leaves are passed over; an end
    // marker or an entry of an unknown type ends the walk. fn returning 0
    // ends it too. Returns the keys given, at most nMax, or -1 when the
    // stop flag was set.
    using KEY_FN = std::function<int(const uint8_t* pKey, int nKey, const ADDRPTR& text, const ADDRPTR& head)>;
    int ForEachKey(const AREA_INFO& area, const KEY_FN& fn, size_t nMax);

    // Grouped entries compared by the normalised key only (profile SEION).
    void SetLooseMatch(int n) { m_bLoose = n ? 1 : 0; }
    int GetLooseMatch() const { return m_bLoose; }
    // Index pages read since the last ResetPagesRead (a page already loaded
    // in the cursor is not counted again).
    int GetPagesRead() const { return m_nPagesRead; }
    void ResetPagesRead() { m_nPagesRead = 0; }

private:
    void BuildKey1(const AREA_INFO& area, const EB_KEY& folded);
    int ScanPage(const uint8_t* pPage, int nFamily, int bExact, int cond, int mode,
                 int* pnMatched, bool* pbEnd);

    CBookView* m_pBook;      // borrowed: the open book
    CEBHitStore* m_pHits;      // borrowed: owned by the reader's index search
    int m_bLoose = 0;
    int m_nPagesRead = 0;
    EB_KEY m_key1;             // normalised by the area's style
    EB_KEY m_key2;             // lightly normalised (kana areas) or as folded
    EB_KEY m_key3;             // EB kana areas: not normalised
    bool m_bKey3 = false;
    EB_KEY m_work;
    ADDRPTR m_groupHead;       // family 3: heading of the current group
    EB_KEY m_groupKey;
};
