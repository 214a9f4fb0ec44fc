// PDicHeader.cpp -- checks and reads the PDIC file header.
//
// Header layout (256 bytes, little-endian). Offsets for major version 5 and
// later; where version 4 differs its offset is in brackets.
//   13 or 24  signature "=============== Dictionary for PDIC ===============" (51 bytes)
//   140 u16 version      142 i16 lword       144 i16 ljapa
//   146 u16 block_size   148 i16 index_block 150 u16 header_size
//   160 u32 nword        164 u8 dicorder     165 u8 dictype   166 u8 attrlen
//   167 [171] u8 os
//   184 [182] u32 extended header size
//   182 [198] u8 index_blkbit
//   192 [190] u32 nindex2
//   196 [194] u32 nblock2
// Refused: a file shorter than 256 bytes, a major version below 4, a block
// size or header size outside 1-1024, no signature at either place.
#include "formats/PDicHeader.h"

#include <cstdio>
#include <cstring>

namespace {

// Decodes a fixed-size little-endian header into one structure and prints that structure as text.
// ParsePDicHeader reads the version first, because the major version selects which FIELD_POS table
// gives the places of the fields that moved; the caller's structure is written only after the
// checks pass. PDicHeaderInfo works from the parsed structure alone and turns codes into words
// through the small name functions.
constexpr char kSignature[] = "=============== Dictionary for PDIC ===============";
// sizeof counts the terminating NUL, which is not compared in the file.
constexpr size_t kSignatureLen = sizeof(kSignature) - 1;
constexpr size_t kSignatureAt[] = {13, 24};

// Byte offsets of the fields whose place depends on the major version. The two tables below are
// filled by position, so the order of the members matters.
struct FIELD_POS
{
    size_t os, extheader, blkbit, nindex2, nblock2;
};
constexpr FIELD_POS kPosV4 = {171, 182, 198, 190, 194};
constexpr FIELD_POS kPosLater = {167, 184, 182, 192, 196};

// Values are assembled from single bytes, so neither the alignment of p nor the byte order of the
// machine matters.
uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t LE32(const uint8_t* p)
{
    // Each byte is widened before its shift; as an int, a last byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

const char* OrderName(int n)
{
    switch (n) {
    case 0: return "code order ";
    case 1: return "ignore case ";
    case 2: return "lexicographic order ";
    case 3: return "descending order ";
    // For an unknown code the information line shows just the hexadecimal value.
    default: return "";
    }
}

const char* TypeName(int n)
{
    // Matches the whole byte, not single bits, so the combination 8 + 1 needs its own case.
    switch (n) {
    case 1: return "AR compressed";
    case 8: return "BOCU-1 compressed";
    case 9: return "AR compressed / BOCU-1 compressed";
    default: return "";
    }
}

const char* OsName(int n)
{
    switch (n) {
    case 0: return "DOS,Windows,OS/2";
    case 1: return "Mac";
    case 2: return "UNIX - SJIS";
    case 3: return "UNIX - EUC";
    case 4: return "UNIX - JIS";
    case 0x20: return "BOCU encoding";
    default: return "";
    }
}

const char* BitsName(int n)
{
    switch (n) {
    case 0: return "16bit";
    case 1: return "32bit";
    default: return "";
    }
}

}  // namespace

int ParsePDicHeader(const uint8_t* p, size_t nSize, PDIC_HEADER* pHeader)
{
    // This one size check covers the fixed offsets below: in both layouts the last byte read is at
    // most 199, and the later signature ends at byte 74.
    if (!p || nSize < kPDicHeaderSize || !pHeader)
        return 0;
    bool bSigned = false;
    for (size_t at : kSignatureAt)
        bSigned = bSigned || std::memcmp(p + at, kSignature, kSignatureLen) == 0;
    // Filled as a local so that *pHeader stays unchanged when the header is refused.
    PDIC_HEADER h;
    h.version = LE16(p + 140);
    // The cast restores the sign: bytes FF FF give -1, not 65535.
    h.lword = int16_t(LE16(p + 142));
    h.ljapa = int16_t(LE16(p + 144));
    h.block_size = LE16(p + 146);
    h.index_block = int16_t(LE16(p + 148));
    h.header_size = LE16(p + 150);
    h.nword = LE32(p + 160);
    h.dicorder = p[164];
    h.dictype = p[165];
    h.attrlen = p[166];
    // Needs h.version to be set already. Bytes 00 05 at 140 give 0x0500, so Major() is 5 and the
    // later layout applies. Majors below 4 also take that layout here but are refused below.
    const FIELD_POS& pos = h.Major() == 4 ? kPosV4 : kPosLater;
    h.os = p[pos.os];
    h.extheader = LE32(p + pos.extheader);
    h.index_blkbit = p[pos.blkbit];
    h.nindex2 = LE32(p + pos.nindex2);
    h.nblock2 = LE32(p + pos.nblock2);
    if (!bSigned || h.Major() < 4)
        return 0;
    if (h.block_size < 1 || h.block_size > 1024 || h.header_size < 1 || h.header_size > 1024)
        return 0;
    *pHeader = h;
    return 1;
}

std::string PDicHeaderInfo(const PDIC_HEADER& h, size_t nCap)
{
    char line[160];
    std::string s;
    // The argument's snprintf runs before the body, so line already holds the new text when add
    // looks at it. n is the full length wanted, possibly more than the buffer holds, hence the cap
    // at 159; a zero or negative n adds nothing.
    auto add = [&](int n) {
        // Added on the left, since nCap - 255 would wrap for a small nCap. With nCap 300 the first
        // three lines of a typical header fit (23, 39, then 50 bytes) and the rest are left out:
        // once a line is refused s stops growing, so only the tail is ever missing.
        if (n > 0 && s.size() + 255 < nCap)
            s.append(line, size_t(n) < sizeof(line) ? size_t(n) : sizeof(line) - 1);
    };
    add(std::snprintf(line, sizeof(line), "[Personal Dictionary]\r\n"));
    // The minor number is printed in decimal with two digits: version 0x050A shows as 5.10.
    add(std::snprintf(line, sizeof(line), "version = %d.%02d\r\n", h.Major(), h.Minor()));
    add(std::snprintf(line, sizeof(line), "lword = %d\r\n", h.lword));
    add(std::snprintf(line, sizeof(line), "ljapa = %d\r\n", h.ljapa));
    add(std::snprintf(line, sizeof(line), "block_size = %d\r\n", h.block_size));
    add(std::snprintf(line, sizeof(line), "index_block = %d\r\n", h.index_block));
    add(std::snprintf(line, sizeof(line), "header_size = %d\r\n", h.header_size));
    add(std::snprintf(line, sizeof(line), "nword   = %d\r\n", int(h.nword)));
    add(std::snprintf(line, sizeof(line), "dicorder= [%02x] %s\r\n", h.dicorder, OrderName(h.dicorder)));
    add(std::snprintf(line, sizeof(line), "dictype = [%02x] %s\r\n", h.dictype, TypeName(h.dictype)));
    add(std::snprintf(line, sizeof(line), "attrlen = %d\r\n", h.attrlen));
    add(std::snprintf(line, sizeof(line), "os      = [%02x] %s\r\n", h.os, OsName(h.os)));
    add(std::snprintf(line, sizeof(line), "index_blkbit = [%02x] %s\r\n", h.index_blkbit, BitsName(h.index_blkbit)));
    add(std::snprintf(line, sizeof(line), "nindex2 = %d\r\n", int(h.nindex2)));
    add(std::snprintf(line, sizeof(line), "nblock2 = %d\r\n", int(h.nblock2)));
    return s;
}
