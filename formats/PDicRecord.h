// PDicRecord.h -- one record of a PDIC data block as the block decoder
// yields it: where its texts lie in the block buffer.
#pragma once
#include <cstdint>
#include <string_view>

struct PDIC_RECORD
{
    uint32_t nPos = 0;            // record start in the block buffer
    std::string_view head;        // whole headword bytes (prefix restored); valid until the next record
    uint32_t nTransOffs = 0;      // translation in the block buffer
    uint32_t nTransLen = 0;
    uint32_t nExampleOffs = 0;    // example (extended records), length 0 when absent
    uint32_t nExampleLen = 0;
    uint32_t nPronOffs = 0;       // pronunciation (extended records), length 0 when absent
    uint32_t nPronLen = 0;
    int nLevel = 0;               // attribute bits 0-3
};
