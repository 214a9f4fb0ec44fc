// fuzz_OpenBook.cpp -- opening arbitrary bytes as a book file. The first
// byte chooses the file name (HONMON, START, HONMONG, a font file or an
// S-EBXA .IDX file) and the block-reader mode; the rest is the file,
// written to a private temporary folder. An open reader is then walked:
// its areas, area lookups, the cursor over each area's first pages,
// reopening and closing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "FuzzTempFile.h"
#include "reader/CEBReader.h"

namespace {

const std::filesystem::path& Folder()
{
    return qxfuzz::TempFolder("qxfuzzbook");
}

void Walk(CEBReader& r)
{
    const int nAreas = r.Areas().GetCount();
    if (nAreas < 0 || nAreas > CAreaList::kMaxAreas)
        std::abort();
    for (int i = 0; i < nAreas; ++i) {
        const AREA_INFO* a = r.Areas().GetArea(i);
        if (std::memchr(a->label, 0, sizeof(a->label)) == nullptr)
            std::abort();
        r.FindArea(a->firstPage, 0);
        r.FindArea(a->firstPage + a->pageCount, 2048);
        r.FindAreaById(a->id);
        // A few pages of each area, not all: counts come from the file.
        for (uint32_t p = 0; p < 2 && p < a->pageCount; ++p) {
            r.Cursor().SetPage(int64_t(a->firstPage) + p);
            r.Cursor().SetOffset(2040);
            r.Cursor().ReadLong();
            r.Cursor().ReadBcd(6);
            uint8_t buf[64];
            r.Cursor().ReadBytes(buf, sizeof(buf));
        }
    }
    const uint8_t kFirst[3] = {1, 2, 3};
    const uint8_t kSecond[3] = {4, 5, 6};
    r.SetIndexStyle(kFirst, kSecond);
    r.GetFont(0);
    r.GetFont(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* const kNames[] = {"HONMON", "START", "HONMONG", "GAI16H", "BOOK.IDX"};
    static const int kModes[] = {0, 1, 2, 4, 6};
    const int nName = data[0] % 5;
    const int nMode = kModes[(data[0] / 5) % 5];
    const uint32_t nIndexPage = 1 + (data[0] / 25) % 3;
    ++data;
    --size;
    const std::filesystem::path path = Folder() / kNames[nName];
    qxfuzz::WriteFile(path, data, size);
    CEBReader r;
    int nOk = nName == 3 ? r.OpenFontFile(path) : r.OpenBook(path, nIndexPage, nMode);
    if (nOk != 1 && nOk != 0)
        std::abort();
    if (nOk) {
        Walk(r);
        if (r.Reopen())
            Walk(r);
        r.Close();
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return 0;
}
