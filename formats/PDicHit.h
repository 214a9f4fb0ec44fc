// PDicHit.h -- the side record of one PDIC hit (PDIC_HIT, eleven 32-bit words)
// and the converted texts of one record.
// A hit names its record by index entry, block and position; the string
// pool of the search that made it holds the headword as stored (BOCU-1 or
// Shift_JIS bytes, NUL-terminated) at nHeadOffs. The hit list keeps these
// records in the PDIC side list as they are, adding its pool size to
// nHeadOffs.
#pragma once
#include <cstdint>
#include <string>

// PDIC: the record's place in the file and the texts of its entry.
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
static_assert(sizeof(PDIC_HIT) == 44, "eleven 32-bit words");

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
