// PDicHit.h -- the side record of one PDIC hit (PDIC_HIT, eleven 32-bit words,
// defined with the hit list in common/CItemList.h) and the converted texts of
// one record.
// A hit names its record by index entry, block and position; the string
// pool of the search that made it holds the headword as stored (BOCU-1 or
// Shift_JIS bytes, NUL-terminated) at nHeadOffs. The hit list appends these
// records as they are, adding its pool size to nHeadOffs.
#pragma once
#include <cstdint>
#include <string>

#include "common/CItemList.h"

// One record's texts in UTF-16.
struct PDIC_ENTRY
{
    std::u16string head;          // whole headword as stored (version 6: sort key, tab, display form)
    std::u16string trans;
    std::u16string example;
    std::u16string pron;
    int nLevel = 0;
};

// Most units each text of PDIC_ENTRY receives.
struct PDIC_LIMITS
{
    size_t nHead = 1024;
    size_t nTrans = 128000;
    size_t nExample = 128000;
    size_t nPron = 1000;
};
