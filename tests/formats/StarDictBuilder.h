// StarDictBuilder.h -- writes small StarDict dictionaries for tests, fuzz
// seeds and benchmarks: .ifo, .idx (or .idx.gz), .dict (or .dict.dz) and
// .syn, in the layout CStarDict reads.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qxtest {

struct StarDictEntry
{
    std::string szWord;
    std::string record;   // raw record bytes (typed fields)
};

struct StarDictOptions
{
    std::string szBookName = "test";
    std::string szSameTypeSequence;         // no line when empty
    uint32_t nOffsetBits = 32;              // 64 writes idxoffsetbits=64
    bool bDictzip = false;                  // .dict.dz instead of .dict
    bool bIdxGz = false;                    // .idx.gz instead of .idx
    // Synonyms: (synonym, headword it stands for).
    std::vector<std::pair<std::string, std::string>> synonyms;
};

// The order of StarDict word lists: ASCII letters without case, then bytes.
bool StarDictLess(const std::string& a, const std::string& b);

// Sorts the entries and writes folder/base.*; returns the .ifo path.
std::filesystem::path WriteStarDict(const std::filesystem::path& folder, const std::string& base,
                                    std::vector<StarDictEntry> entries, const StarDictOptions& opt = {});

// The .idx bytes of entries taken in the order given.
std::vector<uint8_t> MakeStarDictIdx(const std::vector<StarDictEntry>& entries, uint32_t nOffsetBits = 32);

}  // namespace qxtest
