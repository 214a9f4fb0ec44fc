// StemWord.h -- English base forms for the book search's inflection retry.
// A query that is a known irregular verb form becomes its infinitive; any
// other query has every run of ASCII letters reduced to its Porter stem.
// Both functions are re-entrant: they keep no state between calls.
#pragma once
#include <cstddef>

// Writes the base form of the NUL-terminated 8-bit text szInput to szOutput,
// NUL-terminated, and returns its length. At most nCapacity bytes are written
// (NUL included); a stem that no longer fits ends the text there. An empty
// input, a null pointer or a capacity of 0 gives an empty result (0).
size_t StemWord(const char* szInput, char* szOutput, size_t nCapacity);

// Porter-stems the lowercase ASCII letters pWord[0..nLength) in place and
// returns the stem's length (never more than nLength). Words of one or two
// letters are returned unchanged.
size_t PorterStem(char* pWord, size_t nLength);
