// PDicHeader.h -- the 256-byte header of a PDIC dictionary file: its
// checks, the fields the reader uses, and the information text.
//
// Major version 4 files keep some fields at other offsets than later
// versions; ParsePDicHeader moves them so that PDIC_HEADER has one layout.
// The byte positions are named in PDicHeader.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kPDicHeaderSize = 256;

struct PDIC_HEADER
{
    uint16_t version = 0;        // high byte major, low byte minor
    int16_t lword = 0;           // shown only
    int16_t ljapa = 0;           // shown only
    uint16_t block_size = 0;     // bytes per block, 1-1024
    int16_t index_block = 0;     // blocks of the index area
    uint16_t header_size = 0;    // byte offset of the index area, 1-1024
    uint32_t nword = 0;          // shown only
    uint8_t dicorder = 0;        // shown only
    uint8_t dictype = 0;         // bit 3: BOCU-1 text; bit 0: AR compressed (not supported)
    uint8_t attrlen = 0;         // shown only
    uint8_t os = 0;              // shown only
    uint32_t extheader = 0;      // extended header size, added to the data area start
    uint8_t index_blkbit = 0;    // 1: 32-bit block numbers in the index
    uint32_t nindex2 = 0;        // index entries
    uint32_t nblock2 = 0;        // shown only

    int Major() const { return version >> 8; }
    int Minor() const { return version & 0xFF; }
    bool IsBocu1() const { return (dictype & 0x08) != 0; }
    bool HasBlock32() const { return index_blkbit == 1; }
};

// 1 and *pHeader filled when the first nSize bytes of a file hold an
// acceptable header (major version at least 4, block and header sizes
// 1-1024, the signature text at byte 13 or 24); 0 otherwise.
int ParsePDicHeader(const uint8_t* p, size_t nSize, PDIC_HEADER* pHeader);

// The information text, lines ending in CR LF; a line is added only while
// the text so far stays below nCap - 255 bytes.
std::string PDicHeaderInfo(const PDIC_HEADER& h, size_t nCap);
