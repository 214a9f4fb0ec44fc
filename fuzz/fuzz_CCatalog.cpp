// fuzz_CCatalog.cpp -- catalog files from arbitrary bytes. The first byte
// chooses the file: CATALOG (with a LANGUAGE file made from the same
// bytes), CATALOGS, or an S-EBXA index file; the rest is its content,
// written to a private temporary folder. Every record must come back with
// NUL-terminated strings, whatever the file says.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "FuzzTempFile.h"
#include "reader/CCatalog.h"

namespace {

const std::filesystem::path& Folder()
{
    return qxfuzz::TempFolder("qxfuzzcat");
}

void Touch(const SUBBOOK_INFO& s)
{
    volatile size_t n = std::strlen(s.title) + std::strlen(s.rawTitle) + std::strlen(s.dirName) +
                        std::strlen(s.extName1) + std::strlen(s.extName2) + std::strlen(s.extName3);
    for (const auto& name : s.fontNames)
        n = n + std::strlen(name);
    (void)n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int nMode = data[0] % 3;
    ++data;
    --size;
    const std::filesystem::path& dir = Folder();
    std::error_code ec;
    for (const char* szName : {"CATALOG", "CATALOGS", "LANGUAGE", "BOOK.IDX"})
        std::filesystem::remove(dir / szName, ec);

    CCatalog cat;
    int nCount = 0;
    switch (nMode) {
    case 0:
        qxfuzz::WriteFile(dir / "CATALOG", data, size);
        qxfuzz::WriteFile(dir / "LANGUAGE", data, size);
        nCount = cat.ReadCatalog(dir, 0);
        break;
    case 1:
        qxfuzz::WriteFile(dir / "CATALOGS", data, size);
        nCount = cat.ReadCatalog(dir, 1);
        break;
    default:
        qxfuzz::WriteFile(dir / "BOOK.IDX", data, size);
        nCount = cat.ReadSsedInfo(dir / "BOOK.IDX");
        break;
    }
    if (nCount < 0 || nCount > CCatalog::kMaxSubbooks)
        std::abort();
    for (int i = 0; i <= nCount; ++i) {
        if (const SUBBOOK_INFO* s = cat.GetSubbook(i))
            Touch(*s);
        else if (i < nCount)
            std::abort();
    }
    return 0;
}
