// gaiji_bench.cpp -- the cost of external characters in book entries: a
// generated EPWING book whose every entry holds 20 gaiji (10 narrow, 10
// wide) among its kana, half of them codes a gaiji map gives characters
// for, is walked entry by entry as HTML through the engine object: with the
// map beside the book, with the fonts only (no map: every gaiji a glyph
// bitmap), and, as the reference, the same entries with ordinary kanji in
// place of the gaiji, all in the same run. Prints entries per second of
// each and the time ratio against the reference (target: at most 1.5x),
// and checks that every glyph bitmap was written once: after the first
// walk the files of the dictionary's folder are the distinct codes drawn,
// and later walks leave each of them as it is (same inode, same time).
// Usage: gaiji_bench [entries, default 20000] [runs, default 10]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interface/CDictionary.h"
#include "support/BookBuilder.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGaijiPerEntry = 20;
constexpr uint16_t kFontCodes = 300;   // codes of each font, from A121

const uint16_t kKana[] = {0x2422, 0x2424, 0x2426, 0x242B, 0x242D, 0x2473, 0x2542, 0x2544};
constexpr uint16_t kKanji = 0x3021;   // what the reference book has in place of each gaiji

uint16_t CodeOf(int i) { return uint16_t(((0xA1 + i / 94) << 8) | (0x21 + i % 94)); }

// Gaiji k of entry i: narrow for even k; mapped (an even font index) for
// k / 2 even, unmapped (odd) else; spread over the font by a hash.
int FontIndex(int nEntry, int k)
{
    uint32_t h = uint32_t(nEntry) * 2654435761u + uint32_t(k) * 40503u;
    h ^= h >> 13;
    const int nPair = int(h % (kFontCodes / 2));
    return 2 * nPair + ((k / 2) % 2);
}

enum Kind { kWithMap, kFontsOnly, kNoGaiji };

std::vector<uint8_t> TextArea(int nEntries, bool bGaiji)
{
    qxtest::CTextBytes t;
    t.Esc(0x02);
    for (int i = 0; i < nEntries; ++i) {
        char head[16];
        std::snprintf(head, sizeof head, "WORD%05d", i);
        t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(head).Esc(0x61).Esc(0x0A);
        t.Esc(0x09, {0x00, 0x02});
        for (int k = 0; k < kGaijiPerEntry; ++k) {
            t.Jis(kKana[(i + k) % 8]).Jis(kKana[(i + 3 * k) % 8]);
            const uint16_t code = bGaiji ? CodeOf(FontIndex(i, k)) : kKanji;
            if (k % 2 == 0)
                t.Esc(0x04).Jis(code).Esc(0x05);
            else
                t.Jis(code);
        }
        t.Esc(0x0A);
    }
    t.Esc(0x03);
    return t.Data();
}

struct Book
{
    fs::path root;
    uint32_t nTextPage = 0;
};

Book WriteBook(const fs::path& root, int nEntries, Kind kind)
{
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("BENCH", "Bench");
    sb.Font(0, "N16", qxtest::MakeTestFont(8, 16, 0xA121, kFontCodes));
    sb.Font(1, "W16", qxtest::MakeTestFont(16, 16, 0xA121, kFontCodes));
    Book b;
    b.root = root;
    b.nTextPage = sb.Text().NextFreePage();
    if (sb.Text().AddArea(0x00, TextArea(nEntries, kind != kNoGaiji)) != b.nTextPage || !book.Write(root)) {
        std::fprintf(stderr, "cannot write the book below %s\n", root.c_str());
        std::exit(1);
    }
    if (kind == kWithMap) {
        std::string map;
        char line[64];
        for (int i = 0; i < kFontCodes; i += 2) {
            std::snprintf(line, sizeof line, "h%04X\tu%04X\nz%04X\tu%04X\n", CodeOf(i), 0x4E00 + i, CodeOf(i),
                          0x5E00 + i);
            map += line;
        }
        std::ofstream out(root / "BENCH.map", std::ios::binary);
        if (!out.write(map.data(), std::streamsize(map.size()))) {
            std::fprintf(stderr, "cannot write the map\n");
            std::exit(1);
        }
    }
    return b;
}

struct Walk
{
    double dSec = 0;
    long nEntries = 0;
    double dHtmlUnits = 0;
};

Walk WalkBook(CDictionary& e, const Book& b)
{
    Walk w;
    int len = 0;
    const Clock::time_point t0 = Clock::now();
    for (char16_t* p = e.GetTextByAddr(0, b.nTextPage, 0, &len); p && len > 0; p = e.GetNextText(&len)) {
        ++w.nEntries;
        w.dHtmlUnits += len;
    }
    w.dSec = std::chrono::duration<double>(Clock::now() - t0).count();
    return w;
}

// Inode and last-write time of every file of a folder, by name.
std::map<std::string, std::pair<unsigned long, long long>> Files(const fs::path& folder)
{
    std::map<std::string, std::pair<unsigned long, long long>> files;
    std::error_code ec;
    for (const fs::directory_entry& f : fs::directory_iterator(folder, ec)) {
        struct stat st;
        if (::stat(f.path().c_str(), &st) == 0)
            files[f.path().filename().string()] = {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return files;
}

// The distinct bitmaps the walk must write: every unmapped gaiji, or every
// gaiji without a map.
size_t ExpectedFiles(int nEntries, Kind kind)
{
    std::set<std::pair<int, int>> codes;
    for (int i = 0; i < nEntries; ++i)
        for (int k = 0; k < kGaijiPerEntry; ++k) {
            const int nIndex = FontIndex(i, k);
            if (kind == kFontsOnly || nIndex % 2 == 1)
                codes.insert({k % 2, nIndex});
        }
    return kind == kNoGaiji ? 0 : codes.size();
}

// One book of a kind, open in its own engine over its own data folder.
struct Subject
{
    const char* szName;
    Kind kind;
    Book book;
    fs::path folder;   // the dictionary's files folder
    CDictionary e;
    Walk best;
    std::map<std::string, std::pair<unsigned long, long long>> written;
};

void Open(Subject& s, const fs::path& dir, int nEntries)
{
    s.book = WriteBook(dir / s.szName / "books", nEntries, s.kind);
    const fs::path data = dir / s.szName / "data";
    s.folder = data / "files" / "000";
    s.e.InitializeDictionary();
    s.e.SetDataPath(data.u16string().c_str());
    s.e.SetDictionaryPath((dir / s.szName / "books").u16string().c_str());
    if (s.e.SelectGroup(u"bench.grp", true) != 1) {
        std::fprintf(stderr, "the book below %s does not open\n", s.book.root.c_str());
        std::exit(1);
    }
    WalkBook(s.e, s.book);   // warm: the book opens, the bitmaps are written
    s.written = Files(s.folder);
}

// After the timed walks: the bitmaps of the first walk are the distinct
// codes drawn, and no later walk wrote any of them again.
bool Check(Subject& s, int nEntries)
{
    s.e.FinalizeDictionary();
    const auto after = Files(s.folder);
    const size_t nWant = ExpectedFiles(nEntries, s.kind);
    bool bOk = s.written.size() == nWant && after == s.written;
    if (!bOk)
        std::printf("  %s: %zu bitmap files after the first walk (expected %zu), %s by later walks\n", s.szName,
                    s.written.size(), nWant, after == s.written ? "untouched" : "REWRITTEN");
    if (s.best.nEntries != nEntries + 1)
        std::printf("  warning: %s walked %ld entries, expected %d and the end of the text\n", s.szName,
                    s.best.nEntries, nEntries);
    return bOk;
}

}  // namespace

int main(int argc, char** argv)
{
    const int nEntries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int nRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const fs::path dir = fs::temp_directory_path() / ("qx_gaiji_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::printf("book of %d entries, %d gaiji each (half mapped), best of %d runs, taken in turns\n", nEntries,
                kGaijiPerEntry, nRuns);
    Subject subjects[3] = {{"no gaiji (reference)", kNoGaiji, {}, {}, {}, {}, {}},
                           {"gaiji, with map", kWithMap, {}, {}, {}, {}, {}},
                           {"gaiji, fonts only", kFontsOnly, {}, {}, {}, {}, {}}};
    const char* szFolders[3] = {"no-gaiji", "with-map", "fonts-only"};
    for (int i = 0; i < 3; ++i)
        Open(subjects[i], dir / szFolders[i], nEntries);
    // In turns, so that the three see the same load of a shared machine.
    for (int r = 0; r < nRuns; ++r)
        for (Subject& s : subjects) {
            const Walk w = WalkBook(s.e, s.book);
            if (r == 0 || w.dSec < s.best.dSec)
                s.best = w;
        }
    bool bFilesOk = true;
    for (Subject& s : subjects)
        bFilesOk = Check(s, nEntries) && bFilesOk;
    fs::remove_all(dir);

    const double dRef = subjects[0].best.dSec;
    for (const Subject& s : subjects)
        std::printf("  %-22s %10.0f entries/s, %6.2f ms per walk, %.2fx the reference's time\n", s.szName,
                    double(s.best.nEntries) / s.best.dSec, s.best.dSec * 1e3, s.best.dSec / dRef);
    const double dWorst = std::max(subjects[1].best.dSec, subjects[2].best.dSec) / dRef;
    std::printf("  gaiji cost: %.2fx (target at most 1.50x): %s\n", dWorst, dWorst <= 1.5 ? "met" : "MISSED");
    std::printf("  glyph bitmaps written once per code: %s\n", bFilesOk ? "yes" : "NO");
    return 0;
}
