// ZioTestUtil.h -- small helpers shared by the block reader tests: write
// bytes to a file in a temporary folder, open it, read and check pages.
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

// Each of pages fails to read: zRead gives 0 and the page comes back zeroed.
// szName names the case in a failure message.
inline void ExpectBadPages(CZio& zio, const std::vector<uint32_t>& pages, const char* szName)
{
    std::vector<uint8_t> page;
    for (uint32_t p : pages) {
        EXPECT_EQ(0, ReadZioPage(zio, p, page)) << szName << " page " << p;
        EXPECT_EQ(std::vector<uint8_t>(2048, 0), page) << szName << " page " << p;
    }
}

// Each of pages reads whole and holds the bytes want(p).
template <typename Want>
void ExpectGoodPages(CZio& zio, const std::vector<uint32_t>& pages, Want want, const char* szName)
{
    std::vector<uint8_t> page;
    for (uint32_t p : pages) {
        EXPECT_EQ(2048, ReadZioPage(zio, p, page)) << szName << " page " << p;
        EXPECT_EQ(want(p), page) << szName << " page " << p;
    }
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
