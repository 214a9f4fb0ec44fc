// stardict_bench.cpp -- StarDict lookups in process through CStarDict on a
// real dictionary (GCIDE converted by dictd2dic, about 177,000 entries):
// exact and prefix searches per second, each against the reference measured
// in the same run, a std::lower_bound over the headwords held in memory as
// std::string; and the time and memory to open the dictionary (walking the
// index and writing the offset file, then from the offset file) against
// reading the index file once.
// Usage: stardict_bench [path of the .ifo]  (default: the build tree's
// bench-data/gcide/gcide.ifo made by the target stardict_bench_data; the
// 3-million-entry dictionary of bench/make_big_stardict.py for the figures
// of bench/stardict_vs_sdcv.sh)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "formats/CStarDict.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Resident set size in bytes (/proc/self/statm).
long ResidentBytes()
{
    long nPages = 0, nResident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        std::fclose(f);
    }
    return nResident * sysconf(_SC_PAGESIZE);
}

int FoldCompare(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        x += (x >= 'A' && x <= 'Z') ? 32 : 0;
        y += (y >= 'A' && y <= 'Z') ? 32 : 0;
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool PrefixMatch(const std::string& word, const std::string& prefix)
{
    return word.size() >= prefix.size() && FoldCompare(word.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path ifo = argc > 1 ? argv[1] : QX_BENCH_GCIDE_IFO;
    CStarDict probe;
    if (!probe.Init(ifo)) {
        std::fprintf(stderr, "cannot read %s (build the target stardict_bench_data first)\n", ifo.c_str());
        return 1;
    }
    const std::filesystem::path idxPath = probe.IdxPath();
    const std::filesystem::path ebiPath = probe.EbiPath();
    probe.Close();

    // Open, three ways. The index's pages are warmed first so every way
    // reads from the page cache.
    std::vector<char> warm(std::filesystem::file_size(idxPath));
    std::ifstream(idxPath, std::ios::binary).read(warm.data(), std::streamsize(warm.size()));
    warm.clear();
    warm.shrink_to_fit();

    const long nRss0 = ResidentBytes();
    auto t0 = Clock::now();
    std::vector<char> whole(std::filesystem::file_size(idxPath));
    {
        const int fd = ::open(idxPath.c_str(), O_RDONLY);
        size_t nDone = 0;
        while (nDone < whole.size()) {
            const ssize_t n = ::read(fd, whole.data() + nDone, whole.size() - nDone);
            if (n <= 0)
                break;
            nDone += size_t(n);
        }
        ::close(fd);
    }
    auto t1 = Clock::now();
    const double dReadOnce = Seconds(t0, t1);
    const long nRssRead = ResidentBytes() - nRss0;
    whole.clear();
    whole.shrink_to_fit();

    std::error_code ec;
    std::filesystem::remove(ebiPath, ec);
    CStarDict dict;
    const long nRss1 = ResidentBytes();
    t0 = Clock::now();
    if (!dict.Open(ifo)) {
        std::fprintf(stderr, "cannot open %s\n", ifo.c_str());
        return 1;
    }
    t1 = Clock::now();
    const double dOpenWalk = Seconds(t0, t1);
    const long nRssOpen = ResidentBytes() - nRss1;
    const bool bWrote = dict.Index().WroteOffsetFile();
    dict.Close();
    t0 = Clock::now();
    dict.Open(ifo);
    t1 = Clock::now();
    const double dOpenEbi = Seconds(t0, t1);
    const bool bFromEbi = dict.Index().FromOffsetFile();
    const uint32_t nCount = dict.EntryCount();
    std::printf("dictionary: %s, %u entries, index %zu bytes, data kind %d\n", dict.BookName().c_str(), nCount,
                size_t(std::filesystem::file_size(idxPath)), dict.DataKind());
    std::printf("%-38s %10s %14s\n", "open", "ms", "resident KiB");
    std::printf("%-38s %10.3f %14ld\n", "read the index file once (reference)", dReadOnce * 1e3, nRssRead / 1024);
    std::printf("%-38s %10.3f %14ld   (offset file written: %s)\n", "open, walking the index", dOpenWalk * 1e3,
                nRssOpen / 1024, bWrote ? "yes" : "no");
    std::printf("%-38s %10.3f %14s   (taken: %s)\n", "open, from the offset file", dOpenEbi * 1e3, "-",
                bFromEbi ? "yes" : "no");
    const size_t nPages = (nCount + CStarDictWordList::kPage - 1) / CStarDictWordList::kPage;
    std::printf("page table: %zu KiB (8 bytes a page of %u entries); offset file %zu bytes; the index is mapped\n",
                nPages * 8 / 1024, CStarDictWordList::kPage, size_t(std::filesystem::file_size(ebiPath, ec)));

    // Headwords in memory, the reference's data.
    std::vector<std::string> words(nCount);
    for (uint32_t i = 0; i < nCount; ++i) {
        STARDICT_ENTRY e;
        dict.GetEntry(i, &e);
        words[i] = std::string(e.word);
    }
    auto less = [](const std::string& a, const std::string& b) { return FoldCompare(a, b) < 0; };

    std::mt19937 rng(42);
    std::vector<std::string> queries;
    const size_t nQueries = 200000;
    for (size_t i = 0; i < nQueries; ++i)
        queries.push_back(words[rng() % nCount]);
    std::vector<std::string> prefixes;
    for (size_t i = 0; i < nQueries; ++i) {
        const std::string& w = words[rng() % nCount];
        prefixes.push_back(w.substr(0, std::min<size_t>(w.size(), 3)));
    }

    // Exact: through the reader (Search with its hit array) and the reference.
    size_t nFound = 0;
    t0 = Clock::now();
    for (const std::string& q : queries)
        nFound += size_t(dict.Search(q, kSearchExact, 50, nullptr));
    t1 = Clock::now();
    const double dExact = Seconds(t0, t1) / double(nQueries);
    size_t nRefFound = 0;
    t0 = Clock::now();
    for (const std::string& q : queries) {
        auto it = std::lower_bound(words.begin(), words.end(), q, less);
        while (it != words.end() && FoldCompare(*it, q) == 0 && nRefFound < SIZE_MAX) {
            ++nRefFound;
            ++it;
        }
    }
    t1 = Clock::now();
    const double dExactRef = Seconds(t0, t1) / double(nQueries);

    // Prefix (at most 50 hits, as the reader is asked for incremental search).
    size_t nPrefixHits = 0, nRefPrefixHits = 0;
    t0 = Clock::now();
    for (const std::string& q : prefixes)
        nPrefixHits += size_t(dict.Search(q, kSearchForward, 50, nullptr));
    t1 = Clock::now();
    const double dPrefix = Seconds(t0, t1) / double(nQueries);
    t0 = Clock::now();
    for (const std::string& q : prefixes) {
        auto it = std::lower_bound(words.begin(), words.end(), q, less);
        for (int k = 0; k < 50 && it != words.end() && PrefixMatch(*it, q); ++k, ++it)
            ++nRefPrefixHits;
    }
    t1 = Clock::now();
    const double dPrefixRef = Seconds(t0, t1) / double(nQueries);

    // Where a prefix search's time goes: finding the first entry alone.
    size_t nSum = 0;
    t0 = Clock::now();
    for (const std::string& q : prefixes)
        nSum += dict.Index().Words().LowerBound(q, false);
    t1 = Clock::now();
    const double dBound = Seconds(t0, t1) / double(nQueries);
    t0 = Clock::now();
    for (const std::string& q : prefixes)
        nSum += size_t(std::lower_bound(words.begin(), words.end(), q, less) - words.begin());
    t1 = Clock::now();
    const double dBoundRef = Seconds(t0, t1) / double(nQueries);
    std::printf("first entry of a prefix: %.3f us, std::lower_bound %.3f us (%zu)\n", dBound * 1e6, dBoundRef * 1e6,
                nSum % 10);
    std::printf("%-34s %12s %12s %10s %10s\n", "lookup", "per second", "us each", "hits", "vs ref");
    std::printf("%-34s %12.0f %12.3f %10zu %10.2f\n", "exact, CStarDict::Search", 1 / dExact, dExact * 1e6, nFound,
                dExact / dExactRef);
    std::printf("%-34s %12.0f %12.3f %10zu %10s\n", "exact, std::lower_bound (ref)", 1 / dExactRef, dExactRef * 1e6,
                nRefFound, "1.00");
    std::printf("%-34s %12.0f %12.3f %10zu %10.2f\n", "prefix <=50, CStarDict::Search", 1 / dPrefix, dPrefix * 1e6,
                nPrefixHits, dPrefix / dPrefixRef);
    std::printf("%-34s %12.0f %12.3f %10zu %10s\n", "prefix <=50, std::lower_bound (ref)", 1 / dPrefixRef,
                dPrefixRef * 1e6, nRefPrefixHits, "1.00");
    std::printf("target: under 2 us per exact lookup: %s\n", dExact * 1e6 < 2.0 ? "met" : "NOT met");
    std::printf("target: prefix search at most 1.3x the std::lower_bound walk: %.2f, %s\n", dPrefix / dPrefixRef,
                dPrefix <= 1.3 * dPrefixRef ? "met" : "NOT met");
    return 0;
}
