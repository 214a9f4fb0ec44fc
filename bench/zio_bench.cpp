// zio_bench.cpp -- random page reads from an EBZip book file through CZio:
// pages per second and the cache hit rate, for uniform random pages and for
// entry-like reads (a random page and the 1-4 pages after it), at levels 0,
// 2 and 5, with the same reads from the plain file for comparison.
// Usage: zio_bench [megabytes, default 32]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "storage/CZio.h"
#include "storage/ZioWriters.h"

namespace {

// Times page reads over files that main generates. main writes the same content as a plain file
// and as one EBZip file per level, and Run opens each one and reads a list of pages drawn before
// the clock starts. The list comes from a fixed seed, so files with the same page count get the
// same reads, and an EBZip rate can be divided by the plain rate of the same pattern. A file that
// cannot be opened or a page that cannot be read ends the process with status 1.
struct Result
{
    double dPagesPerSec = 0;
    double dHitRate = 0;
};

// 1 when page's slice is already in one of the slots (the reader's hit rule).
bool InCache(const ZIO_Info& info, uint32_t page)
{
    if (info.type != kZioEbzip || info.sliceSize <= 0)
        return false;
    const uint64_t nSlice = uint64_t(info.sliceSize);
    // Pages count from 1 and hold 2048 bytes. With a slice size of 8192, pages 1 to 4 fall in
    // slice 0 and page 5 in slice 1 (4 * 2048 / 8192).
    const uint64_t s = (uint64_t(page) - 1) * 2048 / nSlice;
    for (uint32_t held : info.slotPage)
        if (held != 0 && (uint64_t(held) - 1) * 2048 / nSlice == s)
            return true;
    return false;
}

Result Run(const std::filesystem::path& path, uint32_t nPages, bool bEntries, size_t nReads)
{
    CZio zio;
    if (zio.zOpen(path, 0) != 0) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<uint32_t> pick(1, nPages);
    std::uniform_int_distribution<uint32_t> run(1, 5);
    std::vector<uint32_t> order;
    order.reserve(nReads);
    while (order.size() < nReads) {
        uint32_t p = pick(rng);
        uint32_t n = bEntries ? run(rng) : 1;
        // A run stops at the last page and at nReads, so the list holds exactly nReads valid
        // pages.
        for (uint32_t i = 0; i < n && p + i <= nPages && order.size() < nReads; ++i)
            order.push_back(p + i);
    }
    uint8_t page[2048];
    size_t nHits = 0;
    unsigned nCheck = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (uint32_t p : order) {
        // The slots are looked at before the read, because the read itself may load the slice and
        // would make a miss look like a hit.
        nHits += InCache(*zio.zGetInfo(), p);
        zio.zSeek(p);
        if (zio.zRead(page) < 1) {
            std::fprintf(stderr, "page %u unreadable\n", p);
            std::exit(1);
        }
        nCheck += page[7];
    }
    auto t1 = std::chrono::steady_clock::now();
    double dSec = std::chrono::duration<double>(t1 - t0).count();
    // Gives the summed page bytes a visible use, so the reads have a result that matters.
    if (nCheck == 1)
        std::printf(" ");
    return {double(order.size()) / dSec, double(nHits) / double(order.size())};
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t nMegabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 32;
    const std::vector<uint8_t> content = qxtest::BookLikeBytes(nMegabytes << 20, 77);
    const uint32_t nPages = uint32_t(content.size() / 2048);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qx_zio_bench";
    std::filesystem::create_directories(dir);
    const std::filesystem::path plain = dir / "HONMON";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Run opens it.
    std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    const size_t nReads = 200000;
    std::printf("book-like file: %zu MiB, %u pages; %zu reads per run\n", nMegabytes, nPages, nReads);
    std::printf("%-10s %-8s %14s %10s %12s\n", "file", "pattern", "pages/s", "hit rate", "vs plain");
    Result plainRandom = Run(plain, nPages, false, nReads);
    Result plainEntries = Run(plain, nPages, true, nReads);
    std::printf("%-10s %-8s %14.0f %10s %12s\n", "plain", "random", plainRandom.dPagesPerSec, "-", "1.00");
    std::printf("%-10s %-8s %14.0f %10s %12s\n", "plain", "entries", plainEntries.dPagesPerSec, "-", "1.00");
    for (int level : {0, 2, 5}) {
        const std::filesystem::path ebz = dir / ("HONMON" + std::to_string(level) + ".ebz");
        const std::vector<uint8_t> file = qxtest::WriteEbzip(content, level);
        std::ofstream(ebz, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        for (bool bEntries : {false, true}) {
            Result r = Run(ebz, nPages, bEntries, nReads);
            // Each pattern is compared with its own plain run: 50000 pages/s against 200000 prints
            // 0.250x.
            const Result& ref = bEntries ? plainEntries : plainRandom;
            std::printf("level %-4d %-8s %14.0f %9.1f%% %11.3fx\n", level, bEntries ? "entries" : "random",
                        r.dPagesPerSec, 100.0 * r.dHitRate, r.dPagesPerSec / ref.dPagesPerSec);
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
