// FormatHits.h -- how a format part that is not a book hands its hits to the
// hit list: one side record per hit in the part's own slot (its type code),
// and a hit whose head and text page is that record's index in the slot.
// Only the part reads the record back (FORMAT_ROW's page, offset and text
// operations), so nothing above the reader sees its fields.
#pragma once
#include <cstdint>
#include <vector>

#include "common/CItemList.h"

// Appends records to slot nType of *pList with one hit each: the count
// appended, or 0 with the list as it was when it cannot grow.
template <class REC>
int AppendSideHits(CItemList* pList, int nType, const std::vector<REC>& records)
{
    const int nCount = int(records.size());
    if (!pList || nCount <= 0)
        return 0;
    const int nOld = pList->GetCount();
    const uint32_t nSide = uint32_t(pList->GetSideCount(nType));
    if (pList->SetCount(nOld + nCount) != nOld + nCount ||
        pList->AppendSide(nType, records.data(), nCount) != int(nSide) + nCount) {
        pList->SetCount(nOld);
        return 0;
    }
    HIT_ITEM* pItems = pList->GetHits() + nOld;
    for (int i = 0; i < nCount; ++i) {
        pItems[i] = HIT_ITEM();
        pItems[i].head.page = pItems[i].text.page = nSide + uint32_t(i);
        pItems[i].valid = 1;
    }
    return nCount;
}
