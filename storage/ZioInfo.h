// ZioInfo.h -- the state record of one block reader (ZIO_Info) and the
// records it holds for the compressed forms: Huffman nodes of EPWING text
// and the components of an S-EBXA book.
// The record owns every buffer and open file in it; clearing it (assigning
// ZIO_Info{}) closes the files and frees the buffers.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kZioPageSize = 2048;
inline constexpr int kZioSlotCount = 16;

// File kinds (ZIO_Info::type).
enum : int8_t
{
    kZioPlain = 0,
    kZioEbzip = 1,
    kZioSebxa = 2,          // S-EBXA index file "SSEDINFO"
    kZioEpwing45 = 3,       // EPWING Huffman text, versions 4 and 5
    kZioEpwing6 = 4,        // EPWING Huffman text, version 6
    kZioEbxac = 5,          // EBXA-C compressed START file
};

struct ZioFileCloser
{
    void operator()(std::FILE* p) const { std::fclose(p); }
};
using ZioFile = std::unique_ptr<std::FILE, ZioFileCloser>;

// Node types of the EPWING decoding tree.
enum : uint8_t
{
    kHuffEnd = 0,       // end-of-text leaf
    kHuffByte = 1,
    kHuffWord = 2,
    kHuffLong = 3,
    kHuffBranch = 4,
};

struct ZIO_HuffNode
{
    int32_t left = -1;
    int32_t right = -1;
    uint64_t freq = 0;      // 64-bit: sums of many 16-bit counts do not wrap
    uint8_t value[4] = {};
    uint8_t nodeType = kHuffEnd;
};

// One S-EBXA data file and the pages it holds.
struct ZIO_Component
{
    std::string name;           // Shift_JIS, at most 31 bytes
    uint8_t indexId = 0;
    uint8_t listFlag = 0;       // 0xFF: not listed in page 1
    uint32_t firstPage = 0;
    uint32_t lastPage = 0;
    uint32_t pageCount = 0;     // last - first + 1; 0 when last < first
    uint8_t listing[4] = {};
    std::string path;           // data file found on disk; empty: missing
    ZioFile file;               // opened at the first read of the component
    bool bBroken = false;       // the data file failed its checks
    uint32_t blockCount = 0;
    std::vector<uint32_t> offsets;  // block offsets, blockCount entries
};

struct ZIO_Info
{
    int8_t type = kZioPlain;
    int64_t fileSize = 0;
    ZioFile file;                                   // S-EBXA: the index file
    uint32_t page = 0;                              // page of the next zRead
    int32_t sliceSize = 0;
    std::array<uint32_t, kZioSlotCount> slotPage{}; // 0 = empty
    std::array<uint32_t, kZioSlotCount> slotBase{}; // S-EBXA: component's first page
    std::array<std::vector<uint8_t>, kZioSlotCount> slotBuf;
    int32_t nCurSlot = 0;
    int32_t nSlots = kZioSlotCount;
    uint8_t zipMode = 0;
    uint8_t zipLevel = 0;
    uint8_t nIndexWidth = 0;
    int64_t orgSize = 0;
    int64_t nDataStart = 0;
    uint32_t crc = 0;
    std::vector<uint8_t> sliceIndex;                // loaded at the first miss
    uint8_t reserved[2] = {};
    // EPWING header words.
    uint32_t nIndexLoc = 0;
    uint32_t nIndexLen = 0;
    uint32_t nFreqLoc = 0;
    uint32_t nFreqLen = 0;
    uint32_t nFreqEnd = 0;
    std::vector<ZIO_HuffNode> nodes;                // capacity 2 * leaves + 1
    int32_t nNodeCap = 0;
    int32_t nNodeCount = 0;                         // root = nodes[nNodeCount - 1]
    // Bit input of EPWING pages.
    int32_t nBitPos = 0;
    int32_t bPrepared = 0;                          // lazy set-up of kinds 3-5 done
    std::vector<uint8_t> bitBuf;                    // 2048 bytes
    size_t nBitAt = 0;                              // next byte in bitBuf
    size_t nBitHave = 0;                            // bytes in bitBuf
    // EBXA-C areas (first page, page count) and location table.
    uint32_t nTextFirst = 0;
    uint32_t nTextCount = 0;
    uint32_t nTableFirst = 0;
    uint32_t nTableCount = 0;
    uint32_t nDataFirst = 0;
    uint32_t nDataCount = 0;
    std::vector<uint32_t> location;                 // implicit 0, then the values
    int32_t nLocationCount = 0;
    // S-EBXA.
    int16_t nComponents = 0;
    std::vector<ZIO_Component> components;
    std::vector<uint8_t> indexPage;                 // page 1, built at open
    std::vector<uint8_t> blockBuf;
    uint32_t nBlockCap = 0;
};
