// entry_bench.cpp -- book entries as HTML: a generated EPWING book of 20,000
// entries (headings, indented bodies of kana and kanji, bold words, a link
// in every tenth entry) is walked entry by entry through the engine object,
// each entry decoded into tagged text and converted into HTML. Reports
// entries per second, MB/s of HTML (UTF-16 bytes) and heap allocations per
// entry, against the floor: reading the same pages through the block reader
// and copying them, measured in the same run. The book is written once as a
// plain text file and once in EBZip form.
// Usage: entry_bench [entries, default 20000] [runs, default 5]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "interface/CDictionary.h"
#include "storage/CZio.h"
#include "support/AllocCount.h"
#include "support/BookBuilder.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Kana and kanji of the bodies (JIS X 0208).
const uint16_t kBodyChars[] = {0x2422, 0x2424, 0x2426, 0x242B, 0x242D, 0x2473, 0x2542, 0x2544,
                               0x3021, 0x3441, 0x3B7A, 0x467C, 0x4B5C, 0x4C3E, 0x3F4D, 0x2121};

// The text area: nEntries entries, each a keyword code, a heading, an
// indented body of two lines; every tenth with a link to the first entry.
std::vector<uint8_t> TextArea(int nEntries, uint32_t nTextPage)
{
    qxtest::CTextBytes t;
    t.Esc(0x02);
    uint32_t seed = 1;
    for (int i = 0; i < nEntries; ++i) {
        char head[16];
        std::snprintf(head, sizeof head, "WORD%05d", i);
        t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(head).Esc(0x61).Esc(0x0A);
        t.Esc(0x09, {0x00, 0x02});
        for (int line = 0; line < 2; ++line) {
            const int n = 20 + int(seed % 30);
            for (int k = 0; k < n; ++k) {
                seed = seed * 1103515245u + 12345u;
                t.Jis(kBodyChars[(seed >> 16) % (sizeof kBodyChars / sizeof kBodyChars[0])]);
            }
            t.Esc(0x12).Ascii("bold").Esc(0x13).Esc(0x0A);
        }
        if (i % 10 == 9)
            t.Ascii("See ").Esc(0x42).Ascii("WORD00000").Esc(0x62).Address(nTextPage, 0).Esc(0x0A);
    }
    t.Esc(0x03);
    return t.Data();
}

struct Book
{
    fs::path root;
    uint32_t nTextPage = 0;
    uint32_t nTextPages = 0;
};

Book WriteBook(const fs::path& root, int nEntries, bool bEbz)
{
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("BENCH", "Bench");
    if (bEbz)
        sb.TextAsEbz();
    Book b;
    b.root = root;
    b.nTextPage = sb.Text().NextFreePage();
    const std::vector<uint8_t> text = TextArea(nEntries, b.nTextPage);
    b.nTextPages = uint32_t((text.size() + qxtest::kBookPageSize - 1) / qxtest::kBookPageSize);
    if (sb.Text().AddArea(0x00, text) != b.nTextPage || !book.Write(root)) {
        std::fprintf(stderr, "cannot write the book below %s\n", root.c_str());
        std::exit(1);
    }
    return b;
}

struct Walk
{
    double dSec = 0;
    long nEntries = 0;
    double dHtmlBytes = 0;
    unsigned long nAllocs = 0;
};

// Every entry from the start of the text, as HTML.
Walk WalkBook(CDictionary& e, const Book& b)
{
    Walk w;
    int len = 0;
    const unsigned long nAllocs0 = qxtest::AllocCount();
    const Clock::time_point t0 = Clock::now();
    for (char16_t* p = e.GetTextByAddr(0, b.nTextPage, 0, &len); p && len > 0;
         p = e.GetNextText(&len)) {
        ++w.nEntries;
        w.dHtmlBytes += 2.0 * len;
    }
    w.dSec = std::chrono::duration<double>(Clock::now() - t0).count();
    w.nAllocs = qxtest::AllocCount() - nAllocs0;
    return w;
}

// The floor: the pages of the text area read through the block reader and
// copied into one buffer.
double CopyPages(const fs::path& file, const Book& b, std::vector<uint8_t>& out)
{
    CZio zio;
    if (zio.zOpen(file, 0) != 0) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        std::exit(1);
    }
    out.resize(size_t(b.nTextPages) * qxtest::kBookPageSize);
    uint8_t page[qxtest::kBookPageSize];
    const Clock::time_point t0 = Clock::now();
    for (uint32_t i = 0; i < b.nTextPages; ++i) {
        zio.zSeek(b.nTextPage + i);
        if (zio.zRead(page) < 1) {
            std::fprintf(stderr, "page %u unreadable\n", b.nTextPage + i);
            std::exit(1);
        }
        std::memcpy(&out[size_t(i) * qxtest::kBookPageSize], page, sizeof page);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Run(const fs::path& dir, int nEntries, int nRuns, bool bEbz)
{
    const fs::path books = dir / (bEbz ? "ebz" : "plain");
    const Book b = WriteBook(books, nEntries, bEbz);
    const fs::path textFile = books / "BENCH" / "DATA" / (bEbz ? "HONMON.ebz" : "HONMON");

    CDictionary e;
    e.InitializeDictionary();
    e.SetDataPath((dir / (bEbz ? "data-ebz" : "data-plain")).u16string().c_str());
    e.SetDictionaryPath(books.u16string().c_str());
    if (e.SelectGroup(u"bench.grp", true) != 1) {
        std::fprintf(stderr, "the book below %s does not open\n", books.c_str());
        std::exit(1);
    }
    WalkBook(e, b);   // warm: the dictionary opens, the file is cached
    Walk best;
    double dFloor = 1e30;
    std::vector<uint8_t> copy;
    for (int r = 0; r < nRuns; ++r) {
        Walk w = WalkBook(e, b);
        if (r == 0 || w.dSec < best.dSec)
            best = w;
        dFloor = std::min(dFloor, CopyPages(textFile, b, copy));
    }
    e.FinalizeDictionary();

    const double dTextMB = double(b.nTextPages) * qxtest::kBookPageSize / 1e6;
    std::printf("%s text file: %u pages (%.1f MB), %ld entries walked\n", bEbz ? "EBZip" : "plain",
                b.nTextPages, dTextMB, best.nEntries);
    if (best.nEntries != nEntries + 1)
        std::printf("  warning: expected %d entries and the end of the text\n", nEntries);
    const double dEntriesPerSec = double(best.nEntries) / best.dSec;
    const double dHtmlMBs = best.dHtmlBytes / 1e6 / best.dSec;
    const double dFloorMBs = dTextMB / dFloor;
    std::printf("  entries:        %10.0f entries/s, %7.1f MB/s of HTML (%.1f MB), %.2f ms per run\n",
                dEntriesPerSec, dHtmlMBs, best.dHtmlBytes / 1e6, best.dSec * 1e3);
    std::printf("  text pages:     %10.1f MB/s decoded and converted\n", dTextMB / best.dSec);
    std::printf("  floor (copy):   %10.1f MB/s of pages, %.3f ms per run\n", dFloorMBs, dFloor * 1e3);
    std::printf("  ratio:          %10.1fx the floor's time\n", best.dSec / dFloor);
    std::printf("  allocations:    %10.2f per entry (%lu in the run)\n",
                double(best.nAllocs) / double(best.nEntries), best.nAllocs);
}

}  // namespace

int main(int argc, char** argv)
{
    const int nEntries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int nRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path dir = fs::temp_directory_path() / ("qx_entry_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::printf("book of %d entries, best of %d runs\n", nEntries, nRuns);
    Run(dir, nEntries, nRuns, false);
    Run(dir, nEntries, nRuns, true);
    fs::remove_all(dir);
    return 0;
}
