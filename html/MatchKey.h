// MatchKey.h -- matching a query word against entry text for highlighting.
// Stateless; the folding table is constant.
#pragma once
#include <cstddef>

// 0 when the word (nWordLen units) matches at the start of the text, with
// *pnConsumed set to the number of text units it covers; -1 otherwise.
// The text is read up to its terminating 0. Ignorable characters (middle
// dots, ideographic space, hyphens, dashes, apostrophes) of the word are
// skipped, those of the text only after the first matched character;
// "&#NNN;" in the text stands for character NNN and any other "&...;" for
// "&"; Latin letters compare as their unaccented upper-case base letter.
int MatchKey(const char16_t* pText, const char16_t* pWord, int nWordLen, int* pnConsumed);
// The same over at most nTextLen units of text.
int MatchKeyN(const char16_t* pText, size_t nTextLen, const char16_t* pWord, int nWordLen, int* pnConsumed);
