// fuzz_CFormatUserDict.cpp -- user dictionaries from arbitrary bytes behind
// the book reader: the input is written as a database file and opened as a
// dictionary of the group; when it opens, every search method, the hits in
// a hit list, the entry pieces of every hit as the page builder writes them, its title (each content type's
// conversion runs over whatever the rows hold), row texts and the dump are
// run. Results or failures, never a crash or a sanitizer report.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "FuzzTempFile.h"
#include "common/CItemList.h"
#include "html/CEntryHtml.h"
#include "reader/CFormatUserDict.h"

namespace {

const std::filesystem::path& DbPath()
{
    static const std::filesystem::path path = qxfuzz::TempFolder("qxfuzzud") / "fuzz.EBD";
    return path;
}

void Exercise(CFormatUserDict& dict)
{
    CItemList list;
    std::vector<char16_t> buf(8192);
    for (int nMethod : {0, 1, 2, 3, 4, 6}) {
        dict.WordSearch(u"a", nMethod, 20);
        dict.DeliverHits(&list);
    }
    std::atomic<int> stop{0};
    dict.FullTextSearch(u"e", nullptr, nullptr, 20, stop);
    dict.DeliverHits(&list);
    for (int i = 0; i < list.GetCount() && i < 16; ++i) {
        const uint32_t k = list.GetHits()[i].text.page;
        CEntryHtml page(buf.size());
        dict.GetHitEntries(list, k, page.Sink(), int(buf.size()), i % 2, 1);
        CEntryHtml small(80);
        dict.GetHitEntries(list, k, small.Sink(), 80, 0, 0);
        dict.GetTitle(list, k, buf.data(), 12);
    }
    for (int nRow : {1, 2, 3, -1})
    {
        CEntryHtml page(buf.size());
        dict.GetRowEntries(nRow, page.Sink(), int(buf.size()), 1);
    }
    int nRow = 0;
    dict.SearchById(u"row(1)", &nRow);
    dict.GetInformation(buf.data(), int(buf.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& path = DbPath();
    std::error_code ec;
    for (const char* szSuffix : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(std::filesystem::path(path.string() + szSuffix), ec);
    if (!qxfuzz::WriteFile(path, data, size))
        return 0;
    CFormatUserDict dict;
    if (dict.Open(path))
        Exercise(dict);
    dict.Close();
    return 0;
}
