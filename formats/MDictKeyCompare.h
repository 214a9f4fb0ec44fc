// MDictKeyCompare.h -- MDict keys compared with a query in the file's
// encoding, unit by unit, ASCII letters folded (to lower case for UTF-8 and
// UTF-16 files; to upper case for GBK and BIG5 files, whose keys are also
// read double-byte aware with space, '.' and '-' skipped). Stateless.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Units from space up to '/' (exclusive): the band that holds the three
// skipped characters. A key holding none of them cannot lie in the band
// that follows any prefix.
inline constexpr unsigned kMDictBandLow = 0x20;
inline constexpr unsigned kMDictBandEnd = 0x2F;

// Total order of a key against q (both nKey / nQ bytes in the file's
// encoding), ASCII letters folded as for ordering: negative, 0 or positive
// as the key sorts before, equal to or after q, a text sorting before every
// longer text it begins. bStrip: space, '-' and '.' are skipped in both
// (GBK and BIG5 keys skip them always). *pnNext (may be null): the key's
// unit after q when q begins the key, -1 when the two are equal, -2 when q
// does not begin the key.
int MDictOrderKey(int nEncoding, const uint8_t* pKey, size_t nKey, const uint8_t* pQ, size_t nQ, bool bStrip,
                  long* pnNext);

// True when the key (file encoding) holds a unit of the band above.
bool MDictHasSkipRange(int nEncoding, const uint8_t* p, size_t n);

// False when no key of a block with these first and last keys (file
// encoding) can match q (file encoding, skipped characters removed), given
// that the last key sorts before q; true when one might (always for GBK and
// BIG5 files). The key finder no longer needs it (it finds the block of a
// run directly); kept for what it tells about a block.
bool MDictBlockMayMatch(int nEncoding, const std::string& first, const std::string& last, const std::string& q);
