// CEBFTSTest.cpp -- building the full-text index of books and searching it:
// the n-grams of characters, escape sequences and index masks, entry
// starts, a generated book of thousands of entries checked against a plain
// scan of its text and against the book reader's text scan, abort and
// progress from another thread, replacing and removing an index, and the
// real EPWING books, plain and EBZip.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <thread>

#include "reader/CEBReader.h"
#include "tests/ftsbuild/FtsGenBook.h"
#include "tests/ftsbuild/FtsTestBook.h"
#include "text/Cp932.h"

using namespace ftstest;
using qxtest::CTextBytes;
namespace fs = std::filesystem;

namespace {

// JIS X 0208 codes, stored in the text as two bytes each, high byte first. The odd codes between
// them are the small forms of the kana, hence the steps of 2. The queries give the same characters
// in UTF-16.
constexpr uint16_t kA = 0x2422, kI = 0x2424, kU = 0x2426, kE = 0x2428, kO = 0x242A;   // あいうえお

// nBytes has to be even, since bytes are added in pairs and an odd number would give one too many.
std::vector<uint8_t> Args(int nBytes)
{
    std::vector<uint8_t> v;
    for (int i = 0; i < nBytes; i += 2) {
        v.push_back(0x24);
        v.push_back(0x22);   // あ, which must never be indexed from an argument
    }
    return v;
}

std::vector<uint32_t> Build(const fs::path& folder, const std::vector<uint8_t>& text, bool bEB, int nMask,
                            const std::u16string& query)
{
    const fs::path path = WriteTextBook(folder, text, bEB);
    CEBFTS fts;
    // A failed build returns a position that no case expects, so it cannot pass for a search that
    // rightly finds nothing. The empty folder argument puts the index beside the book, where the
    // search below looks for it.
    if (fts.makeIndex(path.u16string(), u"", nMask) != 0)
        return {0xFFFFFFFF};
    return TextPositions(SearchIndex(path.parent_path(), query));
}

bool Exists(const fs::path& p)
{
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // there.
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

TEST(CEBFTS, CharactersEscapesAndMasks)
{
    struct Case
    {
        const char* szName;
        std::vector<uint8_t> text;
        bool bEB;
        int nMask;
        std::u16string query;
        std::vector<uint32_t> expect;
    };
    // Each call makes a new, empty text, so no case inherits bytes from the one before.
    const auto T = [] { return CTextBytes(); };
    // Expected positions are byte offsets in the text: an escape takes 2 bytes plus its arguments,
    // and a character 2. After 1F04 at 0, ABCD therefore stands at 2, 4, 6 and 8. D, the last
    // character, has no n-gram, but B before the end of the narrow state is still found alone, at
    // 4. In the 1F15 case the second escape is at 2 and A at 4. The 1F14 and 1F67 cases differ:
    // the character after the skipped words is reported at the escape itself, 0.
    std::vector<Case> cases = {
        {"ABCD: AB", T().Esc(0x04).Ascii("ABCD").Esc(0x05).Data(), false, 0, u"ab", {2}},
        {"ABCD: CD", T().Esc(0x04).Ascii("ABCD").Esc(0x05).Data(), false, 0, u"cd", {6}},
        {"ABCD: upper-case query", T().Esc(0x04).Ascii("ABCD").Esc(0x05).Data(), false, 0, u"ABCD", {2}},
        {"ABCD: odd query overlaps", T().Esc(0x04).Ascii("ABCD").Esc(0x05).Data(), false, 0, u"bcd", {4}},
        {"ABCD: D alone has no n-gram", T().Esc(0x04).Ascii("ABCD").Esc(0x05).Data(), false, 0, u"d", {}},
        {"ABCD: C begins CD", T().Esc(0x04).Ascii("ABCD").Esc(0x05).Data(), false, 0, u"c", {6}},
        {"narrow state ends: no bigram over it", T().Esc(0x04).Ascii("AB").Esc(0x05).Ascii("CD").Data(), false,
         0, u"bＣ", {}},
        {"narrow state ends: unigram", T().Esc(0x04).Ascii("AB").Esc(0x05).Ascii("CD").Data(), false, 0, u"b", {4}},
        {"wide letters stay wide", T().Esc(0x04).Ascii("AB").Esc(0x05).Ascii("CD").Data(), false, 0, u"ＣＤ", {8}},
        {"gaiji skipped", T().Jis(kA).Jis(0xA121).Jis(kI).Jis(kU).Data(), false, 0, u"あい", {}},
        {"gaiji skipped: unigram before it", T().Jis(kA).Jis(0xA121).Jis(kI).Jis(kU).Data(), false, 0, u"あ", {0}},
        {"zero code skipped", T().Jis(kA).Word(0).Jis(kI).Jis(kU).Data(), false, 0, u"い", {4}},
        {"full-width space left out", T().Jis(kA).Jis(0x2121).Jis(kI).Data(), false, 0, u"あ", {0}},
        {"full-width space left out: no bigram", T().Jis(kA).Jis(0x2121).Jis(kI).Data(), false, 0, u"あ　", {}},
        {"full-width space indexed with mask 2", T().Jis(kA).Jis(0x2121).Jis(kI).Data(), false, 2, u"あ　い", {0}},
        {"symbols kept with mask 0", T().Jis(kA).Jis(0x2122).Jis(kI).Data(), false, 0, u"あ、い", {0}},
        {"symbols left out with mask 1", T().Jis(kA).Jis(0x2122).Jis(kI).Data(), false, 1, u"あ、", {}},
        {"narrow symbols left out with mask 1",
         T().Esc(0x04).Ascii("A-B").Esc(0x05).Data(), false, 1, u"a", {2}},
        {"narrow digits kept with mask 1", T().Esc(0x04).Ascii("12").Esc(0x05).Jis(kA).Data(), false, 1, u"12", {2}},
        {"1F35: bytes up to 1F and one more",
         T().Bytes({0x1F, 0x35, 0x24, 0x22, 0x24, 0x22, 0x24, 0x22, 0x1F, 0x24}).Jis(kI).Jis(kU).Data(), false, 0,
         u"いう", {10}},
        {"1F14: 1Exx words skipped, next code at the escape",
         T().Esc(0x14).Word(0x1E01).Word(0x1E02).Jis(kI).Jis(kU).Data(), false, 0, u"い", {0}},
        {"1F67 the same", T().Esc(0x67).Word(0x1E01).Jis(kI).Jis(kU).Data(), false, 0, u"い", {0}},
        {"1F15: an escape code after it is handled",
         T().Esc(0x15).Esc(0x04).Ascii("AB").Data(), false, 0, u"ab", {4}},
        {"1F15: a character after it is dropped", T().Esc(0x15).Jis(kA).Jis(kI).Jis(kU).Data(), false, 0, u"あ", {}},
        {"EB: 1F1C runs to 1F1D",
         T().Esc(0x1C).Jis(kA).Jis(kA).Esc(0x1D).Jis(kI).Jis(kU).Data(), true, 0, u"いう", {8}},
        {"EB: nothing from inside 1F1C", T().Esc(0x1C).Jis(kA).Jis(kA).Esc(0x1D).Jis(kI).Jis(kU).Data(), true, 0,
         u"あ", {}},
        {"EPWING: 1F1C has 2 bytes", T().Esc(0x1C).Jis(kA).Jis(kE).Jis(kI).Jis(kU).Data(), false, 0, u"えい",
         {4}},
    };
    struct SKIP
    {
        uint8_t code;
        // Counts only the argument bytes, without the two bytes of the escape.
        int nBytes;
    };
    const SKIP kSkips[] = {
        {0x09, 2}, {0x41, 2}, {0x45, 2}, {0xE0, 2}, {0xE2, 2}, {0x1A, 2}, {0x1B, 2}, {0x1E, 2}, {0x1F, 2},
        {0x4C, 2}, {0x1D, 2}, {0x31, 6}, {0x39, 22}, {0x3C, 18}, {0x4D, 18}, {0x44, 10}, {0x4A, 16},
        {0x4B, 6}, {0x51, 6}, {0x52, 6}, {0x5F, 6}, {0x62, 6}, {0x63, 6}, {0x64, 6}, {0x66, 6}, {0x4F, 32},
        {0x53, 8},
    };
    std::vector<std::string> names;
    // The cases keep pointers into these strings. Without room reserved for both names of each
    // escape, a push_back could move the strings and leave earlier szName pointers dangling.
    // Anyone adding a third name per escape must raise the factor.
    names.reserve(std::size(kSkips) * 2);
    for (const SKIP& s : kSkips) {
        const std::vector<uint8_t> text = T().Esc(s.code).Bytes(Args(s.nBytes)).Jis(kI).Jis(kU).Data();
        char sz[64];
        std::snprintf(sz, sizeof(sz), "1F%02X skips %d bytes", s.code, s.nBytes);
        names.push_back(sz);
        // The text goes on right behind the arguments: for 1F3C with 18 bytes, いう is expected at
        // 20. Too short a skip would index あ from the arguments, which the second case for each
        // escape rules out.
        cases.push_back({names.back().c_str(), text, false, 0, u"いう", {uint32_t(2 + s.nBytes)}});
        names.push_back(names.back() + ": nothing indexed from them");
        cases.push_back({names.back().c_str(), text, false, 0, u"あ", {}});
    }
    for (const Case& c : cases) {
        qxtest::CTempDir dir;
        EXPECT_EQ(Build(dir.Path(), c.text, c.bEB, c.nMask, c.query), c.expect) << c.szName;
    }
}

TEST(CEBFTS, EntryStarts)
{
    // Keyword starts until the first indent of level 1, then only indents.
    CTextBytes t;
    t.Jis(kO).Jis(kO);                                   // before any start
    std::vector<uint32_t> starts;
    t.Esc(0x02);
    // The start is noted before anything is appended, so it is the position of the indent, or of
    // the 1F41 escape if there is none. bStart changes only the expected list and not the bytes
    // written.
    auto Entry = [&](bool bIndent, uint16_t second, bool bStart) {
        if (bStart)
            starts.push_back(uint32_t(t.Size()));
        if (bIndent)
            t.Esc(0x09, {0x00, 0x01});
        t.Esc(0x41, {0x01, 0x60}).Jis(kA).Jis(second).Esc(0x0A);
    };
    // The two お and the 1F02 take 6 bytes and an entry without indent 10, so the starts are 6, 16
    // and, for the one with the indent, 26. That indent is of level 1 and ends the time in which
    // keywords count.
    Entry(false, kI, true);
    Entry(false, kU, true);
    Entry(true, kE, true);
    // An indent of level 2 is no entry start, so what follows still belongs to the start at 26.
    t.Esc(0x09, {0x00, 0x02});
    Entry(false, kA, false);                             // a keyword start no longer counts
    t.Esc(0x02).Jis(kA).Jis(kO).Esc(0x03);               // nor does a text start
    qxtest::CTempDir dir;
    const fs::path path = WriteTextBook(dir.Path(), t.Data());
    CEBFTS fts;
    ASSERT_EQ(fts.makeIndex(path.u16string(), u"", 0), 0);
    struct Case
    {
        const char* szName;
        std::u16string query;
        std::vector<uint32_t> heads;
    };
    const Case kCases[] = {
        {"before the first start: its own position", u"おお", {0}},
        {"first keyword start", u"あい", {starts[0]}},
        {"second keyword start", u"あう", {starts[1]}},
        {"indent start", u"あえ", {starts[2]}},
        {"after the indent, keyword and text starts do not count", u"ああ", {starts[2]}},
        {"text start after the indent", u"あお", {starts[2]}},
    };
    for (const Case& c : kCases) {
        std::vector<uint32_t> heads;
        // Each query occurs once in the text, so one head is expected for each. For あえ the match
        // itself is at 34, behind the indent and the keyword escape, and its head is 26.
        for (const FTS_HIT& h : SearchIndex(path.parent_path(), c.query))
            heads.push_back(PosOf(h.head));
        EXPECT_EQ(heads, c.heads) << c.szName;
    }
}

// Substrings of one run of a sample of entries, searched through the index,
// by a plain scan of the generated text and by the reader's text scan
// without the index: all three find the same entries.
TEST(CEBFTS, GeneratedBookMatchesPlainScanAndTextScan)
{
    const GEN_BOOK gen = GenerateBook(4000, 700, 7);
    // The text must cover many pages, so that matches and entry starts on different pages are
    // tested too.
    ASSERT_GT(gen.text.size(), 60u * 2048u);
    qxtest::CTempDir dir;
    const fs::path path = WriteTextBook(dir.Path(), gen.text);
    CEBFTS fts;
    ASSERT_EQ(fts.makeIndex(path.u16string(), u"", 0), 0);
    ASSERT_EQ(fts.getPercent(), 100);
    ASSERT_EQ(fts.fts_open((path.parent_path() / "fts.db").u16string()), 0);

    CEBReader reader;
    ASSERT_EQ(reader.OpenBook(path.u16string(), 1, 0), 1);
    const AREA_INFO* pText = reader.FindAreaById(0x00);
    ASSERT_NE(pText, nullptr);
    // The text scan reports pages of the book file, while index positions count from the start of
    // the text area. This first page is subtracted below to compare the two.
    const uint32_t nFirst = pText->firstPage;

    // The seed is fixed and the numbers are reduced with %, not with a library distribution, so
    // the same queries are drawn on every run.
    std::mt19937 rng(11);
    int nQueries = 0;
    for (int s = 0; s < 70; ++s) {
        const GEN_ENTRY& e = gen.entries[rng() % gen.entries.size()];
        const std::u16string& run = e.runs[rng() % e.runs.size()];
        // Lengths 1 to 8 cover the one-character search, whole pairs and odd lengths with their
        // overlapping last bigram.
        for (size_t nLen = 1; nLen <= 8 && nLen <= run.size(); ++nLen) {
            // A run of 5 characters and a length of 3 leave 3 possible beginnings, 0 to 2, so the
            // substring always has its full length.
            const std::u16string sub = run.substr(rng() % (run.size() - nLen + 1), nLen);
            const std::vector<size_t> expect = gen.EntriesWith(sub);
            // The search gets a copy, so sub stays as drawn for the text scan further down.
            std::u16string q = sub;
            // The limit is far above the number of matches possible here; a hit cut off by it
            // would look like an entry that was not found.
            const int n = fts.fts_search(q, 10000000);
            // The set folds several matches in one entry into one and gives the entries in rising
            // order, so it can be compared with the expected list directly.
            std::set<size_t> viaIndex;
            for (int i = 0; i < n; ++i) {
                const FTS_HIT& h = fts.GetHits()[i];
                const size_t nEntry = gen.EntryAt(PosOf(h.text));
                viaIndex.insert(nEntry);
                EXPECT_EQ(gen.EntryAt(PosOf(h.head)), nEntry) << "head outside the entry of its match";
            }
            EXPECT_EQ(std::vector<size_t>(viaIndex.begin(), viaIndex.end()), expect)
                << "index, query length " << nLen;

            // Cleared so that matches of the previous query are not counted for this one.
            reader.Index().ClearHits();
            const int nScan = reader.Index().ScanText(U16ToCp932String(sub).c_str(), nullptr, nullptr, 0, 0);
            std::set<size_t> viaScan;
            for (int i = 0; i < nScan; ++i) {
                const HIT_ITEM* pHit = reader.Index().Hits().GetSorted(i);
                ASSERT_NE(pHit, nullptr);
                viaScan.insert(gen.EntryAt(size_t(pHit->text.page - nFirst) * 2048 + size_t(pHit->text.offs)));
            }
            EXPECT_EQ(viaScan, viaIndex) << "text scan, query length " << nLen;
            ++nQueries;
        }
    }
    // At most 70 * 8 = 560 queries can run, fewer where runs are short. This makes sure the
    // comparison was not made on a mere handful.
    EXPECT_GT(nQueries, 300);
}

TEST(CEBFTS, AbortFromAnotherThreadKeepsTheEarlierIndex)
{
    qxtest::CTempDir dir;
    // A complete index of a small book first, in the folder of the big one.
    const fs::path small = WriteTextBook(dir.Path() / "small", CTextBytes().Jis(kA).Jis(kI).Jis(kU).Data());
    const fs::path big = WriteTextBook(dir.Path() / "big", GenerateBook(150000, 0, 3).text);
    const fs::path folder = big.parent_path();
    CEBFTS first;
    ASSERT_EQ(first.makeIndex(small.u16string(), folder.u16string(), 0), 0);
    const std::vector<uint8_t> db = qxtest::ReadFileBytes(folder / "fts.db");
    const std::vector<uint8_t> dat = qxtest::ReadFileBytes(folder / "fts.dat");

    CEBFTS fts;
    EXPECT_EQ(fts.getPercent(), 0);
    std::atomic<bool> bDone{false};
    std::atomic<int> nSeen{0};
    std::thread stopper([&] {
        while (!bDone.load() && fts.getPercent() < 5)
            std::this_thread::yield();
        nSeen.store(fts.getPercent());
        fts.abort();
    });
    const auto t0 = std::chrono::steady_clock::now();
    const int nResult = fts.makeIndex(big.u16string(), u"", 0);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    bDone.store(true);
    stopper.join();
    EXPECT_EQ(nResult, -1);
    EXPECT_GE(nSeen.load(), 5);
    EXPECT_LT(nSeen.load(), 100);
    EXPECT_LT(ms.count(), 60000);
    EXPECT_EQ(qxtest::ReadFileBytes(folder / "fts.db"), db) << "the earlier index is kept";
    EXPECT_EQ(qxtest::ReadFileBytes(folder / "fts.dat"), dat);
    for (const auto& e : fs::directory_iterator(folder))
        for (const char* szBuild : {FtsLayout::kDbBuildName, FtsLayout::kDatBuildName})
            EXPECT_NE(e.path().filename().string().rfind(szBuild, 0), 0u) << e.path() << " is left behind";
    EXPECT_EQ(TextPositions(SearchIndex(folder, u"あい")), std::vector<uint32_t>{0});
}

TEST(CEBFTS, ProgressRisesToOneHundred)
{
    qxtest::CTempDir dir;
    const fs::path path = WriteTextBook(dir.Path(), GenerateBook(60000, 0, 5).text);
    CEBFTS fts;
    EXPECT_EQ(fts.getPercent(), 0);
    std::atomic<bool> bDone{false};
    // No lock is needed: only the polling thread writes this list, and it is read after the join.
    std::vector<int> seen;
    std::thread poller([&] {
        while (!bDone.load()) {
            seen.push_back(fts.getPercent());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // EXPECT and not ASSERT, since a return here would skip the join.
    EXPECT_EQ(fts.makeIndex(path.u16string(), u"", 0), 0);
    bDone.store(true);
    poller.join();
    EXPECT_EQ(fts.getPercent(), 100);
    ASSERT_FALSE(seen.empty());
    for (int v : seen) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 100);
    }
    // The book has to be large enough for a poll every 200 microseconds or so to catch the build
    // midway.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int v) { return v > 0 && v < 100; }))
        << "no value seen between 0 and 100";
}

TEST(CEBFTS, RebuildRemoveAndFailures)
{
    qxtest::CTempDir dir;
    const fs::path path = WriteTextBook(dir.Path(), CTextBytes().Jis(kA).Jis(kI).Jis(kU).Data());
    const fs::path folder = path.parent_path();
    CEBFTS fts;
    ASSERT_EQ(fts.makeIndex(path.u16string(), u"", 0), 0);
    EXPECT_EQ(TextPositions(SearchIndex(folder, u"いう")), std::vector<uint32_t>{2});
    // A rebuild replaces the index.
    WriteTextBook(dir.Path(), CTextBytes().Jis(kE).Jis(kI).Jis(kU).Jis(kO).Data());
    ASSERT_EQ(fts.makeIndex(path.u16string(), u"", 0), 0);
    EXPECT_EQ(TextPositions(SearchIndex(folder, u"えい")), std::vector<uint32_t>{0});
    // あい was only in the first text, so a hit here would mean that old n-grams survived the
    // rebuild.
    EXPECT_TRUE(SearchIndex(folder, u"あい").empty());
    // Searching through the builder object itself.
    ASSERT_EQ(fts.fts_open((folder / "fts.db").u16string()), 0);
    std::u16string q = u"いう";
    EXPECT_EQ(fts.fts_search(q, 10), 1);
    ASSERT_EQ(fts.GetHitCount(), 1);
    EXPECT_EQ(PosOf(fts.GetHits()[0].text), 2u);
    fts.fts_close();
    // Closing drops the hits as well: the count goes to 0, the pointer to null, and a search then
    // finds nothing instead of failing.
    EXPECT_EQ(fts.GetHitCount(), 0);
    EXPECT_EQ(fts.GetHits(), nullptr);
    EXPECT_EQ(fts.fts_search(q, 10), 0);

    fts.removeIndex(folder.u16string());
    EXPECT_FALSE(Exists(folder / "fts.db"));
    EXPECT_FALSE(Exists(folder / "fts.dat"));
    fts.removeIndex(folder.u16string());   // missing files are no error

    struct Case
    {
        const char* szName;
        std::u16string path;
    };
    const Case kCases[] = {
        {"no file", (dir.Path() / "missing/START").u16string()},
        {"empty path", u""},
        {"not a book", (dir.Path() / "DATA").u16string()},
    };
    // The same object is used for each failure in turn, so one failed build must not disturb the
    // next.
    for (const Case& c : kCases)
        EXPECT_EQ(fts.makeIndex(c.path, u"", 0), -1) << c.szName;
    // A book without a text area.
    qxtest::CTextFileBuilder noText;
    // The book is otherwise well formed, but its only area has the id 0x91 and not 0x00, which is
    // the text.
    noText.AddArea(0x91, std::vector<uint8_t>(2048, 0));
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "b/DATA/HONMON", noText.Build()));
    EXPECT_EQ(fts.makeIndex((dir.Path() / "b/DATA/HONMON").u16string(), u"", 0), -1);
    // A text area of 0x200000 pages.
    qxtest::CTextFileBuilder huge;
    // 0x200000 pages of 2048 bytes are 2^32 bytes, a size that no longer fits in 32 bits.
    // IsTooLarge tells this failure apart from the others, which return -1 as well.
    huge.AddEntry({0x00, 2, 0x200000, 0, {0, 0, 0}});
    ASSERT_TRUE(qxtest::WriteFileBytes(dir.Path() / "c/DATA/HONMON", huge.Build()));
    EXPECT_EQ(fts.makeIndex((dir.Path() / "c/DATA/HONMON").u16string(), u"", 0), -1);
    EXPECT_EQ(fts.IsTooLarge(), 1);
    // An index folder that cannot be written.
    EXPECT_EQ(fts.makeIndex(path.u16string(), (dir.Path() / "no/such/folder").u16string(), 0), -1);
    // The missing folders of the index path must not be created on the way to the failure.
    EXPECT_FALSE(Exists(dir.Path() / "no"));
}

TEST(CEBFTS, OpenWithoutIndexCreatesNothing)
{
    qxtest::CTempDir dir;
    CEBFTS fts;
    EXPECT_EQ(fts.fts_open((dir.Path() / "fts.db").u16string()), -1);
    std::u16string q = u"ab";
    EXPECT_EQ(fts.fts_search(q, 10), 0);
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// The real books: every heading and definition word is found, in its entry.
TEST(CEBFTS, RealBooksPlainAndEbzip)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    QX_REQUIRE_FIXTURE("epwing/ebzip/CATALOGS");
    struct Case
    {
        const char* szSubbook;
        std::vector<std::u16string> words;   // entry by entry: heading, definition
    };
    // The words go in pairs, heading then definition, in the order of the entries, and each must
    // occur exactly once in its subbook. The checks of the heads below rely on both.
    const Case kCases[] = {
        {"test", {u"This", u"これ", u"That", u"あれ", u"Here", u"ここ"}},
        {"chimei", {u"OmegaT", u"オメガＴ", u"Tokyo", u"東京", u"saitama", u"埼玉"}},
    };
    for (const char* szCopy : {"epwing/basic", "epwing/ebzip"}) {
        qxtest::CTempDir dir;
        // The index is written into the DATA folder of the book, so the work is done on a copy and
        // the fixtures stay as they are.
        const fs::path root = dir.CopyIn(qxtest::FixturePath(szCopy));
        for (const Case& c : kCases) {
            const fs::path folder = root / c.szSubbook / "DATA";
            const fs::path text = folder / "HONMON";
            CEBFTS fts;
            ASSERT_EQ(fts.makeIndex(text.u16string(), u"", 0), 0) << szCopy << " " << c.szSubbook;
            std::vector<uint32_t> heads;
            for (size_t w = 0; w < c.words.size(); ++w) {
                const std::vector<FTS_HIT> hits = SearchIndex(folder, c.words[w]);
                ASSERT_EQ(hits.size(), 1u) << szCopy << " " << c.szSubbook << " word " << w;
                heads.push_back(PosOf(hits[0].head));
            }
            // Steps over the pairs: heads 0 and 1 must be equal, then 2 and 3, then 4 and 5. Each
            // heading must also start later than the entry before it, so two entries cannot share
            // one start.
            for (size_t w = 0; w + 1 < heads.size(); w += 2) {
                EXPECT_EQ(heads[w], heads[w + 1]) << "heading and definition in one entry";
                if (w > 0) {
                    EXPECT_GT(heads[w], heads[w - 1]);
                }
            }
            EXPECT_EQ(heads[0], 2u) << "the first entry starts at its indent";
        }
    }
}
