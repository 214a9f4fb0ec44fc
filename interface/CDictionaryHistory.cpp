// CDictionaryHistory.cpp -- the navigation history of CDictionary: the pages
// the host showed, kept in the group (16 usable records, a count and a
// position). The position is where the next record goes; records from the
// count on are forgotten. Without a group every read gives 0.
#include "interface/CDictionary.h"

#include "library/CEBGroup.h"

void CDictionary::initHistory()
{
    if (!pGroup)
        return;
    HISTORY_STORE& h = pGroup->History();
    h.nPos = 0;
    h.nCount = 0;
}

void CDictionary::addHistory(int dicNo, ADDRPTR addr, CPoint pt)
{
    if (!pGroup)
        return;
    HISTORY_STORE& h = pGroup->History();
    if (h.nPos > 0) {
        // The same page again (only the vertical scroll position counts).
        const HISTORY_REC& last = h.recs[h.nPos - 1];
        if (last.dicNo == dicNo && last.addr == addr && last.pt.y == pt.y)
            return;
    }
    if (h.nPos >= h.nCapacity) {
        for (int i = 1; i < h.nCapacity; ++i)
            h.recs[i - 1] = h.recs[i];
        --h.nPos;
    }
    HISTORY_REC& rec = h.recs[h.nPos];
    rec.dicNo = dicNo;
    rec.addr = addr;
    rec.pt = pt;
    ++h.nPos;
    h.nCount = h.nPos;
    for (int i = h.nPos; i <= h.nCapacity; ++i)
        h.recs[i] = HISTORY_REC();
}

int CDictionary::getHistory(int direction, int* dicNo, ADDRPTR* addr, CPoint* pt)
{
    if (!pGroup || direction == 0)
        return 0;
    HISTORY_STORE& h = pGroup->History();
    if (direction < 0) {
        if (h.nPos < 1)
            return 0;
        --h.nPos;
    } else {
        if (h.nPos >= h.nCount)
            return 0;
        ++h.nPos;
    }
    // Moving forward reads the record after the one the position passed;
    // at the count that is the zero record beyond the last one.
    const HISTORY_REC& rec = h.recs[h.nPos];
    if (dicNo)
        *dicNo = rec.dicNo;
    if (addr)
        *addr = rec.addr;
    if (pt)
        *pt = rec.pt;
    return rec.addr.page > 0 ? 1 : 0;
}

int CDictionary::getHistPos() { return pGroup ? pGroup->History().nPos : 0; }

int CDictionary::getHistCount() { return pGroup ? pGroup->History().nCount : 0; }

bool CDictionary::canGoBack() { return pGroup && pGroup->History().nPos > 0; }

bool CDictionary::canGoForward()
{
    return pGroup && pGroup->History().nPos < pGroup->History().nCount - 1;
}
