// RomajiToKana.h -- romaji (ASCII, any case) to hiragana in Shift_JIS, for
// retrying a failed book search with the kana a user meant.
// Pure function of its arguments; safe from any thread.
#pragma once

// Converts the NUL-terminated romaji into out, which holds cap bytes
// (terminator included) and is always terminated when cap >= 1. A doubled
// consonant gives a small tsu; NN and N' give the syllabic n, as does an N
// before a consonant other than Y or at the end. Returns 1 when the whole
// input converted, 0 when a byte >= 0x80, an unknown sequence or a lack of
// room stopped it (out then holds what converted before).
int RomajiToKana(const char* romaji, char* out, int cap);
