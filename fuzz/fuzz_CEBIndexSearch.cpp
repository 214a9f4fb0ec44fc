// fuzz_CEBIndexSearch.cpp -- arbitrary bytes as the pages of a book's index
// area, walked and scanned by every search of the reader: word (forward and
// exact), end-word, keyword, cross and single-area searches, then the same
// pages read as text (scan), as a menu, as the book's headword list and as
// a complex-search definition.
// Input: byte 0 the area (bits 0-3 pick the id from kIds, bit 4 an EB
// book, bit 5 loose matching, bit 6 inflection retries, bit 7 word mode),
// bytes 1-3 the area's style bytes, byte 4 the query length (bits 0-4) and
// the hit limit (bits 5-7), then the query, then the pages (at most 8),
// which start on page 2 of the book file the target writes into a private
// temporary folder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTempFile.h"
#include "reader/CEBReader.h"
#include "common/CItemList.h"

namespace {

constexpr size_t kPage = 2048;
constexpr size_t kMaxPages = 8;
constexpr uint8_t kIds[16] = {0x30, 0x40, 0x50, 0x60, 0x61, 0x70, 0x71, 0x72,
                              0x80, 0x81, 0x90, 0x91, 0x92, 0xA0, 0xA1, 0xB1};

const std::filesystem::path& Folder()
{
    return qxfuzz::TempFolder("qxfuzzidx");
}

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t n)
{
    v[at] = uint8_t(n >> 24);
    v[at + 1] = uint8_t(n >> 16);
    v[at + 2] = uint8_t(n >> 8);
    v[at + 3] = uint8_t(n);
}

void AddEntry(std::vector<uint8_t>& file, int k, uint8_t id, uint32_t first, uint32_t count,
              const uint8_t* style)
{
    size_t at = 16 + 16 * size_t(k);
    file[at] = id;
    Put32(file, at + 2, first);
    Put32(file, at + 6, count);
    std::memcpy(&file[at + 11], style, 3);
}

// Delivers the hits and checks that the list holds exactly them.
void Deliver(CEBReader& r, int nLastCond)
{
    CItemList list;
    int n = r.Index().DeliverHits(&list, 0, nLastCond);
    if (n < 0 || n != list.GetCount())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const uint8_t flags = data[0];
    const uint8_t id = kIds[flags & 15];
    const bool bEB = flags & 0x10;
    const uint8_t* style = data + 1;
    const size_t nQuery = std::min<size_t>(data[4] & 0x1F, size - 5);
    const int nMaxHits = 1 + ((data[4] >> 5) * 40);
    const std::string query(reinterpret_cast<const char*>(data + 5), nQuery);
    const uint8_t* pages = data + 5 + nQuery;
    const size_t nBytes = std::min(size - 5 - nQuery, kMaxPages * kPage);
    const uint32_t nPages = uint32_t(std::max<size_t>(1, (nBytes + kPage - 1) / kPage));

    // Page 1: the index table; pages 2..: the input, as the index area and
    // as the text, menu and complex-search areas.
    std::vector<uint8_t> file(kPage * (1 + nPages), 0);
    static const uint8_t kPlain[3] = {0xFF, 0xFF, 0xC0};
    AddEntry(file, 0, id, 2, nPages, style);
    AddEntry(file, 1, 0x00, 2, nPages, kPlain);
    AddEntry(file, 2, 0x01, 2, nPages, kPlain);
    AddEntry(file, 3, 0xFF, 2, 1, kPlain);
    file[1] = 4;
    std::memcpy(&file[kPage], pages, nBytes);

    std::filesystem::path path = Folder() / (bEB ? "START" : "HONMON");
    qxfuzz::WriteFile(path, file.data(), file.size());
    CEBReader r;
    if (r.OpenBook(path, 1, 0) != 1)
        std::abort();
    r.Index().SetLooseMatch(flags & 0x20);
    r.Index().SetInflect(flags & 0x40);
    r.Index().SetWordMode(flags & 0x80);
    r.Index().SetMaxHits(nMaxHits);

    const char* q = query.c_str();
    for (int bExact = 0; bExact < 2; ++bExact) {
        r.Index().ClearHits();
        r.Index().WordSearch(q, bExact, 0, 0);
        Deliver(r, 0);
    }
    r.Index().ClearHits();
    r.Index().EndwordSearch(q, 0, 0);
    Deliver(r, 0);
    int nCond = 0;
    r.Index().ClearHits();
    r.Index().KeywordSearch(q, &nCond, 0);
    r.Index().CrossSearch(q, &nCond, 1);
    Deliver(r, nCond);
    r.Index().ClearHits();
    const AREA_INFO area = *r.FindAreaById(id);
    r.Index().SearchArea(area, q, 0);
    r.Index().SearchArea(area, q, 1);
    Deliver(r, 1);
    r.Index().ClearHits();
    r.Index().ScanText(q, nullptr, nullptr, 0, 0);
    Deliver(r, 0);
    r.Index().ParseMenu(2, nQuery * 2);
    Deliver(r, 0);
    // The same pages as the book's headword list.
    r.Index().ClearHits();
    size_t nHeads = 0;
    const int nListed = r.Index().ForEachHeadword([&](std::u16string_view h, const ADDRPTR&, const ADDRPTR&) {
        if (h.empty())
            std::abort();
        ++nHeads;
        return 1;
    }, 4096);
    if (nListed < 0 || nHeads > size_t(nListed) || nListed > 4096)
        std::abort();
    int nRecords = r.Index().SelectComplexGroup(0);
    if (nRecords < 0 || nRecords != r.Areas().GetComplexCount())
        std::abort();
    return 0;
}
