// PDicText.h -- PDIC records as tagged entry text (UTF-16): the conversion
// of PDIC's own markup and the layout of an entry, for the book reader to
// call. Borrows the CPDicReader it is given; keeps nothing between calls.
//
// Each function writing into pOut writes at most nCap - 1 units and a
// terminating 0 (nothing when nCap is 0) and returns the units written.
// A piece of text that does not fit is left out whole.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/PDicHit.h"

class CPDicReader;

struct PDIC_TEXT_OPTIONS
{
    bool bOneEntry = false;                  // only the entry asked for, not those after it
    bool bPhonetic = false;                  // write pronunciations
    size_t nSoftLimit = 0;                   // units an entry after the first must keep the text within; 0: none
    const char16_t* pPhonetic = nullptr;     // phonetic table (see CPDicReader.h) or null
    const std::atomic<bool>* pStop = nullptr;    // set by another thread: no further entries
};

// Appends text converted to tagged text: "&" and ">" as entities, a tab as
// a space, addresses beginning "http:", "https:" or "file:" enclosed in
// <URL> ... </URL>. Plain mode writes "<" as "&lt;"; markup mode turns
// PDIC's b, i, u, s, font, big and small tags into their tagged forms and
// any other "<" into "&lt;".
void AppendPDicText(std::u16string* pOut, std::u16string_view text, bool bMarkup);

// The entry of hit (read from the dictionary) and, unless bOneEntry, the
// entries after it in file order while they fit: an entry is added only
// when the text so far, its four texts and 50 units fit nCap (and, after
// the first, nSoftLimit).
size_t PDicEntryText(CPDicReader& reader, const PDIC_HIT& hit, char16_t* pOut, size_t nCap,
                     const PDIC_TEXT_OPTIONS& options);

// The one entry at (index entry nIndex, position nPos in its block), as a
// link or the host names it.
size_t PDicTextAt(CPDicReader& reader, uint32_t nIndex, uint32_t nPos, char16_t* pOut, size_t nCap,
                  const PDIC_TEXT_OPTIONS& options);

// The headword of a hit from its string pool (see CPDicReader::HitHeadword),
// never ending in half a surrogate pair.
size_t PDicHeadwordText(const CPDicReader& reader, const PDIC_HIT& hit, const uint8_t* pPool, size_t nPool,
                        char16_t* pOut, size_t nCap);
