// mdict_bench.cpp -- lookups in a large MDict file written by the test
// tree's builder (zlib blocks of about 64 KB): lookups per second and bytes
// decompressed per lookup for random words (each lookup a cold key and
// record block) and for typed words (prefix searches for every prefix of a
// word, as a person types), the memory the block caches hold, and the open
// time and memory against reading the whole file once. With a folder it
// also writes there the dictionary (bench.mdx) and the words it looks up
// (words.txt, one a line) and times two passes of exact lookups with the
// record read over those words: bench/mdict_vs_js.sh then runs js-mdict on
// the same file and words and prints the ratio.
// Usage: mdict_bench [entries, default 120000] [folder]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/CMDict.h"
#include "support/MDictBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

struct Run
{
    double dPerSec = 0;
    double dBytesPerLookup = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const size_t nEntries = argc > 1 ? size_t(std::strtoul(argv[1], nullptr, 10)) : 120000;
    std::mt19937 rng(20261225);
    const auto entries = qxtest::MakeRandomMDictEntries(nEntries, 20261225);
    qxtest::MDictBuildOptions opt;
    opt.nCompression = 2;
    opt.nRecordBlockBytes = 65536;
    opt.nKeysPerBlock = 3600;   // about 64 KB of keys a block
    const std::vector<uint8_t> bytes = qxtest::BuildMDict(entries, opt);
    const std::filesystem::path dir = argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::path();
    const std::filesystem::path path =
        dir.empty() ? std::filesystem::temp_directory_path() / ("mdict_bench_" + std::to_string(::getpid()) + ".mdx")
                    : dir / "bench.mdx";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::printf("dictionary: %zu entries, %zu bytes\n", nEntries, bytes.size());

    // Reference: reading the whole file once.
    const int nOpenRounds = 20;
    auto t0 = Clock::now();
    size_t nRead = 0;
    for (int i = 0; i < nOpenRounds; ++i) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nRead += all.size();
    }
    const double dRead = Seconds(t0, Clock::now()) / nOpenRounds;
    t0 = Clock::now();
    for (int i = 0; i < nOpenRounds; ++i) {
        CMDict d;
        if (!d.Open(path)) {
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
            return 1;
        }
    }
    const double dOpen = Seconds(t0, Clock::now()) / nOpenRounds;
    CMDict d;
    d.Open(path);
    const MDictStats opened = d.Stats();
    std::printf("open: %.3f ms, reading the file once: %.3f ms, ratio %.2f\n", dOpen * 1e3, dRead * 1e3, dOpen / dRead);
    std::printf("memory after open: %zu bytes of block index, file %zu bytes, ratio %.4f\n", opened.nIndexBytes,
                bytes.size(), double(opened.nIndexBytes) / double(bytes.size()));

    // Random exact lookups, each followed by reading the record.
    std::uniform_int_distribution<size_t> pick(0, nEntries - 1);
    const int nLookups = 3000;
    std::vector<MDictHit> hits;
    std::string text;
    size_t nFound = 0;
    MDictStats s0 = d.Stats();
    t0 = Clock::now();
    for (int i = 0; i < nLookups; ++i) {
        if (d.Search(entries[pick(rng)].sKey, true, 0, &hits, nullptr) > 0 && d.GetRecordText(hits[0].nRecord, &text))
            ++nFound;
    }
    double dT = Seconds(t0, Clock::now());
    MDictStats s1 = d.Stats();
    Run random;
    random.dPerSec = nLookups / dT;
    random.dBytesPerLookup = double(s1.nKeyBytesDecompressed - s0.nKeyBytesDecompressed +
                                    s1.nRecordBytesDecompressed - s0.nRecordBytesDecompressed) / nLookups;
    std::printf("random exact lookups: %.0f per second, %.0f bytes decompressed per lookup (%zu of %d found)\n",
                random.dPerSec, random.dBytesPerLookup, nFound, nLookups);
    double dKeyBytes = 0;
    for (const auto& e : entries)
        dKeyBytes += 8 + double(e.sKey.size()) + 1;
    const double dKeyBlock = dKeyBytes / double((nEntries + opt.nKeysPerBlock - 1) / opt.nKeysPerBlock);
    const double dKeyPer = double(s1.nKeyBytesDecompressed - s0.nKeyBytesDecompressed) / nLookups;
    const double dRecPer = double(s1.nRecordBytesDecompressed - s0.nRecordBytesDecompressed) / nLookups;
    std::printf("  per lookup: %.0f key bytes (%.2f key blocks of %.0f bytes), %.0f record bytes (%.2f record blocks)\n",
                dKeyPer, dKeyPer / dKeyBlock, dKeyBlock, dRecPer, dRecPer / 65536.0);

    // Typing: a prefix search (at most 50 hits, first record read) for every
    // prefix of a random word.
    const int nWords = 600;
    size_t nTyped = 0;
    s0 = d.Stats();
    t0 = Clock::now();
    for (int i = 0; i < nWords; ++i) {
        const std::string& w = entries[pick(rng)].sKey;
        for (size_t n = 1; n <= w.size(); ++n, ++nTyped)
            if (d.Search(w.substr(0, n), false, 50, &hits, nullptr) > 0)
                d.GetRecordText(hits[0].nRecord, &text);
    }
    dT = Seconds(t0, Clock::now());
    s1 = d.Stats();
    std::printf("typed prefix lookups: %.0f per second, %.0f bytes decompressed per lookup (%zu lookups)\n",
                nTyped / dT,
                double(s1.nKeyBytesDecompressed - s0.nKeyBytesDecompressed + s1.nRecordBytesDecompressed -
                       s0.nRecordBytesDecompressed) / double(nTyped),
                nTyped);
    std::printf("typed prefix lookups: %.2f us per keystroke (target: at most 20)\n", dT / double(nTyped) * 1e6);
    std::printf("block caches hold %zu bytes (limit %zu bytes)\n", s1.nCacheBytes, s1.nCacheLimit);
    if (!dir.empty()) {
        // The words js-mdict looks up too, and the same two passes over them
        // in a freshly opened reader.
        std::vector<std::string> words;
        std::ofstream out(dir / "words.txt");
        for (int i = 0; i < 20000; ++i) {
            words.push_back(entries[pick(rng)].sKey);
            out << words.back() << '\n';
        }
        CMDict fresh;
        t0 = Clock::now();
        fresh.Open(path);
        const double dOpenMs = Seconds(t0, Clock::now()) * 1e3;
        double aPass[2];
        for (double& dPass : aPass) {
            t0 = Clock::now();
            for (const std::string& w : words)
                if (fresh.Search(w, true, 0, &hits, nullptr) > 0)
                    fresh.GetRecordText(hits[0].nRecord, &text);
            dPass = Seconds(t0, Clock::now()) / double(words.size()) * 1e6;
        }
        // Where the time goes: the key searches alone, then the record reads
        // of the same hits.
        std::vector<MDictHit> found;
        t0 = Clock::now();
        for (const std::string& w : words)
            if (fresh.Search(w, true, 0, &hits, nullptr) > 0)
                found.push_back(hits[0]);
        const double dKeys = Seconds(t0, Clock::now()) / double(words.size()) * 1e6;
        t0 = Clock::now();
        for (const MDictHit& h : found)
            fresh.GetRecordText(h.nRecord, &text);
        const double dRecords = Seconds(t0, Clock::now()) / double(words.size()) * 1e6;
        std::printf("a lookup of pass 2 splits into %.2f us of key search and %.2f us of record read\n", dKeys, dRecords);
        std::printf("open_ms %.3f\npass1_us %.2f\npass2_us %.2f\ncache_bytes %zu\n", dOpenMs, aPass[0], aPass[1],
                    fresh.Stats().nCacheBytes);
        return nFound == size_t(nLookups) ? 0 : 1;
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return nFound == size_t(nLookups) ? 0 : 1;
}
