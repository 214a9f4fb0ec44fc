// fuzz_CStarDict.cpp -- arbitrary bytes as a StarDict dictionary written to
// temporary files: the input is split into the .ifo, the .idx, the .dict,
// the .syn and an .idx.ebi offset file, each part preceded by its length
// (u16 little-endian; a missing length takes the rest). The dictionary is
// opened twice (from the given offset file or walking the index, then from
// the offset file the first open left), searched exactly, by prefix and in
// full text, and every hit's entry text is converted into pieces and
// written by the page builder, whole and cut to rooms of a few sizes (each
// cut must be a head of the whole).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTempFile.h"
#include "formats/CStarDict.h"
#include "html/CEntryHtml.h"

namespace {

// The next part of the input.
std::string_view Part(const uint8_t*& p, size_t& n)
{
    size_t nLen = n;
    if (n >= 2) {
        nLen = size_t(p[0] | (p[1] << 8));
        p += 2;
        n -= 2;
        if (nLen > n)
            nLen = n;
    } else {
        nLen = n;
    }
    std::string_view s(reinterpret_cast<const char*>(p), nLen);
    p += nLen;
    n -= nLen;
    return s;
}

void WritePage(CRecordPieces& pieces)
{
    CEntryHtml whole(1 << 22);
    whole.PutUtf8Cut(pieces.Pieces(), 0, size_t(1) << 22);
    for (size_t nBytes : {size_t(0), size_t(7), size_t(64), size_t(1000)}) {
        CEntryHtml page(1 << 22);
        page.PutUtf8Cut(pieces.Pieces(), 0, nBytes);
        if (whole.Text().compare(0, page.Text().size(), page.Text()) != 0)
            std::abort();
    }
}

void Exercise(CStarDict& dict)
{
    static char out[8192];
    STARDICT_ENTRY first;
    const std::string word = dict.GetEntry(0, &first) ? std::string(first.word) : std::string("a");
    const int kMethods[] = {kSearchExact, kSearchForward};
    for (int nMethod : kMethods) {
        int bLimit = 0;
        dict.Search(word, nMethod, 20, &bLimit);
        for (const STARDICT_HIT& hit : dict.GetHits()) {
            std::string_view head;
            const char* pData = nullptr;
            CRecordPieces pieces;
            if (dict.GetText(hit, &head, &pData)) {
                dict.ConvertRecord(pData, hit.nDataSize, pieces);
                WritePage(pieces);
            }
            pieces.Clear();
            dict.GetTextAt(hit.nDataOffset, hit.nDataSize, pieces);
            dict.GetWord(hit.nIdxOffset);
        }
    }
    int bLimit = 0;
    dict.FullTextSearch("e", 50, &bLimit, nullptr, nullptr, nullptr);
    dict.Search("", kSearchForward, 5, &bLimit);
    dict.DumpInfo(out, sizeof out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto folder = qxfuzz::TempFolder("fuzz_CStarDict");
    const char* kNames[] = {"d.ifo", "d.idx", "d.dict", "d.syn", "d.idx.ebi"};
    for (const char* szName : kNames) {
        std::error_code ec;
        std::filesystem::remove(folder / szName, ec);
    }
    const uint8_t* p = data;
    size_t n = size;
    for (const char* szName : kNames) {
        const std::string_view part = Part(p, n);
        if (!part.empty())
            qxfuzz::WriteFile(folder / szName, reinterpret_cast<const uint8_t*>(part.data()), part.size());
    }
    for (int nRound = 0; nRound < 2; ++nRound) {
        CStarDict dict;
        if (dict.Open(folder / "d.ifo"))
            Exercise(dict);
    }
    return 0;
}
