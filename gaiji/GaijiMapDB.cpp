// GaijiMapDB.cpp -- reading and writing "GaijiMap.db".
//
// Layout, every number little-endian:
//   0   4   magic "GM04"
//   4   4   number of maps M
//   8   ..  M map blocks, back to back:
//           0   32  map name, Shift_JIS, NUL-padded
//           32  2   nHan   number of half-width entries
//           34  2   nZen   number of full-width entries
//           36  2   nChi   number of third-kind entries
//           38  8   create_time: last-write time of the map file, in
//                   100-nanosecond units since 1601-01-01 UTC
//           46  ..  nHan + nZen + nChi entries of 24 bytes, in that order:
//                   0  2  code
//                   2  2  filler, 0
//                   4  16 four code points (u32), the list ends at the first 0
//                   20 4  alternate text, NUL-padded
// Bytes after the last block are ignored. A file whose magic differs, whose
// M or entry counts run past its end, is refused whole: nothing is loaded.
// Lists are sorted on reading, so that a look-up by binary search is sound
// whatever order a damaged or foreign writer left them in.
#include "gaiji/GaijiMapDB.h"

#include <cstring>

namespace {

constexpr char kMagic[4] = {'G', 'M', '0', '4'};
constexpr size_t kHeaderSize = 8;
constexpr size_t kBlockHeaderSize = 46;
constexpr size_t kEntrySize = 24;
constexpr size_t kCountOffset = 32;
constexpr size_t kTimeOffset = 38;
constexpr size_t kEntryPoints = 4;
constexpr size_t kEntryAlt = 20;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | (uint64_t(Get32(p + 4)) << 32); }

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void Put64(std::vector<uint8_t>& out, uint64_t v)
{
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}

}  // namespace

int ReadGaijiDB(const uint8_t* pData, size_t nSize, std::vector<std::unique_ptr<GAIJI_MAP>>& out,
                const GB2312_SINK& sink)
{
    if (!pData || nSize < kHeaderSize || std::memcmp(pData, kMagic, sizeof kMagic) != 0)
        return kGaijiDBDamaged;
    const uint32_t nMaps = Get32(pData + 4);
    if (nMaps > (nSize - kHeaderSize) / kBlockHeaderSize)
        return kGaijiDBDamaged;
    std::vector<std::unique_ptr<GAIJI_MAP>> maps;
    maps.reserve(nMaps);
    size_t pos = kHeaderSize;
    for (uint32_t m = 0; m < nMaps; ++m) {
        if (nSize - pos < kBlockHeaderSize)
            return kGaijiDBDamaged;
        const uint8_t* p = pData + pos;
        const size_t nCounts[3] = {Get16(p + kCountOffset), Get16(p + kCountOffset + 2),
                                   Get16(p + kCountOffset + 4)};
        const size_t nEntries = nCounts[0] + nCounts[1] + nCounts[2];
        pos += kBlockHeaderSize;
        if ((nSize - pos) / kEntrySize < nEntries)
            return kGaijiDBDamaged;
        auto map = std::make_unique<GAIJI_MAP>();
        std::memcpy(map->dir, p, kGaijiNameSize - 1);
        map->create_time = Get64(p + kTimeOffset);
        for (int k = 0; k < 3; ++k) {
            std::vector<GAIJI_ENTRY>& list = map->lists[k];
            list.resize(nCounts[k]);
            for (GAIJI_ENTRY& e : list) {
                const uint8_t* q = pData + pos;
                e.code = Get16(q);
                for (int i = 0; i < kGaijiMaxCodePoints; ++i)
                    e.codePoints[i] = Get32(q + kEntryPoints + 4 * size_t(i));
                std::memcpy(e.alternate, q + kEntryAlt, kGaijiAltSize);
                pos += kEntrySize;
            }
        }
        FinishGaijiMap(*map);
        maps.push_back(std::move(map));
    }
    for (const auto& map : maps)
        for (const GAIJI_ENTRY& e : map->lists[kGaijiThird])
            if (e.code >= 0xA1A1)
                UpdateGb2312(sink, e.code, e.codePoints[0]);
    for (auto& map : maps)
        out.push_back(std::move(map));
    return kGaijiDBLoaded;
}

std::vector<uint8_t> WriteGaijiDB(const std::vector<std::unique_ptr<GAIJI_MAP>>& maps)
{
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    uint32_t nValid = 0;
    for (const auto& map : maps)
        nValid += map->valid ? 1 : 0;
    Put32(out, nValid);
    for (const auto& map : maps) {
        if (!map->valid)
            continue;
        out.insert(out.end(), map->dir, map->dir + kGaijiNameSize);
        for (const auto& list : map->lists)
            Put16(out, uint16_t(list.size()));
        Put64(out, map->create_time);
        for (const auto& list : map->lists) {
            for (const GAIJI_ENTRY& e : list) {
                Put16(out, e.code);
                Put16(out, 0);
                for (uint32_t cp : e.codePoints)
                    Put32(out, cp);
                out.insert(out.end(), e.alternate, e.alternate + kGaijiAltSize);
            }
        }
    }
    return out;
}
