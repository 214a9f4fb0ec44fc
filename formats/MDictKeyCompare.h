// MDictKeyCompare.h -- the two ways MDict keys are compared with a query.
// Ordering (block search, end of a run of hits): in the file's encoding,
// unit by unit over the shorter of the two, ASCII letters folded (to lower
// case for UTF-8 and UTF-16 files; to upper case for GBK and BIG5 files,
// whose keys are also read double-byte aware with space, '.' and '-'
// skipped). Matching: both texts as UTF-8, ASCII case ignored, space, '-'
// and '.' skipped in both. Stateless.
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

// Negative, 0 or positive as the key (nKey bytes in the file's encoding)
// sorts before, level with or after q (same encoding), over the shorter.
int MDictCompareKey(int nEncoding, const uint8_t* pKey, size_t nKey, const std::string& q);

// True when no key at or after this one in sort order can match q, so a
// scan for q may stop at this key: it sorts after q, or (exact mode) q is a
// prefix of it and the unit after that prefix sorts above '.', above every
// character the match skips.
bool MDictKeyPastQuery(int nEncoding, const uint8_t* pKey, size_t nKey, const std::string& q, bool bExact);

// False when no key of a block with these first and last keys (file
// encoding) can match q (file encoding, skipped characters removed), given
// that the last key sorts before q; true when one might (always for GBK and
// BIG5 files). Lets a search leave out the block before the one q falls in.
bool MDictBlockMayMatch(int nEncoding, const std::string& first, const std::string& last, const std::string& q);

// True when the UTF-8 key matches the UTF-8 query: exact mode, equal; prefix
// mode, the query is a prefix of the key. ASCII case ignored; space, '-'
// and '.' skipped in both.
bool MDictMatchKey(const char* pKey, size_t nKey, const char* pQuery, size_t nQuery, bool bExact);
