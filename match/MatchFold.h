// MatchFold.h -- the folding levels of headword matching and the folded form
// of a text. Two texts match at a set of levels when their folded forms are
// equal (or one is a prefix of the other, for a prefix search).
// Levels: full Unicode case folding (ß and ss alike, Greek final sigma,
// Cyrillic); width (full-width Latin and half-width katakana to their usual
// forms, through compatibility normalisation); kana (katakana to hiragana);
// accents (letters with combining marks to the bare letter; the voicing
// marks of kana are kept). Case, width and normalisation come from ICU.
// Re-entrant: no state between calls. Invalid UTF-8 or lone surrogates are
// replaced by U+FFFD, never read past.
#pragma once
#include <string>
#include <string_view>

enum : int
{
    kFoldNone = 0,
    kFoldCase = 1,
    kFoldWidth = 2,
    kFoldKana = 4,
    kFoldAccents = 8,
    kFoldAll = 15,
    // What the tool, the viewer and the DICT server use unless told: every
    // level but accents.
    kFoldDefault = kFoldCase | kFoldWidth | kFoldKana,
};

// The longest text folded; longer input is cut at a character boundary.
constexpr size_t kMaxFoldInput = 4096;

std::u16string FoldText(std::u16string_view text, int nLevels);
// The same for UTF-8 text; the result is UTF-8.
std::string FoldUtf8(std::string_view text, int nLevels);

// 1 when every text that differs from text in the case of ASCII letters
// alone has the folded form of text at nLevels: the levels fold case, and
// where they normalise (width), no character of text can join the one
// before it (a combining mark after a letter composes with one case and
// not the other where only one precomposed letter exists).
int FoldsAsciiCaseVariantsAlike(std::u16string_view text, int nLevels);

// Parses a comma-separated list of level names ("case,width,kana,accents";
// "none" or an empty list is no level). -1 for an unknown name.
int ParseFoldLevels(std::string_view list);
// The names of the levels set, comma-separated ("" for none).
std::string FoldLevelNames(int nLevels);
