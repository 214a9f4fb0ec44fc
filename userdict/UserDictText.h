// UserDictText.h -- the UTF-16 text handling of the user dictionary store:
// cutting to a number of characters, reversing for end-word rows, copying
// into callers' buffers, escaping LIKE patterns and splitting keywords.
// Pure functions; none keeps state.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Longest stored word, headword of a hit and reversed form, in UTF-16 units.
inline constexpr size_t kMaxWordUnits = 255;

// The first nMax units of s, one fewer where the cut would split a
// surrogate pair.
std::u16string_view HeadUnits(std::u16string_view s, size_t nMax);
// s reversed character by character (a surrogate pair stays in order).
std::u16string ReverseChars(std::u16string_view s);
// The text of a NUL-terminated string, empty for null.
std::u16string_view TextOf(const char16_t* sz);
// The text of a fixed array of nCap units, up to its first 0 unit and at
// most nMax units.
std::u16string_view FieldText(const char16_t* p, size_t nCap, size_t nMax);
// Copies s into pOut (nCap units including the terminator): at most
// nCap - 1 units, never half a surrogate pair, always terminated when
// nCap > 0. Nothing happens when pOut is null or nCap < 1.
void CopyOut(char16_t* pOut, int nCap, std::u16string_view s);
// s with "\", "%" and "_" escaped by "\" for LIKE ... ESCAPE '\', so the
// value matches only itself.
std::u16string LikeEscape(std::u16string_view s);
// The non-empty parts of s between the keyword separators
// " /|-,.?;:!()<>{}[]+*".
std::vector<std::u16string_view> SplitKeywords(std::u16string_view s);
// 1 when s is "a" or "the" in any letter case (not stored as keywords).
int IsStopWord(std::u16string_view s);
