// PDicBuilder.h -- writes small PDIC dictionaries for tests: both
// encodings, version 4 and later header layouts, 2- and 4-byte lengths,
// logical blocks of several physical blocks, extended records, 32-bit index
// block numbers, and a BOCU-1 encoder to write their text with.
// Records must be given in the dictionary's sort order; the builder only
// packs them. Layout constants come from the same byte positions the reader
// documents in PDicHeader.cpp and CPDicData.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qxtest {

// BOCU-1 bytes of UTF-16 text (surrogate pairs taken as one code point).
std::vector<uint8_t> EncodeBocu1(std::u16string_view text);

struct PDIC_BUILD_RECORD
{
    std::u16string head;
    std::u16string trans;
    std::u16string example;           // extended records only
    std::u16string pron;              // extended records only
    int nLevel = 0;
    bool bExtended = false;
    size_t nBinaryField = 0;          // extended: a skipped binary field of this many bytes first
    bool bEndMark = false;            // extended: a field of type 0x80 ends the fields
};

// A simple record.
inline PDIC_BUILD_RECORD Rec(std::u16string head, std::u16string trans)
{
    PDIC_BUILD_RECORD r;
    r.head = std::move(head);
    r.trans = std::move(trans);
    return r;
}

struct PDIC_BUILD_OPTIONS
{
    int nMajor = 6;
    int nMinor = 0;
    bool bBocu = true;                // else Shift_JIS text (code page 932)
    uint16_t nBlockSize = 256;
    uint16_t nHeaderSize = 256;
    bool bBlock32 = false;            // 32-bit block numbers in the index
    bool bWideLengths = false;        // 4-byte record lengths
    size_t nRecordsPerBlock = 4;      // records in each logical block
    uint32_t nExtHeader = 0;          // extended header bytes before the data
    bool bSignatureAt24 = false;      // else at byte 13
};

// The file bytes; nIndexEntries (when given) receives the index entries made.
std::vector<uint8_t> BuildPDic(const std::vector<PDIC_BUILD_RECORD>& records, const PDIC_BUILD_OPTIONS& options,
                               uint32_t* pnIndexEntries = nullptr);

// Header byte positions of the fields that move between version 4 and later.
struct PDIC_FIELD_AT
{
    size_t os, extheader, blkbit, nindex2, nblock2;
};
PDIC_FIELD_AT PDicFieldsAt(int nMajor);

// Byte offset of data block n in a file built with these options.
uint64_t PDicBlockOffset(const std::vector<uint8_t>& file, uint32_t nBlock);

}  // namespace qxtest
