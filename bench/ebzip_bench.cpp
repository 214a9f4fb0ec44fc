// ebzip_bench.cpp -- speed of the EBZip compressor against gzip -6.
// Generates a book-like text file (dictionary entries of JIS X 0208 words
// drawn from a vocabulary with a Zipf-like frequency, with EPWING entry and
// tag codes), then measures on the same bytes:
//   gzip -6          zlib deflate at level 6 over the whole stream (gzip
//                    wrapper, in memory), and its inflation; the gzip
//                    program on the file too, when installed;
//   zCompress L2     one thread and N threads (outputs must be identical);
//   zUncompress;
//   random page reads through the block reader, with the cache hit rate.
// Usage: ebzip_bench [--mib N] [--threads N] [--runs N]; defaults 64, 4, 2.
// Each figure is the best of the runs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <zlib.h>

#include "storage/CZComp.h"
#include "storage/CZio.h"

namespace fs = std::filesystem;

namespace {

// Builds a synthetic book in memory, writes it to a temporary folder and times several compressors
// on those bytes. main first proves that the zlib reference round-trips, then compresses with one
// and with several threads, restores the one-thread result and reads random pages from it, so the
// later steps depend on files left by the earlier ones. The timing helper keeps the fastest run,
// while the buffers and files keep the result of the last one. The exit code depends on byte
// equality, not on speed.
constexpr int kLevel = 2;
constexpr size_t kPage = 2048;

// The generator has a fixed seed, so the same size gives the same book on each run with the same
// standard library, and figures can be compared.
std::vector<uint8_t> MakeBook(size_t nSize)
{
    std::mt19937 rng(20261222);
    // Cubing a uniform number skews the choice to small indexes: for 2500 items, u = 0.5 gives
    // 2499 * 0.125, index 312, so about half of the draws fall in the first eighth.
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    // Zipf-like choice of 0..n-1: small numbers are much more frequent.
    auto zipf = [&](size_t n) { const double u = uni(rng); return size_t(double(n - 1) * u * u * u); };
    // Characters: 2500 kanji-like codes and the 83 hiragana, each skewed.
    auto kanji = [&] { const size_t k = zipf(2500); return std::pair<uint8_t, uint8_t>(uint8_t(0x30 + k / 94), uint8_t(0x21 + k % 94)); };
    auto kana = [&] { return std::pair<uint8_t, uint8_t>(0x24, uint8_t(0x21 + zipf(83))); };
    // Vocabulary: words of 1-4 kanji with a kana ending, and particles.
    std::vector<std::vector<uint8_t>> words(6000);
    for (auto& w : words) {
        const int n = 1 + int(rng() % 4);
        for (int i = 0; i < n; ++i) {
            // The index is split into rows of 94 cells: 100 becomes row byte 0x31 and cell byte
            // 0x27.
            const auto c = kanji();
            w.push_back(c.first);
            w.push_back(c.second);
        }
        // Zero to two kana follow, so a word takes 2 to 12 bytes.
        for (int i = 0, m = int(rng() % 3); i < m; ++i) {
            const auto c = kana();
            w.push_back(c.first);
            w.push_back(c.second);
        }
    }
    std::vector<std::vector<uint8_t>> particles(40);
    for (auto& w : particles)
        for (int i = 0, n = 1 + int(rng() % 2); i < n; ++i) {
            const auto c = kana();
            w.push_back(c.first);
            w.push_back(c.second);
        }
    // About one word in three is a particle. The reference stays valid because neither list
    // changes after this point.
    auto word = [&]() -> const std::vector<uint8_t>& {
        return rng() % 3 == 0 ? particles[zipf(particles.size())] : words[zipf(words.size())];
    };
    static const uint8_t kEntry[] = {0x1F, 0x09, 0x00, 0x01, 0x1F, 0x41};
    static const uint8_t kHeadEnd[] = {0x1F, 0x61, 0x1F, 0x0A};
    static const uint8_t kSense[] = {0x1F, 0x04, 0x23, 0x31, 0x1F, 0x05};
    std::vector<uint8_t> out;
    // The slack covers the overshoot of the last entry, which is at most 1418 bytes, so the buffer
    // needn't be reallocated while it grows.
    out.reserve(nSize + 4096);
    uint32_t nEntry = 0;
    while (out.size() < nSize) {
        out.insert(out.end(), kEntry, kEntry + sizeof(kEntry));
        for (int i = 0, n = 1 + int(rng() % 2); i < n; ++i) {
            // Headwords are drawn evenly from the vocabulary, unlike the words of the senses,
            // which go through the skewed choice.
            const auto& w = words[rng() % words.size()];
            out.insert(out.end(), w.begin(), w.end());
        }
        out.insert(out.end(), kHeadEnd, kHeadEnd + sizeof(kHeadEnd));
        for (int s = 0, nSenses = 1 + int(rng() % 4); s < nSenses; ++s) {
            out.insert(out.end(), kSense, kSense + sizeof(kSense));
            for (int i = 0, n = 4 + int(rng() % 25); i < n; ++i) {
                const auto& w = word();
                out.insert(out.end(), w.begin(), w.end());
            }
            out.push_back(0x1F);
            out.push_back(0x0A);
        }
        // A link to another entry as a packed-decimal address.
        out.push_back(0x1F);
        out.push_back(0x42);
        // The target varies from entry to entry, so links don't compress like the fixed codes
        // around them. The first entry gives 256 + 7919 = 8175, written high byte first as 00 00
        // 1F EF.
        const uint32_t nTarget = 0x100 + (++nEntry * 7919u) % 30000u;
        for (int d = 3; d >= 0; --d)
            out.push_back(uint8_t(((nTarget >> (8 * d)) & 0xFF)));
        out.push_back(0x1F);
        out.push_back(0x62);
    }
    // Rounds up to whole pages. Whatever the last entry wrote beyond that size is cut off, and a
    // shortfall is filled with zeros.
    out.resize((nSize + kPage - 1) / kPage * kPage);
    return out;
}

// Calls fn nRuns times, so fn must be repeatable and overwrite its earlier result. The minimum is
// kept because other load on the machine can only make a run slower.
double Seconds(const std::function<void()>& fn, int nRuns)
{
    double best = 1e30;
    for (int i = 0; i < nRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

std::vector<uint8_t> GzipDeflate(const std::vector<uint8_t>& in, int nLevel)
{
    z_stream zs = {};
    // 15 selects the largest window, 32 KiB, and adding 16 asks zlib for a gzip header and trailer
    // instead of its own.
    deflateInit2(&zs, nLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // With deflateBound bytes of room, a single deflate call with Z_FINISH can complete the
    // stream, so no output loop is needed.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())));
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// nSize must be the original length, as the output buffer isn't enlarged. A stream that stops
// early yields a shorter vector, which the caller's comparison detects.
std::vector<uint8_t> GzipInflate(const std::vector<uint8_t>& in, size_t nSize)
{
    z_stream zs = {};
    inflateInit2(&zs, 15 + 16);
    std::vector<uint8_t> out(nSize);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    inflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return out;
}

std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first match wins, and a name in last place without a value is ignored. Text that isn't a
// number counts as 0 and is raised to 1.
int ArgValue(int argc, char** argv, const char* szName, int nDefault)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], szName) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return nDefault;
}

}  // namespace

int main(int argc, char** argv)
{
    const int nMiB = ArgValue(argc, argv, "--mib", 64);
    const int nThreads = ArgValue(argc, argv, "--threads", 4);
    const int nRuns = ArgValue(argc, argv, "--runs", 2);
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char templ[] = "/tmp/ebzip_bench-XXXXXX";
    if (!mkdtemp(templ)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir(templ);
    const fs::path src = dir / "HONMON";
    const std::vector<uint8_t> book = MakeBook(size_t(nMiB) << 20);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a compressor reads it.
    std::ofstream(src, std::ios::binary).write(reinterpret_cast<const char*>(book.data()), std::streamsize(book.size()));
    // Speeds use decimal megabytes: the default 64 MiB counts as 67.1 MB.
    const double mb = double(book.size()) / 1e6;
    std::printf("book-like file: %zu bytes (%d MiB), level %d, %d thread(s) for the parallel run\n\n",
                book.size(), nMiB, kLevel, nThreads);

    std::vector<uint8_t> gz;
    const double tGzip = Seconds([&] { gz = GzipDeflate(book, 6); }, nRuns);
    std::vector<uint8_t> gunz;
    const double tGunzip = Seconds([&] { gunz = GzipInflate(gz, book.size()); }, nRuns);
    if (gunz != book) {
        std::fprintf(stderr, "gzip reference did not round-trip\n");
        return 1;
    }

    // The gzip program on the same file, when it is installed.
    const std::string gzipCmd = "gzip -6 -c '" + src.string() + "' > /dev/null 2>&1";
    const bool bGzipTool = std::system("command -v gzip > /dev/null 2>&1") == 0;
    // This time also includes starting a shell and the program and reading the file, unlike the
    // in-memory zlib figure.
    const double tGzipTool = bGzipTool ? Seconds([&] { (void)!std::system(gzipCmd.c_str()); }, nRuns) : 0;

    // Every call uses a new compressor object. A failure ends the program, so no speed is printed
    // for a failed run.
    auto compress = [&](int n, const fs::path& outDir) {
        fs::create_directories(outDir);
        CZComp comp;
        comp.SetThreadCount(n);
        if (comp.zCompress(src.u16string().c_str(), outDir.u16string().c_str(), kLevel, 0, 1, 0, 0) != 0 ||
            comp.GetInfo()->error != 0) {
            std::fprintf(stderr, "zCompress failed: %d\n", comp.GetInfo()->error);
            std::exit(1);
        }
    };
    const double tOne = Seconds([&] { compress(1, dir / "one"); }, nRuns);
    // The parallel case gets one run more than the others, 3 by default.
    const double tMany = Seconds([&] { compress(nThreads, dir / "many"); }, nRuns + 1);
    const fs::path ebz = dir / "one" / "HONMON.ebz";
    const std::vector<uint8_t> ebzOne = ReadAll(ebz);
    // Splitting the work among threads must not change a byte of the output.
    const bool bSame = ebzOne == ReadAll(dir / "many" / "HONMON.ebz");

    fs::create_directories(dir / "restored");
    const double tUnzip = Seconds([&] {
        CZComp comp;
        if (comp.zUncompress(ebz.u16string().c_str(), (dir / "restored").u16string().c_str(), 0, 1, 0) != 0) {
            std::fprintf(stderr, "zUncompress failed: %d\n", comp.GetInfo()->error);
            std::exit(1);
        }
    }, nRuns);
    const bool bRestored = ReadAll(dir / "restored" / "HONMON.org") == book;

    // Random page reads: runs of 1-8 consecutive pages from random places,
    // as a reader following entries does.
    CZio zio;
    zio.zOpen(ebz, 0);
    const uint32_t nPages = uint32_t(book.size() / kPage);
    // A slice at level 2 is 2048 << 2 = 8192 bytes, or 4 pages.
    const uint32_t nPagesPerSlice = uint32_t((kPage << kLevel) / kPage);
    std::mt19937 rng(7);
    uint64_t nReads = 0;
    uint64_t nHits = 0;
    uint8_t page[kPage];
    // Timed once only, because the counters add up across calls and the generator would go on to
    // other pages. The time includes the cache inspection below.
    const double tRandom = Seconds([&] {
        for (int r = 0; r < 60000; ++r) {
            const uint32_t nStart = 1 + rng() % nPages;
            const uint32_t nRun = 1 + rng() % 8;
            // Pages count from 1, and a run that passes the last page is cut short.
            for (uint32_t p = nStart; p < nStart + nRun && p <= nPages; ++p) {
                // The slots must be inspected before the seek and read, which may load the slice
                // and make a miss look like a hit.
                const ZIO_Info* pInfo = zio.zGetInfo();
                const uint32_t nSlice = (p - 1) / nPagesPerSlice;
                bool bHit = false;
                // A slot value of 0 is skipped as empty. Otherwise the slot hits when its page
                // lies in the same slice: pages 5 to 8 all give slice 1.
                for (uint32_t s : pInfo->slotPage)
                    bHit = bHit || (s != 0 && (s - 1) / nPagesPerSlice == nSlice);
                zio.zSeek(p);
                zio.zRead(page);
                ++nReads;
                nHits += bHit;
            }
        }
    }, 1);

    const double gzipMBs = mb / tGzip;
    std::printf("gzip -6 (zlib, whole stream):   %8.1f MB/s  %10zu bytes  ratio %.3f\n", gzipMBs, gz.size(),
                double(gz.size()) / double(book.size()));
    if (bGzipTool)
        std::printf("gzip -6 (the gzip program):     %8.1f MB/s\n", mb / tGzipTool);
    std::printf("gunzip:                         %8.1f MB/s\n", mb / tGunzip);
    std::printf("zCompress L%d, 1 thread:         %8.1f MB/s  %10zu bytes  ratio %.3f  speed %.2fx gzip -6\n",
                kLevel, mb / tOne, ebzOne.size(), double(ebzOne.size()) / double(book.size()),
                (mb / tOne) / gzipMBs);
    std::printf("zCompress L%d, %d threads:        %8.1f MB/s  identical output: %s  speed %.2fx gzip -6\n",
                kLevel, nThreads, mb / tMany, bSame ? "yes" : "NO", (mb / tMany) / gzipMBs);
    std::printf("zUncompress:                    %8.1f MB/s  restored byte-identical: %s\n", mb / tUnzip,
                bRestored ? "yes" : "NO");
    std::printf("EBZip size / gzip size:         %8.3f\n", double(ebzOne.size()) / double(gz.size()));
    std::printf("random page reads:              %8.0f pages/s  cache hit rate %.1f%%\n",
                double(nReads) / tRandom, 100.0 * double(nHits) / double(nReads));
    std::error_code ec;
    // The error code form doesn't throw on a file system error, so a failed cleanup leaves the
    // exit code alone.
    fs::remove_all(dir, ec);
    return bSame && bRestored ? 0 : 1;
}
