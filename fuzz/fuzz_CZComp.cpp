// fuzz_CZComp.cpp -- round trip of the EBZip compressor over arbitrary bytes.
// Byte 0 chooses the level (0-5) and the thread count (1-3), byte 1 the
// keep-plain flags; the rest is written as a book text file "HONMON",
// compressed, checked, restored, and compared with the content that the
// block reader delivers from the source (the bytes themselves for a plain
// file). Any difference aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTempFile.h"
#include "storage/CZComp.h"
#include "storage/CZio.h"

namespace fs = std::filesystem;

namespace {

const fs::path& WorkDir()
{
    return qxfuzz::TempFolder("fuzz_CZComp-");
}

std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::vector<uint8_t> out;
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
            out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

// The content as the block reader delivers it, cut at its size.
std::vector<uint8_t> ReaderContent(const fs::path& p, int64_t* pnKind)
{
    std::vector<uint8_t> out;
    CZio zio;
    if (zio.zOpen(p, 0) != 0)
        return out;
    *pnKind = zio.zGetInfo()->type;
    const uint64_t nSize = uint64_t(zio.zGetSize());
    uint8_t page[2048];
    while (out.size() < nSize && zio.zRead(page) > 0)
        out.insert(out.end(), page, page + std::min<uint64_t>(sizeof(page), nSize - out.size()));
    return out;
}

void Check(bool bOk, const char* szWhat)
{
    if (!bOk) {
        std::fprintf(stderr, "round trip failed: %s\n", szWhat);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int nLevel = data[0] % 6;
    const int nThreads = 1 + (data[0] / 6) % 3;
    const int nOptimize = data[1] & 0x3F;
    const fs::path dir = WorkDir();
    std::error_code ec;
    fs::remove_all(dir / "out", ec);
    fs::create_directory(dir / "out", ec);
    const fs::path in = dir / "HONMON";
    if (!qxfuzz::WriteFile(in, data + 2, size - 2))
        return 0;

    int64_t nKind = -1;
    const std::vector<uint8_t> content = ReaderContent(in, &nKind);
    if (nKind == 0)
        Check(content == std::vector<uint8_t>(data + 2, data + size), "plain content");

    CZComp comp;
    comp.SetThreadCount(nThreads);
    const int nResult = comp.zCompress(in.u16string().c_str(), (dir / "out").u16string().c_str(),
                                       nLevel, 0, 1, 0, nOptimize);
    const ZCOMP_Info info = *comp.GetInfo();
    if (nResult != 0 || info.error != 0)
        return 0;
    const fs::path out(std::u16string(info.outPath));
    if (out.filename() == "HONMON") {
        Check(ReadAll(out) == std::vector<uint8_t>(data + 2, data + size), "copied file");
        return 0;
    }
    Check(comp.zCheckCRC(out.u16string().c_str()) == 0, "checksum of the written file");
    int64_t nOutKind = -1;
    Check(ReaderContent(out, &nOutKind) == content, "content read back");
    Check(comp.zUncompress(out.u16string().c_str(), nullptr, 0, 1, 0) == 0, "uncompression");
    Check(ReadAll(dir / "out" / "HONMON.org") == content, "restored file");
    return 0;
}
