// index_bench.cpp -- lookups in a generated EPWING book of 100,000 entries
// with a kana index (0x90), a kanji index (0x91) and an alphabet index
// (0x92), each several levels deep: forward and exact lookups per second,
// warm and on a freshly opened reader, index pages read per lookup against
// the depth of the trees, and as the floor the time to read as many pages
// through CZio in the same run. Prints the figures and the ratio of a
// lookup to the floor (target: at most 2).
// Usage: index_bench [lookups per kind, default 3000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "reader/CEBReader.h"
#include "common/CItemList.h"
#include "storage/CZio.h"
#include "support/BookBuilder.h"
#include "support/IndexBuilder.h"
#include "text/jclib.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEntries = 100000;
constexpr int kEntriesPerNode = 16;   // several levels above the leaves

// Hiragana that no kana-style rule changes, as JIS codes.
constexpr uint16_t kKana[] = {0x2422, 0x2424, 0x2426, 0x2428, 0x242A, 0x242B, 0x242D, 0x242F, 0x2431,
                              0x2433, 0x2435, 0x2437, 0x2439, 0x243B, 0x243D, 0x243F, 0x2441, 0x2444,
                              0x2446, 0x2448, 0x244A, 0x244B, 0x244C, 0x244D, 0x244E, 0x244F, 0x2452,
                              0x2455, 0x2458, 0x245B, 0x245E, 0x245F, 0x2460, 0x2461, 0x2462, 0x2464,
                              0x2466, 0x2468, 0x2469, 0x246A, 0x246B, 0x246C, 0x246D, 0x246F, 0x2473};

struct WORD
{
    std::vector<uint8_t> jis;
    qxtest::BOOK_ADDR text;
};

std::vector<uint8_t> RandomKey(std::mt19937& rng, int nKind)
{
    std::vector<uint8_t> k;
    int n = nKind == 0 ? 3 + int(rng() % 6) : nKind == 1 ? 2 + int(rng() % 3) : 4 + int(rng() % 7);
    for (int i = 0; i < n; ++i) {
        uint16_t c;
        if (nKind == 0)
            c = kKana[rng() % (sizeof(kKana) / sizeof(kKana[0]))];
        else if (nKind == 1)
            c = uint16_t((0x30 + rng() % 0x20) << 8 | (0x21 + rng() % 0x5E));   // level-1 kanji rows
        else
            c = uint16_t(0x2341 + rng() % 26);                                   // Ａ-Ｚ
        k.push_back(uint8_t(c >> 8));
        k.push_back(uint8_t(c));
    }
    return k;
}

// A JIS key as a Shift_JIS query of its first nChars characters (all if 0).
std::string Query(const std::vector<uint8_t>& jis, size_t nChars)
{
    std::string q;
    for (size_t i = 0; i + 1 < jis.size() && (nChars == 0 || i / 2 < nChars); i += 2) {
        uint16_t s = jclib::JisToSjis(uint16_t(jis[i] << 8 | jis[i + 1]));
        q += char(s >> 8);
        q += char(s & 0xFF);
    }
    return q;
}

struct RESULT
{
    double dSeconds = 0;
    long nPages = 0;
    long nHits = 0;
    int nMaxPages = 0;
};

RESULT RunLookups(CEBReader& r, const std::vector<std::string>& queries, int bExact)
{
    RESULT res;
    CItemList list;
    auto t0 = Clock::now();
    for (const std::string& q : queries) {
        r.Index().ClearHits();
        r.Index().WordSearch(q.c_str(), bExact, 0, 0);
        int nPages = r.Index().GetPagesRead();
        res.nPages += nPages;
        res.nMaxPages = std::max(res.nMaxPages, nPages);
        res.nHits += r.Index().DeliverHits(&list, 0, 0);
    }
    res.dSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return res;
}

// The floor: nPages random page reads of the index areas through CZio.
double ReadPages(const std::filesystem::path& path, long nPages, uint32_t nFirst, uint32_t nCount)
{
    CZio zio;
    if (zio.zOpen(path, 0) != 0)
        return 0;
    std::mt19937 rng(7);
    uint8_t block[2048];
    unsigned nSum = 0;
    auto t0 = Clock::now();
    for (long i = 0; i < nPages; ++i) {
        zio.zSeek(nFirst + uint32_t(rng() % nCount));
        zio.zRead(block);
        nSum += block[0];
    }
    double d = std::chrono::duration<double>(Clock::now() - t0).count();
    zio.zClose();
    return nSum == 0xFFFFFFFF ? 0 : d;
}

}  // namespace

int main(int argc, char** argv)
{
    const int nLookups = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    std::mt19937 rng(12345);
    static const uint8_t kIds[3] = {0x90, 0x91, 0x92};
    static const char* kNames[3] = {"kana", "kanji", "alphabet"};
    std::vector<WORD> words[3];
    qxtest::CTextFileBuilder file;
    uint32_t nText = file.AddArea(0x00, std::vector<uint8_t>(2048 * 50, 0));
    std::vector<int> levels[3];
    uint32_t nIndexFirst = 0, nIndexPages = 0;
    for (int k = 0; k < 3; ++k) {
        qxtest::CIndexBuilder ix(kIds[k]);
        ix.EntriesPerNode(kEntriesPerNode);
        for (int i = 0; i < kEntries; ++i) {
            WORD w{RandomKey(rng, k), qxtest::BOOK_ADDR{nText + uint32_t(i % 50), uint16_t((i / 50) % 2000)}};
            ix.Add(w.jis, w.text, w.text);
            words[k].push_back(w);
        }
        static const std::array<uint8_t, 3> kKanaStyle = {0, 0, 0}, kWordStyle = {0x41, 0x55, 0x40};
        uint32_t nFirst = qxtest::AddIndexArea(file, ix, 0, k == 0 ? kKanaStyle : kWordStyle);
        if (k == 0)
            nIndexFirst = nFirst;
        nIndexPages = file.NextFreePage() - nIndexFirst;
        for (uint32_t n : ix.Levels())
            levels[k].push_back(int(n));
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "qxindexbenchXXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path dir(tmpl);
    std::filesystem::path path = dir / "HONMON";
    {
        std::vector<uint8_t> bytes = file.Build();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write the book\n");
            return 1;
        }
    }
    std::printf("book: %d entries in each of 3 indexes, %u pages of index, file %u pages\n", kEntries,
                nIndexPages, file.NextFreePage() - 1);
    for (int k = 0; k < 3; ++k) {
        std::printf("  %-8s index 0x%02X: %zu levels, pages per level (top first):", kNames[k], kIds[k],
                    levels[k].size());
        for (int n : levels[k])
            std::printf(" %d", n);
        std::printf("\n");
    }

    CEBReader reader;
    if (reader.OpenBook(path, 1, 0) != 1) {
        std::fprintf(stderr, "cannot open the book\n");
        return 1;
    }
    std::printf("\n%-9s %-8s %-6s %12s %10s %10s %8s %10s %10s %7s\n", "index", "search", "reader", "lookups/s",
                "pages/lkp", "max pages", "depth", "hits/lkp", "floor/s", "ratio");
    double dWorst = 0;
    bool bPagesOk = true;
    for (int k = 0; k < 3; ++k) {
        std::vector<std::string> exact, forward;
        for (int i = 0; i < nLookups; ++i) {
            const WORD& w = words[k][rng() % words[k].size()];
            exact.push_back(Query(w.jis, 0));
            forward.push_back(Query(w.jis, k == 1 ? 1 : 2));
        }
        for (int bExact = 1; bExact >= 0; --bExact) {
            const std::vector<std::string>& qs = bExact ? exact : forward;
            for (int bFresh = 0; bFresh < 2; ++bFresh) {
                RESULT res;
                if (bFresh) {
                    // A reader opened for each lookup; the open is not timed.
                    for (const std::string& q : qs) {
                        CEBReader fresh;
                        fresh.OpenBook(path, 1, 0);
                        RESULT one = RunLookups(fresh, {q}, bExact);
                        res.dSeconds += one.dSeconds;
                        res.nPages += one.nPages;
                        res.nHits += one.nHits;
                        res.nMaxPages = std::max(res.nMaxPages, one.nMaxPages);
                    }
                } else {
                    RunLookups(reader, qs, bExact);   // warm-up
                    res = RunLookups(reader, qs, bExact);
                }
                double dFloor = ReadPages(path, res.nPages, nIndexFirst, nIndexPages);
                double dRatio = dFloor > 0 ? res.dSeconds / dFloor : 0;
                const double dPerPage = double(res.nPages) / double(qs.size());
                // Pages a lookup may read: one path down (plus the tree
                // tried before it for alphabet queries) and the leaves.
                const int nDepth = int(levels[k].size()) + (k == 2 ? int(levels[1].size()) : 0);
                std::printf("%-9s %-8s %-6s %12.0f %10.2f %10d %8d %10.1f %10.0f %7.2f\n", kNames[k],
                            bExact ? "exact" : "forward", bFresh ? "opened" : "warm",
                            double(qs.size()) / res.dSeconds, dPerPage, res.nMaxPages, nDepth,
                            double(res.nHits) / double(qs.size()), double(res.nPages) / dFloor, dRatio);
                if (bExact && res.nMaxPages > nDepth + 1)
                    bPagesOk = false;
                if (bExact)
                    dWorst = std::max(dWorst, dRatio);
            }
        }
    }
    std::printf("\nexact lookups: at most depth + 1 pages: %s; worst time ratio to the floor %.2f (target 2)\n",
                bPagesOk ? "yes" : "NO", dWorst);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
