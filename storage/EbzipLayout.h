// EbzipLayout.h -- the byte layout of an EBZip file, shared by the block
// reader (CZio) and the compressor (CZComp) so both agree on every offset.
//
// Header (22 bytes, integers unsigned big-endian):
//   0   5  magic "EBZip"
//   5   1  high nibble: mode (1 when the content is below 0xFFFFFFFF bytes,
//          else 2); low nibble: zip level L (0-5)
//   6   2  reserved, written as 0, kept but not interpreted by the reader
//   8   6  uncompressed content size (48 bits)
//   14  4  Adler-32 of the uncompressed content (initial value 1)
//   18  4  last-write time of the source, seconds since 1970-01-01 UTC
//   22  (N + 1) * W  slice index, then the slice data
// Slices are S = 2048 << L bytes of content; N = ceil(size / S). Index entry
// i is the absolute file offset where slice i begins, entry i + 1 where it
// ends. A slice whose stored length is exactly S is stored unchanged; any
// other length is one zlib stream that inflates to S bytes. The last slice is
// padded with zeros to S bytes before it is compressed.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ebzip {

inline constexpr char kMagic[] = "EBZip";
inline constexpr size_t kMagicSize = 5;
inline constexpr size_t kModeLevelOffset = 5;
inline constexpr size_t kReservedOffset = 6;
inline constexpr size_t kReservedSize = 2;
inline constexpr size_t kOrgSizeOffset = 8;
inline constexpr size_t kOrgSizeBytes = 6;
inline constexpr size_t kCrcOffset = 14;
inline constexpr size_t kTimeOffset = 18;
inline constexpr size_t kHeaderSize = 22;

inline constexpr uint32_t kPageSize = 2048;
inline constexpr int kMaxLevel = 5;
inline constexpr uint8_t kModeSmall = 1;    // content below 0xFFFFFFFF bytes
inline constexpr uint8_t kModeLarge = 2;

// Bytes per slice-index entry for a content of nOrgSize bytes: 2 below
// 0x10000, 3 up to 0xFFFFFF, 4 below 2^32, 5 from 2^32 on.
constexpr int IndexWidth(uint64_t nOrgSize)
{
    if (nOrgSize < 0x10000ull)
        return 2;
    if (nOrgSize <= 0xFFFFFFull)
        return 3;
    if (nOrgSize < 0x100000000ull)
        return 4;
    return 5;
}

// High nibble of header byte 5.
constexpr uint8_t Mode(uint64_t nOrgSize)
{
    return nOrgSize < 0xFFFFFFFFull ? kModeSmall : kModeLarge;
}

// Header byte 5 for a content size and a level.
constexpr uint8_t ModeLevelByte(uint64_t nOrgSize, int nLevel)
{
    return uint8_t((Mode(nOrgSize) << 4) | (nLevel & 0x0F));
}

constexpr uint64_t SliceSize(int nLevel)
{
    return uint64_t(kPageSize) << nLevel;
}

constexpr uint64_t SliceCount(uint64_t nOrgSize, int nLevel)
{
    return (nOrgSize + SliceSize(nLevel) - 1) / SliceSize(nLevel);
}

// File offset just after the slice index (N + 1 entries).
constexpr uint64_t DataStart(uint64_t nOrgSize, int nLevel)
{
    return kHeaderSize + (SliceCount(nOrgSize, nLevel) + 1) * uint64_t(IndexWidth(nOrgSize));
}

// Big-endian unsigned integer of nBytes (at most 8) at p.
constexpr uint64_t GetBE(const uint8_t* p, int nBytes)
{
    uint64_t v = 0;
    for (int i = 0; i < nBytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Writes the low nBytes (at most 8) of v big-endian at p.
constexpr void PutBE(uint8_t* p, int nBytes, uint64_t v)
{
    for (int i = nBytes - 1; i >= 0; --i) {
        p[i] = uint8_t(v & 0xFF);
        v >>= 8;
    }
}

}  // namespace ebzip
