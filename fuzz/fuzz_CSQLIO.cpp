// fuzz_CSQLIO.cpp -- user dictionaries from arbitrary bytes: the input is
// written as a database file and opened; when it opens, the header, the
// dump, every search, the walk over all entries, links and a few edits are
// run over it. Whatever the file holds must give results or failures,
// never a crash or a sanitizer report.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "FuzzTempFile.h"
#include "userdict/CSQLIO.h"

namespace {

const std::filesystem::path& DbPath()
{
    static const std::filesystem::path path = qxfuzz::TempFolder("qxfuzzsql") / "fuzz.EBD";
    return path;
}

void Exercise(CSQLIO& store)
{
    char dump[600];
    store.Dump(dump, sizeof(dump));
    for (int nMode : {0, 1, 4, 16, 32})
        store.Search(u"a", nMode, 50, nullptr);
    store.SearchById(u"row(1)");
    store.SearchById(u"A-001");
    std::atomic<uint16_t> stop{0};
    int bTruncated = 0;
    store.SearchText(u"e", 50, &bTruncated, &stop, nullptr, nullptr);
    const SQL_HIT* pHits = nullptr;
    int nCount = 0;
    char16_t head[256], meaning[2048], phonetic[256], keyword[256], kana[256], idkey[33], no[256];
    int nLevel = 0;
    if (store.GetHits(&pHits, &nCount) == 0)
        for (int i = 0; i < nCount && i < 8; ++i)
            store.ReadHit(pHits[i], head, 256, meaning, 2048, phonetic, 256, keyword, 256, kana, 256, idkey, 33,
                          no, 256, &nLevel);
    store.FindFirst();
    int id = 0;
    for (int i = 0; i < 64 && store.ReadNext(&id, head, 256, meaning, 2048, phonetic, 256, keyword, 256, kana,
                                             256, idkey, 33, no, 256, &nLevel) == 0; ++i) {
    }
    int nAttr = 0, nRel = 0, nSeq = 0;
    char16_t comment[64];
    if (store.ReadLink(1, &nAttr, &nRel, &nSeq, comment, 64) == 0)
        while (store.ReadLink(0, &nAttr, &nRel, &nSeq, comment, 64) == 0) {
        }
    int nNew = -1;
    store.Insert(u"fuzz word", u"meaning", u"", u"", u"かな", u"F-1", u"", 1, 1 | 4 | 16, &nNew);
    store.Update(1, u"changed", u"", u"", u"", u"", u"", u"", 2, 1);
    store.Delete(2);
    store.Search(u"fuzz", 1, 0, nullptr);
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
    CSQLIO store;
    if (store.Open(path.u16string().c_str()) == 0)
        Exercise(store);
    store.Close();
    return 0;
}
