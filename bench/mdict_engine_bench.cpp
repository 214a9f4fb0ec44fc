// mdict_engine_bench.cpp -- lookups in a 100,000-entry MDict dictionary
// (written by the test tree's builder, zlib blocks of about 64 KB) through
// the public class, as a host makes them: an exact SearchWord, SelectItem
// and GetText for a random headword. The reference, measured in the same
// run on the same words, is the MDict reader alone (exact search and the
// record text). Also printed: typed prefix searches through the public
// class, and the memory the block caches of the reader hold.
// Usage: mdict_engine_bench [entries, default 100000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/CMDict.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "support/MDictBuilder.h"
#include "text/PathText.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t nEntries = argc > 1 ? size_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
    if (nEntries == 0)
        return 2;
    std::mt19937 rng(20261225);
    const auto entries = qxtest::MakeRandomMDictEntries(nEntries, 20261225);
    qxtest::MDictBuildOptions opt;
    opt.nCompression = 2;
    opt.nRecordBlockBytes = 65536;
    opt.nKeysPerBlock = 3600;   // about 64 KB of keys a block
    qxtest::CTempDir tmp;
    const std::filesystem::path path = tmp.Path() / "bench.mdx";
    if (!qxtest::WriteFileBytes(path, qxtest::BuildMDict(entries, opt))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("dictionary: %zu entries, %ju bytes\n", nEntries, uintmax_t(std::filesystem::file_size(path)));

    const int nLookups = 3000;
    std::vector<size_t> picks(nLookups);
    std::uniform_int_distribution<size_t> pick(0, nEntries - 1);
    for (size_t& p : picks)
        p = pick(rng);

    // Reference: the MDict reader alone.
    CMDict reader;
    if (!reader.Open(path)) {
        std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), reader.Error().c_str());
        return 1;
    }
    std::vector<MDictHit> hits;
    std::string text;
    size_t nRefFound = 0;
    auto t0 = Clock::now();
    for (size_t p : picks)
        if (reader.Search(entries[p].sKey, true, 0, &hits, nullptr) > 0 && reader.GetRecordText(hits[0].nRecord, &text))
            ++nRefFound;
    const double dRef = nLookups / Seconds(t0, Clock::now());
    const MDictStats stats = reader.Stats();

    // The public class: a group of this one dictionary.
    Quillex::Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "data").u16string());
    d.SelectGroup(u"bench.grp", false);
    if (d.AddCatalog(path.u16string()) != 1) {
        std::fprintf(stderr, "the group does not take %s\n", path.c_str());
        return 1;
    }
    d.SelectDictionary(0);
    d.SetHighlight(0);
    d.SelectSearchMethod(2);
    std::vector<std::u16string> queries;
    for (size_t p : picks)
        queries.push_back(Utf8ToUtf16(entries[p].sKey));
    size_t nFound = 0;
    t0 = Clock::now();
    for (const std::u16string& q : queries)
        if (d.SearchWord(q) > 0 && d.SelectItem(0) == 0 && !d.GetText().empty())
            ++nFound;
    const double dEngine = nLookups / Seconds(t0, Clock::now());

    std::printf("exact lookups through the public class (SearchWord, SelectItem, GetText): %.0f per second "
                "(%zu of %d found)\n", dEngine, nFound, nLookups);
    std::printf("reference, the MDict reader alone (exact search, record text): %.0f per second "
                "(%zu of %d found)\n", dRef, nRefFound, nLookups);
    std::printf("ratio public class / reader: %.2f\n", dEngine / dRef);

    // Typing: a forward search for every prefix of a random word, at most 50
    // hits each, the first hit's text shown.
    d.SelectSearchMethod(0);
    d.SetMaxHit(50);
    size_t nTyped = 0;
    t0 = Clock::now();
    for (int i = 0; i < 300; ++i) {
        const std::u16string w = Utf8ToUtf16(entries[pick(rng)].sKey);
        for (size_t n = 1; n <= w.size(); ++n, ++nTyped)
            if (d.SearchWord(w.substr(0, n)) > 0 && d.SelectItem(0) == 0)
                d.GetText();
    }
    std::printf("typed prefix searches through the public class: %.0f per second (%zu searches)\n",
                nTyped / Seconds(t0, Clock::now()), nTyped);
    std::printf("block caches of one MDict reader after the lookups: %zu bytes (limit %zu bytes), block index %zu "
                "bytes, file %ju bytes\n",
                stats.nCacheBytes, stats.nCacheLimit, stats.nIndexBytes, uintmax_t(std::filesystem::file_size(path)));
    d.FinalizeDictionary();
    return nFound == size_t(nLookups) && nRefFound == size_t(nLookups) ? 0 : 1;
}
