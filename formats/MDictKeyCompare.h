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
