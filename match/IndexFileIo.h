// IndexFileIo.h -- how the matching layer's index files (the folded
// headword index, the suggestion index) reach the disk and come back: a
// whole image written under a temporary name of the writer's own and
// renamed into place, so a reader never sees half a file and two writers
// never share one; read back through a read-only mapping, or from bytes in
// memory copied to memory aligned as a mapping is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

// Writes bytes as path: 1, or 0 with nothing left behind.
int WriteIndexFile(const std::filesystem::path& path, const std::string& bytes);

// The regular file path mapped read-only, *pnSize its size; null when it
// cannot be opened or mapped or is shorter than nMinimum bytes. The mapping
// lives as long as the pointer returned.
std::shared_ptr<const char> MapIndexFile(const std::filesystem::path& path, size_t nMinimum, size_t* pnSize);

// A copy of bytes in memory aligned for any record type.
std::shared_ptr<const char> CopyIndexImage(const std::string& bytes);

// The files' integers, little-endian, and their padding to 4 bytes.
inline void PutIndex32(std::string& out, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        out += char((n >> (8 * i)) & 0xFF);
}

inline void PutIndex16(std::string& out, uint16_t n)
{
    out += char(n & 0xFF);
    out += char(n >> 8);
}

inline uint32_t GetIndex32(const char* p)
{
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return n;
}

inline uint16_t GetIndex16(const char* p)
{
    return uint16_t(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

inline size_t AlignIndex4(size_t n) { return (n + 3) & ~size_t(3); }

// Where the counts of an index image begin: after its 8-byte magic (at 0),
// its fixed head of nFixedHead bytes (the stamp's length, u32, at
// nStampField), the stamp itself and the padding to 4 bytes; 0 when the
// magic or the stamp is not the one asked for or fewer than nCounts bytes
// follow.
inline size_t IndexCountsAt(const char* p, size_t nSize, const char* szMagic, size_t nFixedHead, size_t nStampField,
                            const std::string& stamp, size_t nCounts)
{
    if (!p || nSize < nFixedHead || std::memcmp(p, szMagic, 8) != 0)
        return 0;
    const uint32_t nStamp = GetIndex32(p + nStampField);
    if (nStamp != stamp.size() || nSize - nFixedHead < nStamp || std::memcmp(p + nFixedHead, stamp.data(), nStamp) != 0)
        return 0;
    const size_t at = AlignIndex4(nFixedHead + nStamp);
    return nSize < at || nSize - at < nCounts ? 0 : at;
}
