// match_bench.cpp -- the matching layer on GCIDE as StarDict (about 177,000
// headwords, made by the target stardict_bench_data) and on 3 million
// generated headwords (in memory, and as the StarDict of
// bench/make_big_stardict.py with other letters than ASCII, made by the
// target match_bench_data), each figure against a reference measured in
// the same run:
// - exact lookup with Unicode folding (the folded index's records of the
//   query's key, then the entries at their places) against the reader's
//   own ASCII-folded exact search;
// - "did you mean" for a one-edit typo (time per query);
// - a glob with a literal prefix against a prefix search of that prefix;
// - building the folded and suggestion index: time, size, memory;
// - through the public class on a copy of GCIDE and of the generated
//   StarDict, with ASCII queries and with queries of other letters: exact
//   SearchWord with case folding against the same without, and the folded
//   index's first use (built, written beside the copy) against its next
//   (read back).
// Usage: match_bench [GCIDE .ifo] [generated headwords] [generated .ifo]
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <unicode/ustring.h>
#include <unistd.h>

#include "common/SharedTypes.h"
#include "formats/CStarDict.h"
#include "match/CHeadwordIndex.h"
#include "match/CMatchPattern.h"
#include "match/MatchFold.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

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

// One edit of each kind in turn: substitution, deletion, insertion,
// transposition, somewhere after the first letter.
std::u16string Typo(const std::u16string& w, size_t k, std::mt19937& rng)
{
    std::u16string t = w;
    if (t.size() < 3)
        return t + u"x";
    size_t at = 1 + rng() % (t.size() - 2);
    switch (k % 4) {
    case 0: t[at] = t[at] == u'e' ? u'a' : u'e'; break;
    case 1: t.erase(at, 1); break;
    case 2: t.insert(at, 1, u'r'); break;
    default: std::swap(t[at], t[at + 1]); break;
    }
    return t;
}

struct BUILD
{
    double dSeconds = 0;
    long nRssBefore = 0;
    long nRssAfter = 0;
};

std::unique_ptr<CHeadwordIndex> Build(const std::vector<std::u16string>& words, BUILD& b)
{
    b.nRssBefore = ResidentBytes();
    auto t0 = Clock::now();
    auto p = std::make_unique<CHeadwordIndex>(kFoldDefault);
    for (const auto& w : words)
        p->Add(w);
    p->Finish(1);
    b.dSeconds = Seconds(t0, Clock::now());
    b.nRssAfter = ResidentBytes();
    return p;
}

void ReportBuild(const char* szName, const CHeadwordIndex& idx, const BUILD& b, double dLimit)
{
    std::printf("%-30s %9zu headwords %8.3f s   index %7.1f MiB   resident +%7.1f MiB   target <= %.1f s: %s\n",
                szName, idx.Count(), b.dSeconds, double(idx.MemoryBytes()) / (1 << 20),
                double(b.nRssAfter - b.nRssBefore) / (1 << 20), dLimit, b.dSeconds <= dLimit ? "met" : "NOT met");
}

double SuggestTime(const CHeadwordIndex& idx, const std::vector<std::u16string>& words, size_t nQueries,
                   size_t* pnFirst)
{
    std::mt19937 rng(7);
    std::vector<std::u16string> typos;
    std::vector<std::u16string> want;
    for (size_t i = 0; i < nQueries; ++i) {
        const std::u16string& w = words[rng() % words.size()];
        typos.push_back(Typo(w, i, rng));
        want.push_back(FoldText(w, kFoldDefault));
    }
    size_t nFound = 0;
    auto t0 = Clock::now();
    for (size_t i = 0; i < typos.size(); ++i) {
        auto s = idx.Suggestions()->Suggest(typos[i], 10);
        for (const auto& x : s)
            if (FoldText(x.word, kFoldDefault) == want[i]) {
                ++nFound;
                break;
            }
    }
    *pnFirst = nFound;
    return Seconds(t0, Clock::now()) / double(typos.size());
}

// A set of queries for the public class, and beside each the word whose
// ASCII-folded lookup finds the same entries (the headword it folds to; a
// query that folds to none, itself).
struct QUERY_SET
{
    const char* szName;
    std::vector<std::u16string> queries;
    std::vector<std::u16string> same;
};

// The public class on a copy of the dictionary in a temporary folder: for
// each set of queries, exact SearchWord with Unicode case folding against
// the same queries without match options (the reader's ASCII-folded
// search, the reference of the target), and against the lookups without
// match options that find the same entries, in turns so that all see the
// same machine; then the folded index's first use (built and written
// beside the copy) against its next (read back).
void EngineLookups(const std::string& ifo, const char* szDict, const std::vector<QUERY_SET>& sets)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source = ifo;
    const fs::path tmp = fs::temp_directory_path(ec) / ("qx_match_bench_" + std::to_string(::getpid()));
    fs::create_directories(tmp / "data", ec);
    for (const char* ext : {".ifo", ".idx", ".dict.dz", ".dict", ".syn"}) {
        const fs::path f = source.parent_path() / (source.stem().string() + ext);
        if (fs::exists(f))
            fs::copy_file(f, tmp / f.filename(), ec);
    }
    double dFirst[2] = {0, 0};
    std::printf("\n%-52s %10s %10s %8s\n", (std::string("exact SearchWord, public class, ") + szDict).c_str(),
                "us each", "hits", "ratio");
    for (int round = 0; round < 2; ++round) {
        Quillex::Dictionary d;
        d.InitializeDictionary();
        d.SetDataPath(ToU16Path(tmp / "data"));
        d.SelectGroup(u"MATCH.grp", false);
        if (d.AddCatalog(ToU16Path(tmp / source.filename())) != 1) {
            std::fprintf(stderr, "cannot add the copy of %s\n", ifo.c_str());
            return;
        }
        d.SelectSearchMethod(2);
        d.SearchWord(u"warm up");
        d.SetFoldLevels(Quillex::Dictionary::FoldCase);
        auto t0 = Clock::now();
        d.SearchWord(u"warm up");
        dFirst[round] = Seconds(t0, Clock::now());
        for (const QUERY_SET& set : sets) {
            const std::vector<std::u16string>& q16 = set.queries;
            if (round == 0 || q16.empty())
                continue;
            double dOff = 0, dOn = 0, dSame = 0;
            size_t nOff = 0, nOn = 0, nSame = 0;
            for (int turn = 0; turn < 4; ++turn) {
                d.SetFoldLevels(0);
                t0 = Clock::now();
                for (const auto& q : q16)
                    nOff += size_t(d.SearchWord(q));
                dOff += Seconds(t0, Clock::now());
                t0 = Clock::now();
                for (const auto& q : set.same)
                    nSame += size_t(d.SearchWord(q));
                dSame += Seconds(t0, Clock::now());
                d.SetFoldLevels(Quillex::Dictionary::FoldCase);
                t0 = Clock::now();
                for (const auto& q : q16)
                    nOn += size_t(d.SearchWord(q));
                dOn += Seconds(t0, Clock::now());
            }
            const double n = 4.0 * double(q16.size());
            std::printf("%zu %s\n", q16.size(), set.szName);
            std::printf("  %-50s %10.3f %10zu %8s\n", "no match options: ASCII-folded (reference)", dOff / n * 1e6,
                        nOff / 4, "1.00");
            std::printf("  %-50s %10.3f %10zu %8.2f\n", "no match options, the words of the same entries",
                        dSame / n * 1e6, nSame / 4, dSame / dOff);
            std::printf("  %-50s %10.3f %10zu %8.2f   target <= 1.5: %s   (%.2f of the same entries' lookups)\n",
                        "Unicode case folding on", dOn / n * 1e6, nOn / 4, dOn / dOff,
                        dOn / dOff <= 1.5 ? "met" : "NOT met", dOn / dSame);
        }
        d.FinalizeDictionary();
    }
    std::printf("%-52s %10.1f ms\n", "folded index, first use (built and written)", dFirst[0] * 1e3);
    std::printf("%-52s %10.1f ms\n", "folded index, next engine (read from its file)", dFirst[1] * 1e3);
    fs::remove_all(tmp, ec);
}

std::u16string Upper(const std::u16string& w)
{
    std::u16string up(w.size() * 3 + 4, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = u_strToUpper(reinterpret_cast<UChar*>(up.data()), int32_t(up.size()),
                             reinterpret_cast<const UChar*>(w.data()), int32_t(w.size()), "", &err);
    if (U_FAILURE(err))
        return std::u16string();
    up.resize(size_t(n));
    return up;
}

// Queries of the headwords of the dictionary at ifo for the public class:
// ASCII headwords with their case changed at random, and ones with other
// letters than ASCII: headwords that have such letters, upper-cased by
// ICU; where a dictionary has too few of them (GCIDE's are ASCII), ASCII
// headwords upper-cased with an S or a K written as the long s or the
// Kelvin sign (which fold to s and k), and as many with an É for an E,
// which fold to no headword.
void PublicClassLookups(const std::string& ifo, const char* szDict, size_t nQueries)
{
    CStarDict dict;
    if (dict.Open(ifo) != 1) {
        std::fprintf(stderr, "cannot open %s\n", ifo.c_str());
        return;
    }
    std::vector<std::u16string> words;
    STARDICT_ENTRY e;
    for (uint32_t i = 0; i < dict.EntryCount(); ++i)
        if (dict.GetEntry(i, &e))
            words.push_back(Utf8ToUtf16(e.word));
    dict.Close();
    if (words.empty())
        return;
    std::mt19937 rng(3);
    QUERY_SET ascii{"ASCII queries, case changed at random", {}, {}};
    QUERY_SET other{"queries with other letters than ASCII", {}, {}};
    auto add = [](QUERY_SET& set, const std::u16string& q, const std::u16string& w) {
        set.queries.push_back(q);
        set.same.push_back(FoldText(q, kFoldCase) == FoldText(w, kFoldCase) ? w : q);
    };
    for (size_t i = 0; ascii.queries.size() < nQueries && i < 20 * nQueries; ++i) {
        const std::u16string& w = words[rng() % words.size()];
        if (std::any_of(w.begin(), w.end(), [](char16_t c) { return c >= 0x80; }))
            continue;
        std::u16string q = w;
        for (char16_t& c : q)
            if (c >= u'a' && c <= u'z' && rng() % 2)
                c = char16_t(c - 32);
        add(ascii, q, w);
    }
    for (size_t i = 0; i < words.size() && other.queries.size() < nQueries; ++i) {
        const std::u16string& w = words[(i * 7919) % words.size()];
        if (std::any_of(w.begin(), w.end(), [](char16_t c) { return c >= 0x80; }))
            if (std::u16string up = Upper(w); !up.empty())
                add(other, up, w);
    }
    for (size_t i = 0; other.queries.size() < nQueries && i < 20 * nQueries; ++i) {
        const std::u16string& w = words[rng() % words.size()];
        std::u16string up = Upper(w);
        const size_t s = up.find_first_of(u"SK");
        const size_t k = up.find(u'E');
        if (s != std::u16string::npos && i % 2 == 0) {
            up[s] = up[s] == u'S' ? u'\u017F' : u'\u212A';
            add(other, up, w);
        } else if (k != std::u16string::npos && i % 2 == 1) {
            up[k] = u'\u00C9';
            add(other, up, w);
        }
    }
    EngineLookups(ifo, szDict, {ascii, other});
}

std::vector<std::u16string> Generated(size_t n)
{
    std::mt19937 rng(42);
    const char16_t* extra = u"äöüéèçñßøå";
    std::vector<std::u16string> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        size_t len = 3 + rng() % 10;
        std::u16string w;
        for (size_t k = 0; k < len; ++k)
            w += (rng() % 20 == 0) ? extra[rng() % 10] : char16_t(u'a' + rng() % 26);
        if (rng() % 5 == 0)
            w[0] = char16_t(w[0] >= u'a' && w[0] <= u'z' ? w[0] - 32 : w[0]);
        out.push_back(std::move(w));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string ifo = argc > 1 ? argv[1] : QX_BENCH_GCIDE_IFO;
    const size_t nGenerated = argc > 2 ? std::stoul(argv[2]) : 3000000;
    const std::string big = argc > 3 ? argv[3] : QX_BENCH_BIG_IFO;
    CStarDict dict;
    if (dict.Open(ifo) != 1) {
        std::fprintf(stderr, "cannot open %s (build the target stardict_bench_data first)\n", ifo.c_str());
        return 1;
    }
    std::vector<std::u16string> words;
    std::vector<std::string> words8;
    STARDICT_ENTRY e;
    for (uint32_t i = 0; i < dict.EntryCount(); ++i)
        if (dict.GetEntry(i, &e)) {
            words.push_back(Utf8ToUtf16(e.word));
            words8.emplace_back(e.word);
        }
    std::printf("GCIDE: %zu headwords; generated: %zu headwords\n\n", words.size(), nGenerated);

    BUILD bg;
    auto pGcide = Build(words, bg);
    ReportBuild("build, GCIDE", *pGcide, bg, 2.0);

    // Exact lookups: the same words with their case changed at random.
    std::mt19937 rng(1);
    std::vector<std::u16string> q16;
    std::vector<std::string> q8;
    for (int i = 0; i < 20000; ++i) {
        std::string w = words8[rng() % words8.size()];
        for (char& c : w)
            if (c >= 'a' && c <= 'z' && rng() % 2)
                c = char(c - 32);
        q8.push_back(w);
        q16.push_back(Utf8ToUtf16(w));
    }
    size_t nRef = 0, nFolded = 0;
    auto t0 = Clock::now();
    for (const auto& q : q8)
        nRef += size_t(dict.Search(q, kSearchExact, 50, nullptr));
    const double dRef = Seconds(t0, Clock::now()) / double(q8.size());
    // As the engine does it: the records of the query's folded key with
    // their places, then for each headword the entries at those places.
    CHeadwordIndex placedIndex(kFoldDefault);
    for (uint32_t i = 0; i < dict.EntryCount(); ++i)
        if (dict.GetEntry(i, &e))
            placedIndex.Add(Utf8ToUtf16(e.word), CStarDict::Place(i, e.nIdxOffset));
    placedIndex.Finish(0);
    t0 = Clock::now();
    PLACED_HEADWORDS placed;
    std::vector<uint64_t> places;
    for (size_t i = 0; i < q16.size(); ++i) {
        if (!placedIndex.FindPlaced(q16[i], 256, placed))
            continue;
        places.clear();
        for (const PLACED_HEADWORD& p : placed)
            places.push_back(p.nPlace);
        for (const auto& h : CHeadwordIndex::Distinct(placed, 50))
            nFolded += size_t(dict.SearchAt(Utf16ToUtf8(h), places.data(), places.size(), 50, nullptr));
    }
    const double dFolded = Seconds(t0, Clock::now()) / double(q16.size());
    t0 = Clock::now();
    size_t nIndexOnly = 0;
    for (const auto& q : q16)
        nIndexOnly += pGcide->Find(q, 0, 50).size();
    const double dIndexOnly = Seconds(t0, Clock::now()) / double(q16.size());
    std::printf("\n%-52s %10s %10s %8s\n", "exact lookup (GCIDE, 20000 queries)", "us each", "hits", "ratio");
    std::printf("%-52s %10.3f %10zu %8s\n", "ASCII-folded: CStarDict::Search (reference)", dRef * 1e6, nRef, "1.00");
    std::printf("%-52s %10.3f %10zu %8.2f\n", "Unicode-folded index alone", dIndexOnly * 1e6, nIndexOnly,
                dIndexOnly / dRef);
    std::printf("%-52s %10.3f %10zu %8.2f   target <= 1.5: %s\n", "folded index, then the entries at its places",
                dFolded * 1e6, nFolded, dFolded / dRef, dFolded / dRef <= 1.5 ? "met" : "NOT met");

    PublicClassLookups(ifo, "GCIDE", 20000);
    PublicClassLookups(big, "3M generated", 20000);

    // Glob with a literal prefix against the prefix search.
    std::vector<std::string> prefixes;
    for (int i = 0; i < 2000; ++i) {
        const std::string& w = words8[rng() % words8.size()];
        if (w.size() >= 4 && std::all_of(w.begin(), w.begin() + 3, [](char c) { return c >= 'a' && c <= 'z'; }))
            prefixes.push_back(w.substr(0, 3));
    }
    size_t nPrefixHits = 0, nGlobHits = 0;
    t0 = Clock::now();
    for (const auto& p : prefixes)
        nPrefixHits += size_t(dict.Search(p, kSearchForward, 100, nullptr));
    const double dPrefix = Seconds(t0, Clock::now()) / double(prefixes.size());
    std::vector<CMatchPattern> globs(prefixes.size());
    for (size_t i = 0; i < prefixes.size(); ++i)
        globs[i].Compile(CMatchPattern::kGlob, Utf8ToUtf16(prefixes[i] + "*"), kFoldDefault);
    t0 = Clock::now();
    for (const auto& g : globs)
        nGlobHits += pGcide->Match(g, 100, nullptr).size();
    const double dGlob = Seconds(t0, Clock::now()) / double(globs.size());
    std::printf("\n%-52s %10s %10s %8s\n", "glob with a literal prefix (GCIDE, <=100 hits)", "us each", "hits", "ratio");
    std::printf("%-52s %10.3f %10zu %8s\n", "prefix search, CStarDict::Search (reference)", dPrefix * 1e6, nPrefixHits,
                "1.00");
    std::printf("%-52s %10.3f %10zu %8.2f   target <= 2: %s\n", "glob 'abc*' over the folded index", dGlob * 1e6,
                nGlobHits, dGlob / dPrefix, dGlob / dPrefix <= 2 ? "met" : "NOT met");

    size_t nHit = 0;
    const double dSuggestG = SuggestTime(*pGcide, words, 2000, &nHit);
    std::printf("\n%-52s %10s %10s\n", "did you mean, one-edit typo", "ms each", "found");
    std::printf("%-52s %10.3f %6zu/2000   target <= 5 ms: %s\n", "GCIDE", dSuggestG * 1e3, nHit,
                dSuggestG * 1e3 <= 5 ? "met" : "NOT met");
    pGcide.reset();

    std::vector<std::u16string> gen = Generated(nGenerated);
    BUILD b3;
    auto p3 = Build(gen, b3);
    const double dSuggest3 = SuggestTime(*p3, gen, 500, &nHit);
    std::printf("%-52s %10.3f %6zu/500    target <= 50 ms: %s\n", "generated", dSuggest3 * 1e3, nHit,
                dSuggest3 * 1e3 <= 50 ? "met" : "NOT met");
    std::printf("\n");
    ReportBuild("build, generated", *p3, b3, 2.0);
    return 0;
}
