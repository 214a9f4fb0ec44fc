// UserDictTsv.h -- the TSV form of user dictionary entries that the quillex
// tool imports and exports:
//   first line  headword<TAB>meaning<TAB>phonetic<TAB>keyword<TAB>kana<TAB>idkey<TAB>no<TAB>level
//   then        one entry per line, the eight fields in that order
// A file may hold the first two columns only (header headword<TAB>meaning,
// lines of two fields). Lines end in LF or CR LF (the last one may lack
// it). An empty level is 0. UTF-8 text. In a field "\\"
// stands for a backslash, "\t" for a tab, "\n" for LF and "\r" for CR; any
// other backslash, and a bare CR, is an error, so that every value has
// exactly one form.
// level is a decimal integer without leading zeros or sign "+". keyword is
// written empty when it equals the headword (the dictionary stores the
// headword in place of an empty keyword). Exporting what was imported gives
// the same bytes back for every file in this form: entries in file order,
// keywords empty or other than their headword, a dictionary whose index mask
// lacks bit 1 (with it the dictionary keeps no keyword column).
// Pure functions; the record is a plain value.
#pragma once
#include <string>
#include <string_view>

struct TSV_ENTRY
{
    std::string headword, meaning, phonetic, keyword, kana, idkey, no;   // UTF-8, unescaped
    int level = 0;
};

// The header line, without its LF; and that of a file of headwords and
// meanings only (lines of two fields).
extern const char kTsvHeader[];
extern const char kTsvShortHeader[];

// Longest values (UTF-16 units) that the dictionary gives back whole.
inline constexpr size_t kTsvMaxWord = 255;
inline constexpr size_t kTsvMaxMeaning = 64000;
inline constexpr size_t kTsvMaxIdKey = 32;

// One line (without its LF) into e: empty string on success, else what is
// wrong with it.
std::string ParseTsvLine(std::string_view line, TSV_ENTRY& e);
// e as one line, LF included.
std::string FormatTsvLine(const TSV_ENTRY& e);
// The escaped form of one value.
std::string EscapeTsv(std::string_view s);
