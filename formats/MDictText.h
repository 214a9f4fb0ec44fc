// MDictText.h -- turning an MDict record text into the text an entry shows:
// numbered styles, the Kingsoft phonetic font, and the
// removal of script hooks from HTML records. Stateless; thread-safe.
#pragma once
#include <cstddef>
#include <string>

class CMDictHeader;

// The UTF-8 text that the Kingsoft phonetic font shows for the character
// c (32-127): its table entry, or c itself when the entry is empty. Empty
// for codes outside 32-127.
std::string MDictKingsoft(int c);

// Appends the formatted form of the nText bytes at pText to *pOut: styles
// switched by `n` marks, phonetic font runs mapped to IPA (a record of the
// Text format is framed as preformatted by the page builder, see
// CMDictBook::IsTextFormat). pText must not point into *pOut.
// Never lets *pOut grow past nCapacity - 1 bytes (room for a terminator): a
// piece that does not fit is dropped whole, and so is everything after it.
// Returns the bytes appended.
size_t MDictFormatText(const CMDictHeader& header, const char* pText, size_t nText, size_t nCapacity, std::string* pOut);

// Removes, in every tag of the HTML text, the attributes that run script:
// event handlers (names starting "on") and values starting "javascript:"
// (ignoring case, blanks, control characters and numeric character
// references). All other markup is kept as it is.
std::string MDictStripScripts(const std::string& html);
