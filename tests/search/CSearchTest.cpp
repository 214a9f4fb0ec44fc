// CSearchTest.cpp -- the search over one or all dictionaries of a group:
// methods and markers, AND and NOT conditions, the romaji retry, hit limits
// and the truncated flag, incremental search, gathering in group order, and
// Stop from another thread during a long text scan; over books built here.
#include "search/CSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SearchTestBook.h"
#include "common/SharedTypes.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "support/Fixtures.h"

namespace {

using qxtest::SEARCH_KEY;
using qxtest::SEARCH_SUBBOOK;

// Lies above the 50 hits at which the incremental case stops and below the limit of 1000 set in
// that table, so the one key NUM can show both a cut list and a complete one.
constexpr int kNumEntries = 60;   // entries under the key NUM
// Must equal the number of entries named before the NUM loop in Subbooks: APPLE to ABC take 0 to
// 6, so NUM0 is entry 7. Adding a named entry means raising it.
constexpr int kFirstNum = 7;
// The stop test needs this well above 100, the page where it stops, and its closing full scan
// expects exactly this many hits.
constexpr int kScanPages = 300;

// Subbook 0: entries and every index area; subbook 1: two entries and a
// word index only; subbook 2: a long text without indexes.
std::vector<SEARCH_SUBBOOK> Subbooks()
{
    SEARCH_SUBBOOK a;
    a.dir = "FRUITS";
    a.entries = {"APPLE", "APRICOT", "BANANA", "CHERRY", "KURUMA", "AB", "ABC"};
    std::vector<int> num;
    for (int i = 0; i < kNumEntries; ++i) {
        a.entries.push_back("NUM" + std::to_string(i));
        num.push_back(kFirstNum + i);
    }
    // Keys are full-width capitals and the braces hold positions in a.entries. FRUIT covers
    // entries 0 to 3 and RED covers 0 and 3, which gives the AND and NOT cases both shared and
    // differing entries.
    a.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＡＰＲＩＣＯＴ", {1}}, {u"ＢＡＮＡＮＡ", {2}},
              {u"ＣＨＥＲＲＹ", {3}}, {u"ＦＲＵＩＴ", {0, 1, 2, 3}}, {u"ＲＥＤ", {0, 3}},
              {u"ＡＢ", {5}}, {u"ＡＢＣ", {6}}, {u"ＮＵＭ", num}};
    // KURUMA has no key in the word index, so a plain forward search for it finds nothing and a
    // hit on entry 4 proves the kana retry.
    a.kana = {{u"くるま", {4}}};
    a.endword = {{u"ＡＰＰＬＥ", {0}}, {u"ＢＡＮＡＮＡ", {2}}};
    // YELLOW is a key here but not in the word index. That is why an unmarked ^ YELLOW drops
    // nothing, while ^ @YELLOW drops entry 2.
    a.keyword = {{u"ＲＥＤ", {0, 3}}, {u"ＦＲＵＩＴ", {0, 1, 2, 3}}, {u"ＹＥＬＬＯＷ", {2}}};
    SEARCH_SUBBOOK b;
    b.dir = "MORE";
    b.entries = {"FIG", "LIME"};
    // Entry numbers start again at 0 in each subbook. FRUIT repeats a key of subbook 0, so a
    // search over the whole group has hits to gather from two dictionaries.
    b.word = {{u"ＦＲＵＩＴ", {0, 1}}};
    SEARCH_SUBBOOK c;
    c.dir = "SCAN";
    c.nFillerPages = kScanPages;
    // Subbook 3 has entries but no word index. Its three fields serve ComplexSearchRun, and an
    // exact search over the whole group gets nothing from it.
    SEARCH_SUBBOOK d;
    d.dir = "CPLX";
    d.entries = {"APPLE", "APRICOT", "BANANA", "CHERRY"};
    d.complex = {{"KIND", {{u"ＦＲＵＩＴ", {0, 1, 2, 3}}}},
                 {"COLOR", {{u"ＲＥＤ", {0, 3}}, {u"ＹＥＬＬＯＷ", {2}}}},
                 {"TASTE", {{u"ＳＷＥＥＴ", {1, 2}}}}};
    // The position in this list becomes the dictionary number that the tests pass to Search and
    // Found, so a new subbook belongs at the end and changes the counts in SetUp.
    return {a, b, c, d};
}

// Builds the book anew for each test, so options one test leaves set do not reach the next. Member
// order matters: opt must exist before search takes its address, and dir is destroyed after the
// group that opened the files in it.
class CSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        info = qxtest::WriteSearchBook(dir.Path() / "BOOK", Subbooks());
        // A fatal failure here keeps the test body from running, so the tests may index info[0] to
        // info[3] without checking.
        ASSERT_EQ(info.size(), 4u);
        ASSERT_EQ(group.AddCatalog((dir.Path() / "BOOK" / "CATALOGS").u16string()), 1);
        ASSERT_EQ(group.GetCount(), 4);
    }

    // Entry numbers of subbook nDict found by the last search, in list order
    // (a hit at the entry or at its heading, where text scans put it); -1
    // for a hit at no entry address or from another dictionary.
    std::vector<int> Found(int nDict) const
    {
        std::vector<int> out;
        const HIT_ITEM* h = search.GetItemList()->GetHits();
        for (int i = 0; i < search.GetCount(); ++i) {
            // The dictionary number is compared along with the address because page and offset can
            // be the same in two subbooks. A hit that matches nothing stays in the list as -1, so
            // a comparison with the expected numbers fails visibly.
            int n = -1;
            for (size_t e = 0; e < info[size_t(nDict)].entries.size(); ++e)
                if ((h[i].text == info[size_t(nDict)].entries[e] ||
                     h[i].text == info[size_t(nDict)].keys[e]) && h[i].dictNo == nDict)
                    n = int(e);
            out.push_back(n);
        }
        return out;
    }

    qxtest::CTempDir dir;
    std::vector<qxtest::SEARCH_BOOK_INFO> info;
    CEBGroup group;
    CEBXOpt opt;
    // Mutable so that Found, which is const, can still use it as a non-const object.
    mutable CSearch search{&opt};
};

// The second argument is a count, not an end: Range(7, 50) gives 7 to 56.
std::vector<int> Range(int first, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + i);
    return v;
}

// One row of SearchesOneBook. Rows are filled by position and may end early, leaving the defaults:
// the trailing 0, 3, 0, 1 of the hit limit row means no romaji retry, a limit of 3, not
// incremental, and truncated.
struct Case
{
    const char* szName;
    const char16_t* query;
    int nMethod;
    std::vector<int> expect;     // entry numbers of subbook 0
    int bRomakana = 0;
    int nMaxHit = 1000;
    int bIncremental = 0;
    int bTruncated = 0;
};

// The rows share one CSearch, so each search must also replace the list and the truncated flag
// left by the row before it.
TEST_F(CSearchTest, SearchesOneBook)
{
    // Some results come from two steps. AP*LE is split into prefix AP, entries 0 and 1, and suffix
    // LE, entry 0, and the AND leaves 0. A limit of 3 on the four FRUIT entries keeps 0 and 1 and
    // sets the flag. An empty word, as in "FRUIT & & RED", is passed over and does not empty the
    // AND.
    const Case kCases[] = {
        {"forward finds every key with the prefix", u"AP", kSearchForward, {0, 1}},
        {"exact finds the word only", u"APPLE", kSearchExact, {0}},
        {"exact AB is not ABC", u"AB", kSearchExact, {5}},
        {"forward AB finds ABC too", u"AB", kSearchForward, {5, 6}},
        {"lower case folded to the keys", u"apple", kSearchExact, {0}},
        {"final slash asks for exact", u"APPLE/", kSearchForward, {0}},
        {"final star asks for forward", u"AP*", kSearchExact, {0, 1}},
        {"AND keeps entries of both words", u"FRUIT & RED", kSearchExact, {0, 3}},
        {"NOT drops the entries of the word", u"FRUIT ^ RED", kSearchExact, {1, 2}},
        {"OR gathers both", u"APPLE | BANANA", kSearchExact, {0, 2}},
        {"AND without common entries", u"APPLE & BANANA", kSearchExact, {}},
        {"query ending in an operator", u"APPLE & ", kSearchExact, {0}},
        {"empty word inside the query", u"FRUIT & & RED", kSearchExact, {0, 3}},
        {"leading star: backward", u"*PLE", kSearchForward, {0}},
        {"backward method", u"NANA", kSearchBackward, {2}},
        {"inner star: prefix AND suffix", u"AP*LE", kSearchExact, {0}},
        {"keyword: each part a condition", u"@RED FRUIT", kSearchForward, {0, 3}},
        {"keyword method", u"YELLOW", kSearchKeyword, {2}},
        {"keyword and a NOT keyword", u"@FRUIT ^ @YELLOW", kSearchForward, {0, 1, 3}},
        {"NOT word of a method that finds nothing", u"@FRUIT ^ YELLOW", kSearchForward, {0, 1, 2, 3}},
        {"combined search without duplicates", u"APPLE", kSearchCombined, {0}},
        {"combined search with a keyword of two parts", u"RED FRUIT", kSearchCombined, {0, 3}},
        {"combined search of two words joined by AND", u"FRUIT & RED", kSearchCombined, {0, 3}},
        {"combined search of two words joined by NOT", u"FRUIT ^ RED", kSearchCombined, {1, 2}},
        {"text scan", u"BANANA", kSearchFullText, {2}},
        {"text scan AND", u"AP & APPLE", kSearchFullText, {0}},
        {"text scan NOT", u"AP ^ APPLE", kSearchFullText, {1}},
        {"romaji without retry", u"kuruma", kSearchForward, {}},
        {"romaji retried as kana", u"kuruma", kSearchForward, {4}, 1},
        {"romaji retried in a word after OR", u"APPLE | kuruma", kSearchForward, {0, 4}, 1},
        {"romaji retry needs romaji", u"kx", kSearchForward, {}, 1},
        {"hit limit keeps one less", u"FRUIT", kSearchExact, {0, 1}, 0, 3, 0, 1},
        {"incremental stops at 50", u"NUM", kSearchExact, Range(kFirstNum, 50), 0, 1000, 1, 1},
        {"all hits below the limit", u"NUM", kSearchExact, Range(kFirstNum, kNumEntries)},
        {"method out of range", u"APPLE", 9, {}},
        {"blank query", u"  ", kSearchForward, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        // The search reads its settings through the pointer to opt, so they have to be in place
        // before Search is called.
        opt.nSearchMethod = c.nMethod;
        opt.bRomakana = c.bRomakana;
        opt.nMaxHit = c.nMaxHit;
        opt.bIncremental = c.bIncremental;
        search.Search(&group, 0, c.query, 0);
        EXPECT_EQ(Found(0), c.expect);
        EXPECT_EQ(search.IsTruncated(), c.bTruncated);
        EXPECT_EQ(search.IsSearching(), 0);
    }
}

TEST_F(CSearchTest, MissingIndexFindsNothing)
{
    const struct { const char* szName; int nMethod; } kCases[] = {
        {"keyword", kSearchKeyword}, {"cross", kSearchCross}, {"backward", kSearchBackward}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        opt.nSearchMethod = c.nMethod;
        search.Search(&group, 1, u"FRUIT", 0);
        EXPECT_EQ(search.GetCount(), 0);
    }
    // The same word in the same subbook is found once the method has its index, so the zeros above
    // come from the missing indexes and not from the query.
    opt.nSearchMethod = kSearchExact;
    search.Search(&group, 1, u"FRUIT", 0);
    EXPECT_EQ(Found(1), (std::vector<int>{0, 1})) << "hits carry the number of their dictionary";
}

// The search starts from dictionary 1, yet the hits of dictionary 0 come first: the order is that
// of the group, not of the current dictionary.
TEST_F(CSearchTest, AllDictionariesInGroupOrder)
{
    opt.nSearchMethod = kSearchExact;
    opt.bSearchAllDict = 1;
    search.Search(&group, 1, u"FRUIT", 1);
    // Four entries of subbook 0 and two of subbook 1. The check is fatal because the loop reads
    // six hits.
    ASSERT_EQ(search.GetCount(), 6);
    const HIT_ITEM* h = search.GetHits();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h[i].dictNo, i < 4 ? 0 : 1);
        EXPECT_EQ(h[i].valid, 1);
        // Hits 4 and 5 are entries 0 and 1 of subbook 1, hence the subtraction of 4.
        const ADDRPTR& want = i < 4 ? info[0].entries[size_t(i)] : info[1].entries[size_t(i - 4)];
        EXPECT_EQ(h[i].text, want);
    }
}

// The steps build on each other: the four FRUIT hits must survive the calls that are refused
// outright, and be cleared by those that start but have nothing to search.
TEST_F(CSearchTest, FailedStartsLeaveNoStaleHits)
{
    opt.nSearchMethod = kSearchExact;
    search.Search(&group, 0, u"FRUIT", 0);
    ASSERT_EQ(search.GetCount(), 4);
    search.Search(&group, 0, nullptr, 0);
    EXPECT_EQ(search.GetCount(), 4) << "a null query changes nothing";
    // Set by hand to stand for a running search. It has to go back to 0 below, or the next call
    // would be refused too and keep its four hits.
    opt.bSearching = 1;
    search.Search(&group, 0, u"APPLE", 0);
    EXPECT_EQ(search.GetCount(), 4) << "a search while one runs keeps the list";
    opt.bSearching = 0;
    search.Search(&group, 7, u"APPLE", 0);
    EXPECT_EQ(search.GetCount(), 0) << "a dictionary that does not exist finds nothing";
    CEBGroup empty;
    // Fills the list again, so that the zero after the empty group shows a real clearing and not
    // the result of the step before.
    search.Search(&group, 0, u"FRUIT", 0);
    search.Search(&empty, 0, u"FRUIT", 0);
    EXPECT_EQ(search.GetCount(), 0) << "an empty group finds nothing";
}

// Stops the running search from another thread when the scan has read 100
// pages, and waits until the request is made.
struct STOPPER
{
    CSearch* pSearch;
    std::atomic<int> nCalls{0};
    // Stays -1 until the stop is made and then holds the page. Any value from 0 up also keeps the
    // callback from stopping, which the second scan uses.
    std::atomic<int> nStopsAt{-1};
};

void StopAtPage100(void* pContext, int, int nTotal, int nDone)
{
    STOPPER* s = static_cast<STOPPER*>(pContext);
    ++s->nCalls;
    // Acts once, at exactly page 100; the last condition shuts out later calls with the same
    // count.
    if (nTotal > 0 && nDone == 100 && s->nStopsAt.load() < 0) {
        s->nStopsAt = nDone;
        // The join holds the scan inside the callback, so Stop has to return without waiting for
        // the search to end; otherwise both threads would wait for each other. It also keeps s
        // valid for as long as the thread uses it.
        std::thread t([s] { s->pSearch->Stop(); });
        t.join();
    }
}

TEST_F(CSearchTest, StopFromAnotherThreadEndsTheScan)
{
    opt.nSearchMethod = kSearchFullText;
    STOPPER stopper{&search};
    search.SetProgressCallback(StopAtPage100, &stopper);
    search.Search(&group, 2, u"ZZ", 0);
    ASSERT_EQ(stopper.nStopsAt.load(), 100) << "the scan reports its pages";
    EXPECT_GT(search.GetCount(), 0) << "hits found before the stop are kept";
    // With one hit to a page, about 100 are found by the time of the stop. The margin to 110
    // allows for a few more, while a scan that ignored the stop would give 300.
    EXPECT_LT(search.GetCount(), 110) << "the scan ended soon after the stop";
    EXPECT_EQ(search.IsSearching(), 0);

    // A full scan afterwards: the stop request does not outlive its search.
    STOPPER none{nullptr};
    // Marks the stop as already made, so the callback never reaches the null pSearch.
    none.nStopsAt = 0;
    search.SetProgressCallback(StopAtPage100, &none);
    search.Search(&group, 2, u"ZZ", 0);
    EXPECT_EQ(search.GetCount(), kScanPages);
}

// Shows that the first field and the later ones differ: a first keyword without hits is ignored,
// while a later one without hits leaves nothing.
TEST_F(CSearchTest, ComplexSearchAndsTheFieldsGiven)
{
    // There are five keyword slots but the book has three fields, so "X" and "Y" have no field to
    // search. A null and an empty string both count as not given. With FR and YEL, the first gives
    // entries 0 to 3, the second 2, and the AND leaves 2.
    const struct
    {
        const char* szName;
        const char* k[5];
        std::vector<int> expect;
    } kCases[] = {
        {"first field only", {"FRUIT", nullptr, nullptr, nullptr, nullptr}, {0, 1, 2, 3}},
        {"two fields", {"FRUIT", "RED", nullptr, nullptr, nullptr}, {0, 3}},
        {"three fields", {"FRUIT", "YELLOW", "SWEET", nullptr, nullptr}, {2}},
        {"second field only", {"", "RED", nullptr, nullptr, nullptr}, {0, 3}},
        {"third field only", {nullptr, nullptr, "SWEET", nullptr, nullptr}, {1, 2}},
        {"prefix of a key", {"FR", "YEL", nullptr, nullptr, nullptr}, {2}},
        {"keywords beyond the fields are passed over", {"FRUIT", nullptr, nullptr, "X", "Y"}, {0, 1, 2, 3}},
        {"a first field that finds nothing takes no part", {"BLUE", "RED", nullptr, nullptr, nullptr}, {0, 3}},
        {"a later field that finds nothing empties the AND", {"FRUIT", "BLUE", nullptr, nullptr, nullptr}, {}},
        {"nothing given", {nullptr, nullptr, nullptr, nullptr, nullptr}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        search.ComplexSearchRun(&group, 3, 0, c.k[0], c.k[1], c.k[2], c.k[3], c.k[4]);
        EXPECT_EQ(Found(3), c.expect);
    }
    ASSERT_EQ(search.GetComplexCount(), 3);
    // The title is Shift_JIS with two bytes to a letter: 0x82 0x62 is the full-width C.
    EXPECT_STREQ(search.GetComplexItem(1)->title, "\x82\x62\x82\x6e\x82\x6b\x82\x6e\x82\x71")
        << "COLOR in full-width letters";
    EXPECT_EQ(search.GetComplexItem(1)->search.id, 0x91u);
    EXPECT_EQ(search.GetComplexItem(3), nullptr);
    // The group number counts from 0 and this book has one group, so 1 is already out of range.
    EXPECT_EQ(search.ComplexSearchRun(&group, 3, 1, "FRUIT", nullptr, nullptr, nullptr, nullptr), 0)
        << "a group the book does not have";
    EXPECT_EQ(search.ComplexSearchRun(&group, 0, 0, "FRUIT", nullptr, nullptr, nullptr, nullptr), 0)
        << "a book without complex search";
}

// The search afterwards finds its four entries, so a Stop made while nothing runs is not kept and
// does not cancel the next search.
TEST_F(CSearchTest, StopWithoutSearchDoesNothing)
{
    search.Stop();
    EXPECT_EQ(search.IsSearching(), 0);
    opt.nSearchMethod = kSearchExact;
    search.Search(&group, 0, u"FRUIT", 0);
    EXPECT_EQ(search.GetCount(), 4);
}

}  // namespace

namespace {

// The real EPWING book: subbook 0 (test) has This, That and Here, subbook 1
// (chimei) OmegaT, Tokyo and saitama, in forward indexes of area 0x91.
struct REAL_HIT
{
    int nDict;
    uint32_t page;
    int16_t offs;
};

// bAll goes both into the option and into the last argument of Search; the rows that set it expect
// hits from the whole group.
struct RealCase
{
    const char* szName;
    const char16_t* query;
    int nMethod;
    int bAll;
    int nDict;
    std::vector<REAL_HIT> expect;
};

TEST(CSearchRealBook, FindsHeadingsOfTheRealBook)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    CEBGroup group;
    ASSERT_EQ(group.AddCatalog(qxtest::FixturePath("epwing/basic/CATALOGS").u16string()), 1);
    ASSERT_EQ(group.GetCount(), 2);
    // Offsets tell the entries apart: This is at 2, That at 36 and Here at 70. The kanji scan
    // reports 48, where the text matched, and not 44, where the entry Tokyo begins. In the NOT
    // row, T finds three entries and Tokyo takes away the one in subbook 1.
    const RealCase kCases[] = {
        {"forward: first characters", u"Th", kSearchForward, 0, 0, {{0, 2, 2}, {0, 2, 36}}},
        {"forward: one character", u"H", kSearchForward, 0, 0, {{0, 2, 70}}},
        {"exact: the whole heading", u"That", kSearchExact, 0, 0, {{0, 2, 36}}},
        {"exact: a prefix is not enough", u"Tha", kSearchExact, 0, 0, {}},
        {"lower case query", u"omega", kSearchForward, 0, 1, {{1, 2, 2}}},
        {"upper case query of a lower-case heading", u"SAITAMA", kSearchExact, 0, 1, {{1, 2, 80}}},
        {"both subbooks in group order", u"t", kSearchForward, 1, 0, {{0, 2, 2}, {0, 2, 36}, {1, 2, 44}}},
        {"AND across two words of one entry", u"Tok & Tokyo/", kSearchForward, 0, 1, {{1, 2, 44}}},
        {"NOT", u"T ^ Tokyo", kSearchForward, 1, 0, {{0, 2, 2}, {0, 2, 36}}},
        {"text scan of kanji", u"東京", kSearchFullText, 0, 1, {{1, 2, 48}}},
    };
    for (const RealCase& c : kCases) {
        SCOPED_TRACE(c.szName);
        // New options and a new search for each row, so nothing carries over but the open group.
        // opt comes first because search keeps its address.
        CEBXOpt opt;
        CSearch search(&opt);
        opt.nSearchMethod = c.nMethod;
        opt.bSearchAllDict = c.bAll;
        search.Search(&group, c.nDict, c.query, c.bAll);
        ASSERT_EQ(search.GetCount(), int(c.expect.size()));
        for (size_t i = 0; i < c.expect.size(); ++i) {
            const HIT_ITEM& h = search.GetHits()[i];
            EXPECT_EQ(h.dictNo, c.expect[i].nDict) << i;
            EXPECT_EQ(h.text.page, c.expect[i].page) << i;
            EXPECT_EQ(h.text.offs, c.expect[i].offs) << i;
        }
    }
}

}  // namespace
