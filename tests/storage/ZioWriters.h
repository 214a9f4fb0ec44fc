// ZioWriters.h -- writers of the compressed book files that the engine only
// reads (EPWING Huffman text, EBXA-C START, S-EBXA index and data files) and
// a plain EBZip writer, so that the block reader can be tested on files with
// many pages, slices, units and blocks. Each writer follows the format's own
// rules independently of the reader (the Huffman tree is built with the
// format's quadratic rule, not the reader's faster one).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace qxtest {

using Page = std::vector<uint8_t>;  // 2048 bytes

// Book-like text: JIS pairs, control codes, runs of zeros; deterministic.
std::vector<uint8_t> BookLikeBytes(size_t nSize, uint32_t nSeed);
// Splits bytes into 2048-byte pages, the last padded with zeros.
std::vector<Page> SplitPages(const std::vector<uint8_t>& bytes);

// EBZip file of content at level; slices listed in storeRaw are stored
// unchanged even when they would compress.
std::vector<uint8_t> WriteEbzip(const std::vector<uint8_t>& content, int level,
                                const std::set<size_t>& storeRaw = {});

struct EpwingText
{
    int version = 6;                            // 4, 5 or 6
    std::vector<Page> pages;
    std::set<uint32_t> plainPages;              // version 6: mode byte 1, bytes as they are
    std::set<uint32_t> missingGroups;           // index records (16 pages each) with base 0xFFFFFFFF
    std::vector<std::array<uint8_t, 4>> longValues;   // version 6 long leaves
    std::vector<std::array<uint8_t, 2>> wordValues;   // word leaves (v6: at most 1024)
};
// The whole compressed text file.
std::vector<uint8_t> WriteEpwing(const EpwingText& text);

struct EbxacStart
{
    std::vector<Page> textPages;                // the text area, pages 3 on
    Page menuPage;                              // page 2, an area stored plainly
    Page tailPage;                              // the page after the text area, plainly
};
// The whole START file. The text area starts at page 3.
std::vector<uint8_t> WriteEbxac(const EbxacStart& start);
inline constexpr uint32_t kEbxacTextFirst = 3;
// LZSS coding of one 4096-byte unit as the EBXA-C reader decodes it.
std::vector<uint8_t> EncodeEbxacUnit(const uint8_t* pUnit);

struct SebxaComponent
{
    std::string name;                           // data file name
    uint8_t indexId = 0;
    uint8_t listFlag = 0;
    uint32_t firstPage = 0;
    std::vector<Page> pages;                    // last page = first + size - 1
    std::array<uint8_t, 4> listing{};
    bool bWriteData = true;                     // false: data file left out
    uint8_t fillByte = 0;
};
// Writes the index file (named indexName) and the data files into folder;
// returns the index file's path.
std::filesystem::path WriteSebxa(const std::filesystem::path& folder, const std::string& indexName,
                                 const std::vector<SebxaComponent>& components);
// One compressed S-EBXA block of bytes (at most 32768).
std::vector<uint8_t> EncodeSebxaBlock(const std::vector<uint8_t>& bytes, uint8_t fillByte);

}  // namespace qxtest
