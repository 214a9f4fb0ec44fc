// SearchTestBook.h -- EPWING books with index areas for the search tests:
// a text area of small entries and one-page leaf indexes (word, kana,
// end-word and keyword areas) whose keys point at those entries.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SharedTypes.h"
#include "support/BookBuilder.h"

namespace qxtest {

// One index key: the key as the index stores it (full-width letters,
// hiragana) and the numbers of the entries it points at.
struct SEARCH_KEY
{
    std::u16string key;
    std::vector<int> entries;
};

// One field of a complex-search group: its title (ASCII) and the keys of
// the index its keyword is searched in (a leaf area of id nId).
struct COMPLEX_FIELD
{
    std::string title;
    std::vector<SEARCH_KEY> keys;
    uint8_t nId = 0x91;
};

// One subbook to build: entry headings (ASCII) and their text lines, the
// keys of each index area (areas without keys are left out) and text pages
// of filler, each page holding one entry whose heading is szFillerHead.
struct SEARCH_SUBBOOK
{
    std::string dir;
    std::vector<std::string> entries;
    std::vector<SEARCH_KEY> word;       // area 0x91
    std::vector<SEARCH_KEY> kana;       // area 0x90
    std::vector<SEARCH_KEY> endword;    // area 0x71, keys given forwards
    std::vector<SEARCH_KEY> keyword;    // area 0x81
    std::vector<COMPLEX_FIELD> complex; // one complex-search group (area 0xFF)
    int nFillerPages = 0;
    std::string fillerHead = "ZZ";
    std::vector<std::string> bodies;    // entry n's text line (ASCII); "HEAD TEXT" when missing
};

// Where the entries of a built subbook start.
struct SEARCH_BOOK_INFO
{
    std::vector<ADDRPTR> entries;       // entry n
    std::vector<ADDRPTR> keys;          // the heading start (1F41) of entry n
    std::vector<ADDRPTR> filler;        // filler page n
};

// Writes the subbooks as one EPWING book below root; the entry addresses
// of each subbook in order. Empty on a write error.
std::vector<SEARCH_BOOK_INFO> WriteSearchBook(const std::filesystem::path& root,
                                              const std::vector<SEARCH_SUBBOOK>& subbooks);

}  // namespace qxtest
