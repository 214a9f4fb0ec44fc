// search_bench.cpp -- exact lookups per second through the public class
// (Quillex::Dictionary::SearchWord) on a real StarDict dictionary (GCIDE
// converted by dictd2dic, about 200,000 entries) in a group of its own,
// against the reference measured in the same run: std::lower_bound over the
// headwords held in memory as std::string. Also the fixed cost of a
// SearchWord that finds nothing, and of reading the hit's title.
// Usage: search_bench [path of the .ifo]  (default: the build tree's
// bench-data/gcide/gcide.ifo made by the target stardict_bench_data)
// The dictionary is copied into a temporary folder first (the reader writes
// an offset file beside its index).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "formats/CStarDict.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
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

}  // namespace

int main(int argc, char** argv)
{
    const fs::path source = argc > 1 ? argv[1] : QX_BENCH_GCIDE_IFO;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec) / ("qx_search_bench_" + std::to_string(::getpid()));
    fs::create_directories(tmp / "data", ec);
    for (const char* ext : {".ifo", ".idx", ".dict.dz", ".dict"}) {
        const fs::path f = source.parent_path() / (source.stem().string() + ext);
        if (fs::exists(f))
            fs::copy_file(f, tmp / f.filename(), ec);
    }
    const fs::path ifo = tmp / source.filename();

    CStarDict dict;
    if (!dict.Open(ifo)) {
        std::fprintf(stderr, "cannot open %s (build the target stardict_bench_data first)\n", source.c_str());
        return 1;
    }
    const uint32_t nCount = dict.EntryCount();
    std::vector<std::string> words(nCount);
    for (uint32_t i = 0; i < nCount; ++i) {
        STARDICT_ENTRY e;
        dict.GetEntry(i, &e);
        words[i] = std::string(e.word);
    }
    dict.Close();

    Quillex::Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath(ToU16Path(tmp / "data"));
    d.SelectGroup(u"TAVOLET.grp", false);
    if (d.AddCatalog(ToU16Path(ifo)) != 1) {
        std::fprintf(stderr, "cannot add %s\n", ifo.c_str());
        return 1;
    }
    d.SelectSearchMethod(2);
    d.SearchWord(u"warm up");   // opens the dictionary

    std::mt19937 rng(42);
    const size_t nQueries = 200000;
    std::vector<std::u16string> queries;
    std::vector<std::string> queries8;
    for (size_t i = 0; i < nQueries; ++i) {
        queries8.push_back(words[rng() % nCount]);
        queries.push_back(Utf8ToUtf16(queries8.back()));
    }

    size_t nFound = 0;
    auto t0 = Clock::now();
    for (const std::u16string& q : queries)
        nFound += size_t(d.SearchWord(q));
    auto t1 = Clock::now();
    const double dExact = Seconds(t0, t1) / double(nQueries);

    size_t nTitles = 0;
    t0 = Clock::now();
    for (size_t i = 0; i < nQueries / 10; ++i) {
        if (d.SearchWord(queries[i]) > 0 && d.SelectItem(0) == 0)
            nTitles += d.GetTitle().size();
    }
    t1 = Clock::now();
    const double dTitle = Seconds(t0, t1) / double(nQueries / 10);

    const std::u16string missing = u"zzzzqqqqxxxx";
    t0 = Clock::now();
    for (size_t i = 0; i < nQueries; ++i)
        nFound += size_t(d.SearchWord(missing));
    t1 = Clock::now();
    const double dMissing = Seconds(t0, t1) / double(nQueries);

    auto less = [](const std::string& a, const std::string& b) { return FoldCompare(a, b) < 0; };
    size_t nRefFound = 0;
    t0 = Clock::now();
    for (const std::string& q : queries8) {
        auto it = std::lower_bound(words.begin(), words.end(), q, less);
        while (it != words.end() && FoldCompare(*it, q) == 0) {
            ++nRefFound;
            ++it;
        }
    }
    t1 = Clock::now();
    const double dRef = Seconds(t0, t1) / double(nQueries);

    std::printf("dictionary: %u entries; %zu exact queries\n", nCount, nQueries);
    std::printf("%-44s %12s %10s %10s\n", "lookup", "per second", "us each", "vs ref");
    std::printf("%-44s %12.0f %10.3f %10.2f\n", "exact, Dictionary::SearchWord", 1 / dExact, dExact * 1e6,
                dExact / dRef);
    std::printf("%-44s %12.0f %10.3f %10.2f\n", "exact + SelectItem + GetTitle", 1 / dTitle, dTitle * 1e6,
                dTitle / dRef);
    std::printf("%-44s %12.0f %10.3f %10.2f\n", "SearchWord finding nothing", 1 / dMissing, dMissing * 1e6,
                dMissing / dRef);
    std::printf("%-44s %12.0f %10.3f %10s\n", "std::lower_bound over std::string (ref)", 1 / dRef, dRef * 1e6,
                "1.00");
    std::printf("hits: %zu (reference %zu), title characters %zu\n", nFound, nRefFound, nTitles);
    std::printf("target: under 2 us per exact lookup: %s\n", dExact * 1e6 < 2.0 ? "met" : "NOT met");
    d.FinalizeDictionary();
    fs::remove_all(tmp, ec);
    return 0;
}
