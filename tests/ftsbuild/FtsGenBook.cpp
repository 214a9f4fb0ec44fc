// FtsGenBook.cpp -- the generated book text (layout in FtsGenBook.h).
// Small alphabets (8 letters, 32 kana, 32 kanji) make strings recur across
// entries, so that queries of every length find many entries.
#include "tests/ftsbuild/FtsGenBook.h"

#include <algorithm>
#include <random>

#include "support/BookBuilder.h"
#include "text/Cp932.h"
#include "text/jclib.h"

namespace ftstest {

namespace {

// Writes a random book as JIS bytes and records the same draws as Unicode runs, so the expected
// search results come from the runs and not from parsing the bytes. GenerateBook fills both sides;
// the GEN_BOOK methods then map a byte offset to its entry or scan the runs. All draws share one
// seeded generator, so adding or reordering a draw changes everything generated after it.
constexpr uint16_t kKanaFirst = 0x2422;
constexpr uint16_t kKanjiFirst = 0x3021;
// The codes end at 0x2441 and 0x3040; a larger alphabet must keep the low byte at or below 0x7E,
// the last cell of a JIS row.
constexpr int kAlphabet = 32;
constexpr uint16_t kGaiji = 0xA121;
constexpr uint16_t kSentinel = 0x2576;   // ヶ: in no run

char16_t Unicode(uint16_t jis)
{
    const uint16_t s = jclib::JisToSjis(jis);
    const char bytes[2] = {char(s >> 8), char(s & 0xFF)};
    const std::u16string u = Cp932ToU16String(std::string_view(bytes, 2));
    return u.empty() ? u'?' : u[0];
}

}  // namespace

size_t GEN_BOOK::EntryAt(size_t nPos) const
{
    // Finds the first entry starting after nPos and steps back one, which needs entries in
    // ascending nStart order. With starts 2 and 50, offset 49 gives entry 0 and 50 gives entry 1;
    // offsets before the first start also give 0.
    auto it = std::upper_bound(entries.begin(), entries.end(), nPos,
                               [](size_t p, const GEN_ENTRY& e) { return p < e.nStart; });
    return it == entries.begin() ? 0 : size_t(it - entries.begin()) - 1;
}

std::vector<size_t> GEN_BOOK::EntriesWith(const std::u16string& s) const
{
    std::vector<size_t> out;
    for (size_t n = 0; n < entries.size(); ++n)
        for (const std::u16string& run : entries[n].runs)
            if (run.find(s) != std::u16string::npos) {
                out.push_back(n);
                // One matching run is enough: an entry is listed once, and the numbers stay
                // ascending.
                break;
            }
    return out;
}

std::u16string GEN_BOOK::Joined(size_t n) const
{
    std::u16string out;
    for (const std::u16string& run : entries[n].runs) {
        if (!out.empty())
            out += u' ';
        out += run;
    }
    return out;
}

GEN_BOOK GenerateBook(size_t nEntries, size_t nIndentFrom, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    auto Pick = [&rng](int n) { return int(rng() % uint32_t(n)); };
    GEN_BOOK book;
    qxtest::CTextBytes t;
    t.Esc(0x02);
    char16_t kana[kAlphabet], kanji[kAlphabet];
    for (int i = 0; i < kAlphabet; ++i) {
        kana[i] = Unicode(uint16_t(kKanaFirst + i));
        kanji[i] = Unicode(uint16_t(kKanjiFirst + i));
    }
    book.entries.reserve(nEntries);
    for (size_t n = 0; n < nEntries; ++n) {
        GEN_ENTRY e;
        // Taken before the optional indent code, so an indented entry starts at its 1F09 and not
        // at 1F41.
        e.nStart = t.Size();
        if (n >= nIndentFrom)
            t.Esc(0x09, {0x00, 0x01});
        t.Esc(0x41, {0x01, 0x60}).Esc(0x04);
        std::u16string run;
        for (int i = 0, nLen = 3 + Pick(8); i < nLen; ++i) {
            const int c = Pick(8);
            // The book gets the two-byte letter, the run its ASCII form: c = 2 writes 0x2363 and
            // records 'c'.
            t.Jis(uint16_t(0x2361 + c));
            run += char16_t(u'a' + c);
        }
        e.runs.push_back(run);
        t.Esc(0x05).Esc(0x61).Esc(0x0A).Esc(0x09, {0x00, 0x02});
        run.clear();
        for (int i = 0, nLen = 5 + Pick(26); i < nLen; ++i) {
            // Skipping i = 0 keeps the run before a gaiji from being empty, and the kana written
            // right after it does the same for the next run.
            if (i > 0 && Pick(12) == 0) {
                t.Jis(kGaiji);
                e.runs.push_back(run);
                run.clear();
            }
            const int c = Pick(kAlphabet);
            t.Jis(uint16_t(kKanaFirst + c));
            run += kana[c];
        }
        e.runs.push_back(run);
        t.Esc(0x0A);
        if (Pick(2) == 0) {
            run.clear();
            t.Esc(0x09, {0x00, 0x02});
            for (int i = 0, nLen = 2 + Pick(14); i < nLen; ++i) {
                const int c = Pick(kAlphabet);
                t.Jis(uint16_t(kKanjiFirst + c));
                run += kanji[c];
            }
            e.runs.push_back(run);
            t.Esc(0x0A);
        }
        book.entries.push_back(std::move(e));
    }
    t.Jis(kSentinel).Esc(0x03);
    book.text = t.Data();
    return book;
}

}  // namespace ftstest
