// PDicKey.h -- a query as a PDIC dictionary compares it, and the comparison
// of headwords and index keys with it.
//
// A BOCU-1 dictionary compares in UTF-16 units: keys are decoded and the
// first n units compared, n being the query's length. A Shift_JIS
// dictionary compares code page 932 bytes over the query's byte length.
// Comparison "over n" is that of strncmp: a shorter text ends in a 0 that
// is less than any unit; units compare unsigned.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct PDIC_QUERY
{
    bool bBocu = false;
    std::u16string u;      // the query in UTF-16 (BOCU-1 dictionaries)
    std::string b;         // the query in code page 932 (Shift_JIS dictionaries)
    size_t n = 0;          // comparison length: units of u or bytes of b
};

// The query as a dictionary of this encoding compares it; the code page
// 932 form holds at most 1024 bytes.
PDIC_QUERY MakePDicQuery(std::u16string_view q, bool bBocu);

// The query as dictionaries of major version 6 and later store their keys:
// A-Z in lower case, '-' as a space, no apostrophes, katakana without
// voicing marks and in full size. At most 1024 units are taken.
std::u16string NormalisePDicQuery(std::u16string_view q);

// <0, 0, >0 as the stored key (BOCU-1 or Shift_JIS bytes, as the query's
// dictionary stores them) is below, equal to or above the query over n.
// For BOCU-1 keys, nDecodedLen (when given) receives the key's length in
// UTF-16 units, and bCutAtTab first cuts the key at its first tab.
int ComparePDicKey(const PDIC_QUERY& q, std::string_view key, bool bCutAtTab = false,
                   size_t* pnKeyLen = nullptr);
