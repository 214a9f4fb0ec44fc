// MatchBookTest.cpp -- globs, regular expressions, fuzzy search,
// suggestions and deinflection in books through the public class: a book
// of the test tree whose word index holds English and Japanese headwords
// (stored as books store them, normalised by the area's style), and the
// real EPWING fixtures. Every hit opens at the entry the book's own exact
// search of its headword gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "quillex/Dictionary.h"
#include "search/SearchTestBook.h"
#include "support/IndexBuilder.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using Quillex::Dictionary;

namespace {

constexpr int F_CASE = Dictionary::FoldCase, F_WIDTH = Dictionary::FoldWidth, F_KANA = Dictionary::FoldKana;
constexpr int kExactMethod = 2;

// Entry headings and the keys of area 0x91 pointing at them. The style of
// the test book's areas (0 0 0) removes voicing marks, so 食べる is kept as
// 食へる, as a book's index keeps it.
struct BOOK_WORD { const char* szHead; std::u16string key; };
const BOOK_WORD kBookWords[] = {
    {"APPLE", u"ＡＰＰＬＥ"},   {"APPLY", u"ＡＰＰＬＹ"},   {"RECEIVE", u"ＲＥＣＥＩＶＥ"},
    {"RELIEVE", u"ＲＥＬＩＥＶＥ"}, {"RECIPE", u"ＲＥＣＩＰＥ"}, {"PONY", u"ＰＯＮＹ"},
    {"GO", u"ＧＯ"},           {"TABERU", u"食へる"},      {"TAKAI", u"高い"},
    {"KAKU", u"書く"},         {"YOMU", u"読む"},          {"GENERAL", u"ＧＥＮＥＲＡＬ"},
};

// A heading as the test book shows it: its ASCII letters full-width.
std::u16string Shown(std::u16string_view ascii)
{
    std::u16string out;
    for (char16_t c : ascii)
        out += c > u' ' && c < 0x7F ? char16_t(c + 0xFEE0) : c;
    return out;
}

class BookGroup
{
public:
    // A new book, or (root given) the book of another group, opened by an
    // engine of its own.
    explicit BookGroup(const fs::path& root = fs::path())
    {
        if (!root.empty()) {
            Open(root);
            return;
        }
        qxtest::SEARCH_SUBBOOK sb;
        sb.dir = "WORDS";
        for (size_t i = 0; i < std::size(kBookWords); ++i) {
            sb.entries.push_back(kBookWords[i].szHead);
            sb.word.push_back({kBookWords[i].key, {int(i)}});
        }
        const bool bWritten = qxtest::WriteSearchBook(m_tmp.Path() / "books" / "BOOK", {sb}).size() == 1;
        Open(m_tmp.Path());
        bOk = bOk && bWritten;
    }
    fs::path Root() const { return m_tmp.Path(); }
    ~BookGroup() { d.FinalizeDictionary(); }

    struct HIT { std::u16string title; int nKind; std::u16string rule; unsigned nPage; int nOffs; };
    std::vector<HIT> Hits(int n)
    {
        std::vector<HIT> out;
        for (int i = 0; i < n; ++i) {
            d.SelectItem(i);
            HIT h;
            h.title = d.GetTitle();
            h.nKind = d.GetHitMatch(i, &h.rule);
            h.nPage = d.GetPage();
            h.nOffs = d.GetOffs();
            out.push_back(h);
        }
        return out;
    }
    // Where the book's own exact search (no options) of heading h's key opens.
    std::pair<unsigned, int> PlaceOf(const std::u16string& title)
    {
        const int nFold = d.GetFoldLevels();
        d.SetFoldLevels(0);
        d.SetDeinflect(false);
        std::pair<unsigned, int> at{0, 0};
        for (const BOOK_WORD& w : kBookWords) {
            if (title.find(Shown(Utf8ToUtf16(w.szHead))) == std::u16string::npos)
                continue;
            if (d.SearchWord(w.key) == 1) {
                d.SelectItem(0);
                at = {d.GetPage(), d.GetOffs()};
            }
        }
        d.SetFoldLevels(nFold);
        return at;
    }

    Dictionary d;
    bool bOk = false;

private:
    void Open(const fs::path& root)
    {
        fs::create_directories(root / "data");
        d.InitializeDictionary();
        d.SetDataPath((root / "data").u16string());
        d.SetDictionaryPath((root / "books").u16string());
        d.SetCacheFolder((root / "cache").u16string());
        bOk = d.SelectGroup(u"BOOKS.grp", true) == 1;
        d.SelectDictionary(0);
        d.SelectSearchMethod(kExactMethod);
        d.SetHighlight(0);
    }

    qxtest::CTempDir m_tmp;
};

std::string Show(const std::vector<BookGroup::HIT>& hits)
{
    std::string s;
    for (const auto& h : hits)
        s += Utf16ToUtf8(h.title) + " (" + std::to_string(h.nKind) + " " + Utf16ToUtf8(h.rule) + "); ";
    return s;
}

bool HasTitle(const std::vector<BookGroup::HIT>& hits, const std::u16string& w)
{
    return std::any_of(hits.begin(), hits.end(), [&](const auto& h) { return h.title.find(Shown(w)) != std::u16string::npos; });
}

// The hits of each case, from the entries listed under the headwords (the
// engine that listed them), from the list and places a second engine reads
// from the cache folder, and, in a third engine that finds no places file,
// from an exact search of each headword: the same.
TEST(MatchBook, PatternsAndFuzzyReachTheBooksHeadwords)
{
    BookGroup first;
    ASSERT_TRUE(first.bOk);
    first.d.SetFoldLevels(F_CASE | F_WIDTH | F_KANA);
    first.d.SearchGlob(u"x*");
    BookGroup second(first.Root());
    ASSERT_TRUE(second.bOk);
    std::vector<fs::path> lists, places;
    for (const auto& e : fs::recursive_directory_iterator(first.Root() / "cache")) {
        if (e.path().string().ends_with(".qxfold"))
            lists.push_back(e.path());
        if (e.path().string().ends_with(".qxplace"))
            places.push_back(e.path());
    }
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_EQ(places.size(), 1u);
    second.d.SetFoldLevels(F_CASE | F_WIDTH | F_KANA);
    second.d.SearchGlob(u"x*");
    for (const auto& p : places)
        fs::remove(p);
    BookGroup third(first.Root());
    ASSERT_TRUE(third.bOk);
    const char* const kHow[] = {"listed here", "read from the cache folder", "each headword looked up"};
    BookGroup* const kGroups[] = {&first, &second, &third};
    for (int k = 0; k < 3; ++k) {
        BookGroup& g = *kGroups[k];
        SCOPED_TRACE(kHow[k]);
        g.d.SetFoldLevels(F_CASE | F_WIDTH | F_KANA);
        struct { const char* szName; int nMethod; std::u16string q; std::vector<std::u16string> want; } cases[] = {
            {"glob_prefix", 1, u"appl*", {u"APPLE", u"APPLY"}},
            {"glob_one", 1, u"a?ple", {u"APPLE"}},
            {"glob_set", 1, u"[!x]ony", {u"PONY"}},
            {"glob_upper", 1, u"APPL?", {u"APPLE", u"APPLY"}},
            {"glob_kanji", 1, u"高*", {u"TAKAI"}},
            {"regex", 2, u"^rec", {u"RECEIVE", u"RECIPE"}},
            {"regex_end", 2, u"ve$", {u"RECEIVE", u"RELIEVE"}},
            {"regex_kanji", 2, u"^[書読]", {u"KAKU", u"YOMU"}},
            {"fuzzy", 3, u"recieve", {u"RECEIVE", u"RELIEVE", u"RECIPE"}},
            {"fuzzy_a_headword", 3, u"pony", {u"PONY"}},
            {"glob_nothing", 1, u"zz*", {}},
        };
        for (const auto& c : cases) {
            int n = c.nMethod == 1 ? g.d.SearchGlob(c.q) : c.nMethod == 2 ? g.d.SearchRegex(c.q) : g.d.SearchFuzzy(c.q);
            auto hits = g.Hits(std::max(n, 0));
            for (const auto& w : c.want)
                EXPECT_TRUE(HasTitle(hits, w)) << c.szName << " lacks " << Utf16ToUtf8(w) << ": " << Show(hits);
            EXPECT_EQ(n, int(c.want.size())) << c.szName << ": " << Show(hits);
            const int nKind = c.nMethod == 3 ? Dictionary::MatchSuggested : Dictionary::MatchPattern;
            for (const auto& h : hits) {
                EXPECT_EQ(h.nKind, nKind) << c.szName;
                EXPECT_EQ(g.PlaceOf(h.title), std::make_pair(h.nPage, h.nOffs)) << c.szName << ": " << Utf16ToUtf8(h.title);
            }
        }
    }
}

TEST(MatchBook, DeinflectedFormsAfterExactHits)
{
    BookGroup g;
    ASSERT_TRUE(g.bOk);
    struct { const char* szName; std::u16string q; bool bDeinflect; std::u16string want; int nKind; const char* szRule; } cases[] = {
        {"plural", u"apples", true, u"APPLE", Dictionary::MatchDeinflected, "plural"},
        {"plural_ies", u"ponies", true, u"PONY", Dictionary::MatchDeinflected, "plural"},
        {"irregular", u"went", true, u"GO", Dictionary::MatchDeinflected, "irregular"},
        {"third_person", u"receives", true, u"RECEIVE", Dictionary::MatchDeinflected, nullptr},
        {"ja_polite_past", u"食べました", true, u"TABERU", Dictionary::MatchDeinflected, "polite past"},
        {"ja_te", u"書いて", true, u"KAKU", Dictionary::MatchDeinflected, "te-form"},
        {"ja_neg_past", u"読まなかった", true, u"YOMU", Dictionary::MatchDeinflected, "negative"},
        {"ja_adj_past", u"高かった", true, u"TAKAI", Dictionary::MatchDeinflected, "past"},
        {"ja_adj_neg", u"高くない", true, u"TAKAI", Dictionary::MatchDeinflected, "negative"},
        // No rule gives a headword; the Porter stem (gener) meets the stem
        // of GENERAL in the book's headword list.
        {"porter_stem", u"generalities", true, u"GENERAL", Dictionary::MatchDeinflected, "stem"},
        {"exact_first", u"apple", true, u"APPLE", Dictionary::MatchExact, nullptr},
        {"off", u"食べました", false, u"", 0, nullptr},
        {"off_english", u"apples", false, u"", 0, nullptr},
    };
    for (const auto& c : cases) {
        g.d.SetFoldLevels(F_CASE);
        g.d.SetDeinflect(c.bDeinflect);
        const int n = g.d.SearchWord(c.q);
        auto hits = g.Hits(n);
        if (c.want.empty()) {
            EXPECT_EQ(n, 0) << c.szName << ": " << Show(hits);
            continue;
        }
        ASSERT_GE(n, 1) << c.szName;
        bool bFound = false;
        for (const auto& h : hits)
            bFound = bFound || (h.title.find(Shown(c.want)) != std::u16string::npos && h.nKind == c.nKind &&
                                (!c.szRule || Utf16ToUtf8(h.rule).find(c.szRule) != std::string::npos));
        EXPECT_TRUE(bFound) << c.szName << ": " << Show(hits);
        // Exact hits first, each entry once.
        for (size_t k = 1; k < hits.size(); ++k) {
            EXPECT_FALSE(hits[k].nKind == Dictionary::MatchExact && hits[k - 1].nKind != Dictionary::MatchExact) << c.szName;
            for (size_t j = 0; j < k; ++j)
                EXPECT_FALSE(hits[j].nPage == hits[k].nPage && hits[j].nOffs == hits[k].nOffs) << c.szName;
        }
        for (const auto& h : hits)
            EXPECT_EQ(g.PlaceOf(h.title), std::make_pair(h.nPage, h.nOffs)) << c.szName;
    }
}

TEST(MatchBook, SuggestionsBadPatternsAndTheLimit)
{
    BookGroup g;
    ASSERT_TRUE(g.bOk);
    g.d.SetFoldLevels(F_CASE);
    g.d.SetSuggestionCount(5);
    EXPECT_EQ(g.d.SearchWord(u"recieve"), 0);
    auto s = g.d.GetSuggestions();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0], u"receive");
    EXPECT_LE(s.size(), 5u);
    ASSERT_FALSE(g.d.Suggest(u"relive", 3).empty());
    EXPECT_EQ(g.d.Suggest(u"relive", 3).front(), u"relieve");
    g.d.SetSuggestionCount(0);
    // A bad pattern: the clear error, no hits.
    EXPECT_EQ(g.d.SearchGlob(u"ab[cd"), -1);
    EXPECT_NE(g.d.GetMatchError().find(u"unbalanced"), std::u16string::npos);
    EXPECT_EQ(g.d.SearchRegex(u"a(b"), -1);
    EXPECT_FALSE(g.d.GetMatchError().empty());
    // Everything: the limit, said.
    g.d.SetMaxHit(3);
    EXPECT_EQ(g.d.SearchGlob(u"*"), 3);
    EXPECT_TRUE(g.d.IsTruncated());
    g.d.SetMaxHit(100);
    EXPECT_EQ(g.d.SearchGlob(u"*"), int(std::size(kBookWords)));
    EXPECT_FALSE(g.d.IsTruncated());
    // With every option off the book answers as before.
    g.d.SetFoldLevels(0);
    EXPECT_EQ(g.d.SearchWord(u"apples"), 0);
    EXPECT_EQ(g.d.SearchWord(u"apple"), 1);
    EXPECT_TRUE(g.d.GetSuggestions().empty());
}

// The real EPWING books, copied (the lists are written to the cache
// folder, never beside them): each headword their index lists is found by
// a glob of its first letters, a regular expression of the whole word and
// a fuzzy search of the word with a letter changed.
TEST(MatchBook, RealEpwingBooks)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir tmp;
    const fs::path book = tmp.CopyIn(qxtest::FixturePath("epwing/basic"));
    fs::create_directories(tmp.Path() / "data");
    Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "data").u16string());
    d.SetCacheFolder((tmp.Path() / "cache").u16string());
    d.SelectGroup(u"REAL.grp", false);
    ASSERT_EQ(d.AddCatalog(ToU16Path(book / "CATALOGS")), 1);
    ASSERT_GE(d.GetDictionaryCount(), 2);
    d.SelectSearchMethod(kExactMethod);
    d.SetFoldLevels(F_CASE | F_WIDTH);
    struct { int nDict; std::u16string glob; std::u16string regex; std::u16string typo; std::u16string title; } cases[] = {
        {0, u"th*", u"^this$", u"thus", u"This"},
        {0, u"he?e", u"^h.re$", u"hare", u"Here"},
        {1, u"tok*", u"^tokyo$", u"tokio", u"Tokyo"},
    };
    for (const auto& c : cases) {
        d.SelectDictionary(c.nDict);
        for (int nMethod = 0; nMethod < 3; ++nMethod) {
            int n = nMethod == 0 ? d.SearchGlob(c.glob) : nMethod == 1 ? d.SearchRegex(c.regex) : d.SearchFuzzy(c.typo);
            bool bFound = false;
            for (int i = 0; i < n; ++i) {
                d.SelectItem(i);
                bFound = bFound || d.GetTitle().find(c.title) != std::u16string::npos;
            }
            EXPECT_TRUE(bFound) << Utf16ToUtf8(c.title) << " by method " << nMethod << " (" << n << " hits)";
        }
    }
    // An inflected form reaches its headword, after the exact hits (none).
    d.SelectDictionary(1);
    d.SetDeinflect(true);
    const int n = d.SearchWord(u"tokyos");
    ASSERT_EQ(n, 1);
    d.SelectItem(0);
    EXPECT_NE(d.GetTitle().find(u"Tokyo"), std::u16string::npos);
    std::u16string rule;
    EXPECT_EQ(d.GetHitMatch(0, &rule), Dictionary::MatchDeinflected);
    EXPECT_NE(rule.find(u"plural"), std::u16string::npos);
    // Nothing was written beside the books.
    for (const auto& e : fs::recursive_directory_iterator(book))
        EXPECT_FALSE(e.path().string().ends_with(".qxfold") || e.path().string().ends_with(".qxsugg")) << e.path();
    d.FinalizeDictionary();
}

// Stop while a glob lists the headwords of a book of many entries: the
// search ends, and the list it did not finish is not kept, so the next
// glob finds every match.
TEST(MatchBook, StopWhileListing)
{
    qxtest::CTempDir tmp;
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("MANY", "MANY");
    const uint32_t nText = sb.Text().AddArea(0x00, std::vector<uint8_t>(2048 * 40, 0));
    qxtest::CIndexBuilder ix(0x91);
    ix.EntriesPerNode(16);
    constexpr int kWords = 40000;
    for (int i = 0; i < kWords; ++i) {
        std::vector<uint8_t> key;
        for (char c : "W" + std::to_string(100000 + i)) {
            key.push_back(0x23);
            key.push_back(uint8_t(c));
        }
        ix.Add(key, {nText + uint32_t(i / 1000), uint16_t((i % 1000) * 2)}, {nText, 0});
    }
    qxtest::AddIndexArea(sb.Text(), ix, 0, {0x41, 0x55, 0x40});
    ASSERT_TRUE(book.Write(tmp.Path() / "books" / "MANY"));
    fs::create_directories(tmp.Path() / "data");
    Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "data").u16string());
    d.SetDictionaryPath((tmp.Path() / "books").u16string());
    d.SetCacheFolder((tmp.Path() / "cache").u16string());
    ASSERT_EQ(d.SelectGroup(u"MANY.grp", true), 1);
    d.SelectDictionary(0);
    d.SetFoldLevels(F_CASE);
    d.SetMaxHit(100000);
    std::atomic<bool> bDone{false};
    std::thread stopper([&]() {
        while (!bDone.load())
            d.Stop();
    });
    const int nStopped = d.SearchGlob(u"w1*");
    bDone = true;
    stopper.join();
    EXPECT_GE(nStopped, 0);
    EXPECT_LE(nStopped, kWords);
    EXPECT_EQ(d.SearchGlob(u"w1*"), kWords);
    EXPECT_EQ(d.SearchGlob(u"w10000?"), 10);
    d.FinalizeDictionary();
}

}  // namespace
