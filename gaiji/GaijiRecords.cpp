// GaijiRecords.cpp -- helpers shared by the parsers of map files and of the
// cache file.
#include "gaiji/GaijiRecords.h"

#include <algorithm>

void UpdateGb2312(const GB2312_SINK& sink, uint16_t code, uint32_t nValue)
{
    // Signed, so that bytes below 0xA1 turn negative and are refused. 0xB0A1 gives row 15, cell 0.
    const int nRow = (code >> 8) - 0xA1;
    const int nCell = (code & 0xFF) - 0xA1;
    if (sink && nRow >= 0 && nRow < 94 && nCell >= 0 && nCell < 94)
        sink(nRow, nCell, nValue);
}

void FinishGaijiMap(GAIJI_MAP& map)
{
    // Stable, so entries with equal codes keep their file order, on which GetUnicode relies to
    // pick the later one.
    for (auto& list : map.lists)
        std::stable_sort(list.begin(), list.end(),
                         [](const GAIJI_ENTRY& a, const GAIJI_ENTRY& b) { return a.code < b.code; });
    map.nHan = uint16_t(map.lists[kGaijiHalf].size());
    map.nZen = uint16_t(map.lists[kGaijiFull].size());
    map.nChi = uint16_t(map.lists[kGaijiThird].size());
}
