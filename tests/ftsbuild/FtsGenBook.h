// FtsGenBook.h -- a generated book text for the full-text index tests and
// benchmark: many entries whose text is known run by run, so that searches
// can be checked against a plain scan of that text.
//
// Each entry: its start code, a heading of narrow letters, a line of kana
// (now and then cut by a gaiji code), now and then a line of kanji:
//   entries before nIndentFrom:  1F41 0160              (keyword start)
//   later entries:               1F09 0001 1F41 0160    (indent start)
//   then  1F04 letters 1F05 1F61 1F0A  1F09 0002 kana [A121 kana] 1F0A
//         [1F09 0002 kanji 1F0A]
// The area begins with 1F02 and ends with 1F0A, one sentinel character
// that no run holds (the last character of an area gets no n-gram) and 1F03.
// A run is what the index sees as one unbroken stretch: letters lowered
// ASCII, kana and kanji as UTF-16.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ftstest {

struct GEN_ENTRY
{
    size_t nStart = 0;                   // byte offset of the start code in the area
    std::vector<std::u16string> runs;
};

struct GEN_BOOK
{
    std::vector<uint8_t> text;           // the text area's bytes
    std::vector<GEN_ENTRY> entries;

    // The entry holding byte offset nPos of the area.
    size_t EntryAt(size_t nPos) const;
    // The entries whose runs hold the string.
    std::vector<size_t> EntriesWith(const std::u16string& s) const;
    // An entry's runs joined by blanks.
    std::u16string Joined(size_t n) const;
};

GEN_BOOK GenerateBook(size_t nEntries, size_t nIndentFrom, uint32_t nSeed);

}  // namespace ftstest
