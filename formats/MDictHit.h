// MDictHit.h -- one hit of an MDict word search: what the hit list's MDict
// side record carries so that the entry can be read back later.
// Stored in the side list as six 32-bit words (little-endian halves):
//   word 0      instance number of the CMDict that found it
//   word 1      key block number
//   words 2-3   key position (64-bit): headword text in the key blocks
//   words 4-5   record offset (64-bit): entry text in the record blocks
#pragma once
#include <cstdint>

struct MDictHit
{
    uint32_t nInstance = 0;
    uint32_t nKeyBlock = 0;
    uint64_t nKeyPos = 0;
    uint64_t nRecord = 0;
};

inline void MDictHitToWords(const MDictHit& h, uint32_t w[6])
{
    w[0] = h.nInstance;
    w[1] = h.nKeyBlock;
    w[2] = uint32_t(h.nKeyPos);
    w[3] = uint32_t(h.nKeyPos >> 32);
    w[4] = uint32_t(h.nRecord);
    w[5] = uint32_t(h.nRecord >> 32);
}

inline MDictHit MDictHitFromWords(const uint32_t w[6])
{
    MDictHit h;
    h.nInstance = w[0];
    h.nKeyBlock = w[1];
    h.nKeyPos = uint64_t(w[2]) | (uint64_t(w[3]) << 32);
    h.nRecord = uint64_t(w[4]) | (uint64_t(w[5]) << 32);
    return h;
}
