// fuzz_CZioCommon.h -- shared by the block reader fuzz targets: the input is
// written to a file in a private temporary folder under the name of the
// file kind (the folder is removed at exit), opened with CZio and read page by page. The number of pages
// and the checksum run are capped so that a forged size cannot make a run
// take minutes; the reader itself must never crash, hang or read outside
// its buffers.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzTempFile.h"
#include "storage/CZio.h"

namespace fuzzzio {

inline std::filesystem::path Write(const std::string& name, const uint8_t* data, size_t size)
{
    std::filesystem::path path = qxfuzz::TempFolder("qxfuzzzio") / name;
    qxfuzz::WriteFile(path, data, size);
    return path;
}

inline void ReadAll(const std::filesystem::path& path, int ver)
{
    CZio zio;
    if (zio.zOpen(path, ver) != 0)
        return;
    const int64_t nSize = zio.zGetSize();
    int64_t nPages = nSize / 2048 + 2;
    if (nPages > 1500)
        nPages = 1500;
    uint8_t page[2048];
    zio.zSeek(1);
    for (int64_t p = 1; p <= nPages; ++p) {
        if (zio.zRead(page) < 1)
            zio.zSeek(uint32_t(p + 1));
    }
    // Backwards, through the cache.
    for (int64_t p = nPages; p >= 1; p -= 3) {
        zio.zSeek(uint32_t(p));
        zio.zRead(page);
    }
    if (nSize <= 4 * 1024 * 1024)
        zio.zVerifyCRC();
}

}  // namespace fuzzzio
