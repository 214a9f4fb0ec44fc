// book_match_bench.cpp -- globs in a book through the public class: a
// generated EPWING book of 100,000 entries with an alphabet index (0x91)
// several levels deep, searched with case folding on. Prints, in the same
// run, the book's own prefix search of a three-letter prefix (the
// reference), the glob "prefix*" over the book's headword list, their
// ratio (target: at most 2), a fuzzy search, the time to list the
// headwords and build their index on first use, and the glob in a second
// engine that maps the list and the places from their files.
// Usage: book_match_bench [queries, default 2000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "quillex/Dictionary.h"
#include "support/BookBuilder.h"
#include "support/IndexBuilder.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEntries = 100000;
constexpr int kEntriesPerNode = 16;
constexpr uint32_t kTextPages = 100;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

std::string RandomWord(std::mt19937& rng)
{
    std::string w;
    const int n = 4 + int(rng() % 7);
    for (int i = 0; i < n; ++i)
        w += char('A' + rng() % 26);
    return w;
}

std::vector<uint8_t> Jis(const std::string& ascii)
{
    std::vector<uint8_t> k;
    for (char c : ascii) {
        k.push_back(0x23);
        k.push_back(uint8_t(c));
    }
    return k;
}

}  // namespace

int main(int argc, char** argv)
{
    const int nQueries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    std::mt19937 rng(4242);
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("BENCH", "BENCH");
    const uint32_t nText = sb.Text().AddArea(0x00, std::vector<uint8_t>(2048 * kTextPages, 0));
    qxtest::CIndexBuilder ix(0x91);
    ix.EntriesPerNode(kEntriesPerNode);
    std::vector<std::string> words;
    for (int i = 0; i < kEntries; ++i) {
        words.push_back(RandomWord(rng));
        // One entry per key: a text address of its own.
        qxtest::BOOK_ADDR a{nText + uint32_t(i / 1000), uint16_t((i % 1000) * 2)};
        ix.Add(Jis(words.back()), a, a);
    }
    qxtest::AddIndexArea(sb.Text(), ix, 0, {0x41, 0x55, 0x40});
    std::string tmpl = (fs::temp_directory_path() / "qxbookmatchXXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path dir(tmpl);
    if (!book.Write(dir / "books" / "BENCH")) {
        std::fprintf(stderr, "cannot write the book\n");
        return 1;
    }
    fs::create_directories(dir / "data");
    Quillex::Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((dir / "data").u16string());
    d.SetDictionaryPath((dir / "books").u16string());
    d.SetCacheFolder((dir / "cache").u16string());
    if (d.SelectGroup(u"B.grp", true) < 1) {
        std::fprintf(stderr, "cannot open the book\n");
        return 1;
    }
    d.SelectDictionary(0);
    d.SelectSearchMethod(0);
    d.SetMaxHit(100);
    d.SetFoldLevels(Quillex::Dictionary::FoldCase);

    std::vector<std::u16string> prefixes, globs, typos;
    for (int i = 0; i < nQueries; ++i) {
        const std::string& w = words[rng() % words.size()];
        std::u16string p;
        for (char c : w.substr(0, 3))
            p += char16_t(c - 'A' + 'a');
        prefixes.push_back(p);
        globs.push_back(p + u"*");
        std::u16string t;
        for (char c : w)
            t += char16_t(c - 'A' + 'a');
        t[1] = t[1] == u'z' ? u'a' : char16_t(t[1] + 1);
        typos.push_back(t);
    }
    // First use: the headwords listed and indexed (then kept in the cache folder).
    auto t0 = Clock::now();
    d.SearchGlob(u"zzzzzz*");
    const double dBuild = Seconds(t0, Clock::now());

    long nPrefixHits = 0, nGlobHits = 0, nFuzzyHits = 0;
    for (const auto& p : prefixes)   // warm-up
        d.SearchWord(p);
    t0 = Clock::now();
    for (const auto& p : prefixes)
        nPrefixHits += d.SearchWord(p);
    const double dPrefix = Seconds(t0, Clock::now()) / double(prefixes.size());
    for (const auto& g : globs)
        d.SearchGlob(g);
    t0 = Clock::now();
    for (const auto& g : globs)
        nGlobHits += d.SearchGlob(g);
    const double dGlob = Seconds(t0, Clock::now()) / double(globs.size());
    t0 = Clock::now();
    for (const auto& t : typos)
        nFuzzyHits += d.SearchFuzzy(t);
    const double dFuzzy = Seconds(t0, Clock::now()) / double(typos.size());

    std::printf("book: %d entries in index 0x91, %d queries, hit limit 100, case folding on\n", kEntries, nQueries);
    std::printf("listing and indexing the headwords on first use: %.1f ms\n\n", dBuild * 1e3);
    std::printf("%-52s %10s %10s %8s\n", "glob with a literal prefix (book)", "us each", "hits/query", "ratio");
    std::printf("%-52s %10.2f %10.2f %8s\n", "prefix search, the book's own (reference)", dPrefix * 1e6,
                double(nPrefixHits) / double(nQueries), "1.00");
    std::printf("%-52s %10.2f %10.2f %8.2f   target <= 2: %s\n", "glob 'abc*' over the book's headwords", dGlob * 1e6,
                double(nGlobHits) / double(nQueries), dGlob / dPrefix, dGlob / dPrefix <= 2 ? "met" : "NOT met");
    std::printf("%-52s %10.2f %10.2f\n", "fuzzy search, one edit", dFuzzy * 1e6, double(nFuzzyHits) / double(nQueries));
    if (nGlobHits != nPrefixHits)
        std::printf("note: the glob found %ld hits, the prefix search %ld\n", nGlobHits, nPrefixHits);
    d.FinalizeDictionary();

    // A second engine maps the list and the places from their files: no
    // walk of the book's index.
    Quillex::Dictionary d2;
    d2.InitializeDictionary();
    d2.SetDataPath((dir / "data").u16string());
    d2.SetDictionaryPath((dir / "books").u16string());
    d2.SetCacheFolder((dir / "cache").u16string());
    d2.SelectGroup(u"B.grp", true);
    d2.SelectDictionary(0);
    d2.SelectSearchMethod(0);
    d2.SetMaxHit(100);
    d2.SetFoldLevels(Quillex::Dictionary::FoldCase);
    t0 = Clock::now();
    d2.SearchGlob(u"zzzzzz*");
    const double dLoad = Seconds(t0, Clock::now());
    long nFileHits = 0;
    for (const auto& g : globs)
        d2.SearchGlob(g);
    t0 = Clock::now();
    for (const auto& g : globs)
        nFileHits += d2.SearchGlob(g);
    const double dFile = Seconds(t0, Clock::now()) / double(globs.size());
    std::printf("%-52s %10.2f %10.2f %8.2f   (its first glob, files mapped: %.1f ms)\n",
                "glob, list and places read from their files", dFile * 1e6,
                double(nFileHits) / double(nQueries), dFile / dPrefix, dLoad * 1e3);
    d2.FinalizeDictionary();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
