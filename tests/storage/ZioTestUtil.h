// ZioTestUtil.h -- small helpers shared by the block reader tests: write
// bytes to a file in a temporary folder, open it, read pages.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/CZio.h"
#include "support/Fixtures.h"

namespace qxtest {

inline std::filesystem::path WriteTemp(const CTempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path path = dir.Path() / name;
    WriteFileBytes(path, bytes);
    return path;
}

inline int OpenZio(CZio& zio, const std::filesystem::path& path, int ver = 0)
{
    return zio.zOpen(path.u16string(), ver);
}

// Reads page (seek + read); returns zRead's result and the bytes.
inline int ReadZioPage(CZio& zio, uint32_t page, std::vector<uint8_t>& out)
{
    out.assign(2048, 0xA5);
    if (zio.zSeek(page) != 0)
        return -1;
    return zio.zRead(out.data());
}

inline std::vector<uint8_t> PageOf(const std::vector<uint8_t>& bytes, uint32_t page)
{
    std::vector<uint8_t> p(2048, 0);
    size_t at = size_t(page - 1) * 2048;
    for (size_t i = 0; i < 2048 && at + i < bytes.size(); ++i)
        p[i] = bytes[at + i];
    return p;
}

}  // namespace qxtest
