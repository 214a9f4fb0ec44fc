// CEBIndexSearchTest.cpp -- searches of books through their index areas,
// over books written by the index builder: trees of several levels in every
// key layout, the four leaf families plain and grouped, kana folding,
// exact and forward search, limits, inflection retries, end-word, keyword
// and cross searches, damaged pages.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/reader/IndexTestBook.h"

using namespace indextest;
using qxtest::BOOK_ADDR;
using qxtest::CIndexBuilder;

namespace {

constexpr std::array<uint8_t, 3> kWordStyle = {0x41, 0x55, 0x40};
constexpr std::array<uint8_t, 3> kKanaStyle = {0x00, 0x00, 0x00};

ADDRPTR Ptr(BOOK_ADDR a)
{
    ADDRPTR p;
    p.page = a.page;
    p.offs = int16_t(a.offset);
    return p;
}

// Text address of word n of a generated index.
BOOK_ADDR TextOf(int n)
{
    return Addr(uint32_t(1000 + n / 100), uint16_t((n % 100) * 20));
}

BOOK_ADDR HeadOf(int n)
{
    return Addr(uint32_t(5000 + n / 100), uint16_t((n % 100) * 20));
}

std::string WordOf(int n)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "W%04d", n);
    return sz;
}

// The text pages of the delivered hits.
std::vector<ADDRPTR> Delivered(CEBReader& r, int nLastCond = 0)
{
    CItemList list;
    int n = r.DeliverHits(&list, 0, nLastCond);
    std::vector<ADDRPTR> out;
    for (int i = 0; i < n; ++i)
        out.push_back(list.GetHits()[i].text);
    return out;
}

// One index layout of the generated word index.
struct LAYOUT
{
    const char* szName;
    uint8_t id;
    bool bGrouped;
    int nLeafKey;
    int nNodeKey;
    bool bWholeNodeKeys;   // node keys are not cut: a lookup reads one path
};

const LAYOUT kLayouts[] = {
    {"family 2, variable keys", 0x91, false, 0, 0, true},
    {"family 2, fixed node keys cut to 7 bytes", 0x91, false, 0, 7, false},
    {"family 2, fixed keys padded to 30 bytes", 0x91, false, 30, 30, true},
    {"family 2 grouped", 0x91, true, 0, 0, true},
    {"family 1, variable keys", 0x40, false, 0, 0, true},
    {"family 1 grouped, fixed leaf keys", 0x40, true, 12, 0, true},
};

constexpr int kWords = 2000;

void AddWords(CIndexBuilder& ix, int nWords)
{
    for (int i = 0; i < nWords; ++i)
        ix.Add(Key(WordOf(i)), TextOf(i), HeadOf(i));
}

}  // namespace

TEST(CEBIndexSearch, TreesOfSeveralLevels)
{
    for (const LAYOUT& l : kLayouts) {
        CIndexBook book;
        CIndexBuilder ix(l.id);
        ix.Grouped(l.bGrouped).LeafKeyLength(l.nLeafKey).NodeKeyLength(l.nNodeKey).EntriesPerLeaf(20).EntriesPerNode(8);
        AddWords(ix, kWords);
        qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
        ASSERT_TRUE(book.Open()) << l.szName;
        ASSERT_GE(ix.Levels().size(), 4u) << l.szName << ": a tree of several levels";
        CEBReader& r = book.Reader();
        const int nDepth = int(ix.Levels().size());
        for (int i = 0; i < kWords; i += 37) {
            r.ClearHits();
            ASSERT_EQ(r.WordSearch(WordOf(i).c_str(), 1, 0, 0), 1) << l.szName << ": " << WordOf(i);
            if (l.bWholeNodeKeys) {
                EXPECT_LE(r.IndexSearch().GetPagesRead(), nDepth + 1) << l.szName << ": " << WordOf(i);
            }
            std::vector<ADDRPTR> hits = Delivered(r);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0], Ptr(TextOf(i))) << l.szName << ": " << WordOf(i);
        }
        r.ClearHits();
        EXPECT_EQ(r.WordSearch("w01", 0, 0, 0), 100) << l.szName << ": W0100-W0199";
        EXPECT_EQ(Delivered(r).front(), Ptr(TextOf(100))) << l.szName;
        r.ClearHits();
        EXPECT_EQ(r.WordSearch("W2", 0, 0, 0), 0) << l.szName << ": after the last key";
        r.ClearHits();
        EXPECT_EQ(r.WordSearch("A", 0, 0, 0), 0) << l.szName << ": before the first key";
    }
}

TEST(CEBIndexSearch, ExactAndForward)
{
    CIndexBook book;
    CIndexBuilder ix(0x91);
    const char* kKeys[] = {"AB", "ABC", "ABD", "AC", "B"};
    for (int i = 0; i < 5; ++i)
        ix.Add(Key(kKeys[i]), Addr(uint32_t(100 + i), 0), Addr(uint32_t(200 + i), 0));
    ix.Add(Key("AB"), Addr(100, 0), Addr(200, 0));   // the same entry twice
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    struct Case
    {
        const char* szName;
        std::string query;
        int bExact;
        int nExpect;
    };
    const Case kCases[] = {
        {"exact AB is not ABC", "AB", 1, 1},
        {"forward AB finds ABC and ABD", "AB", 0, 3},
        {"lower case folds", "ab", 0, 3},
        {"full-width query", Sjis("ＡＢＣ"), 1, 1},
        {"longer than every key", "ABCD", 0, 0},
        {"empty query", "", 0, 0},
        {"only marks: normalises to nothing", Sjis("・"), 0, 0},
    };
    for (const Case& c : kCases) {
        r.ClearHits();
        EXPECT_EQ(r.WordSearch(c.query.c_str(), c.bExact, 0, 0), c.nExpect) << c.szName;
    }
}

TEST(CEBIndexSearch, HitLimitAndTruncation)
{
    CIndexBook book;
    CIndexBuilder ix(0x91);
    AddWords(ix, 300);
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    struct Case
    {
        const char* szName;
        int nMax;
        int bIncremental;
        int nExpect;
        int bTruncated;
    };
    const Case kCases[] = {
        {"limit 3", 3, 0, 2, 1},
        {"incremental", 100000, 1, 50, 1},
        {"no limit reached", 100000, 0, 300, 0},
    };
    for (const Case& c : kCases) {
        r.ClearHits();
        r.SetMaxHits(c.nMax);
        r.SetIncremental(c.bIncremental);
        EXPECT_EQ(r.WordSearch("W", 0, 0, 0), c.nExpect) << c.szName;
        EXPECT_EQ(r.IsTruncated(), c.bTruncated) << c.szName;
    }
}

TEST(CEBIndexSearch, KanaIndexes)
{
    // A kana index (style 0,0,0) keyed by the normalised reading, grouped
    // with the readings as written, and a word index beside it.
    CIndexBook book;
    CIndexBuilder kana(0x90);
    kana.Grouped();
    kana.AddGroup(Key("かつこう"), {}, {{Key("がっこう"), Addr(10, 0), Addr(20, 0)},
                                        {Key("かっこう"), Addr(11, 0), Addr(21, 0)}});
    kana.Add(Key("かな"), Addr(12, 0), Addr(22, 0));
    kana.AddGroup(Key("らあめん"), {}, {{Key("らーめん"), Addr(13, 0), Addr(23, 0)}});
    qxtest::AddIndexArea(book.File(), kana, 0, kKanaStyle);
    CIndexBuilder word(0x91);
    word.Add(Key("ＫＡＮＡ"), Addr(14, 0), Addr(24, 0));
    qxtest::AddIndexArea(book.File(), word, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    struct Case
    {
        const char* szName;
        std::string query;
        int bExact;
        int nLoose;
        std::vector<uint32_t> pages;
    };
    const Case kCases[] = {
        {"katakana query finds hiragana keys", Sjis("カ"), 0, 0, {11, 12}},
        {"loosely also the voiced member", Sjis("カ"), 0, 1, {10, 11, 12}},
        {"grouped: only the member written so", Sjis("がっこう"), 1, 0, {10}},
        {"grouped: katakana of the member", Sjis("ガッコウ"), 1, 0, {10}},
        {"loose matching takes the whole group", Sjis("がっこう"), 1, 1, {10, 11}},
        {"long vowel folds in the kana index", Sjis("ラーメン"), 1, 0, {13}},
        {"letters go to the word index", "kana", 1, 0, {14}},
    };
    for (const Case& c : kCases) {
        r.ClearHits();
        r.SetLooseMatch(c.nLoose);
        r.WordSearch(c.query.c_str(), c.bExact, 0, 0);
        std::vector<uint32_t> pages;
        for (const ADDRPTR& a : Delivered(r))
            pages.push_back(a.page);
        EXPECT_EQ(pages, c.pages) << c.szName;
    }
}

TEST(CEBIndexSearch, InflectionRetries)
{
    CIndexBook book;
    CIndexBuilder word(0x91);
    word.Add(Key("ＡＰＰＬＥ"), Addr(30, 0), Addr(40, 0));
    qxtest::AddIndexArea(book.File(), word, 0, kWordStyle);
    CIndexBuilder kana(0x90);
    kana.Add(Key("とうふ"), Addr(31, 0), Addr(41, 0));          // どうぶ, normalised
    qxtest::AddIndexArea(book.File(), kana, 0, kKanaStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    struct Case
    {
        const char* szName;
        std::string query;
        int bInflect;
        int bExact;
        int nExpect;
    };
    const Case kCases[] = {
        {"apples through its stem", "apples", 1, 0, 1},
        {"no retry without the option", "apples", 0, 0, 0},
        {"no retry for an exact search", "apples", 1, 1, 0},
        {"shortened down to three characters", Sjis("どうぶつえん"), 1, 0, 1},
        {"never below three characters", Sjis("どうかな"), 1, 0, 0},
    };
    for (const Case& c : kCases) {
        r.ClearHits();
        r.SetInflect(c.bInflect);
        EXPECT_EQ(r.WordSearch(c.query.c_str(), c.bExact, 0, 0), c.nExpect) << c.szName;
    }
}

TEST(CEBIndexSearch, EndwordSearch)
{
    CIndexBook book;
    CIndexBuilder ix(0x71);
    const char* kWordsEnd[] = {"SEARCH", "RESEARCH", "MARCH", "MARS"};
    for (int i = 0; i < 4; ++i)
        ix.Add(qxtest::ReverseJis(Key(kWordsEnd[i])), Addr(uint32_t(50 + i), 0), Addr(uint32_t(60 + i), 0));
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    EXPECT_EQ(r.HaveEndwordSearch(), 1);
    EXPECT_EQ(r.HaveWordSearch(), 0);
    struct Case
    {
        const char* szName;
        const char* szQuery;
        int nExpect;
    };
    const Case kCases[] = {
        {"common ending", "rch", 3},
        {"whole word and its longer form", "search", 2},
        {"nothing ends so", "xyz", 0},
    };
    for (const Case& c : kCases) {
        r.ClearHits();
        EXPECT_EQ(r.EndwordSearch(c.szQuery, 0, 0), c.nExpect) << c.szName;
    }
}

// A keyword index (family 3) over three entries with headings:
//   entry 1 (page 70): NEW, YORK; entry 2 (page 71): NEW; entry 3 (page 72):
//   NEWYORK, grouped under one header whose heading the members share.
TEST(CEBIndexSearch, KeywordConditions)
{
    CIndexBook book;
    qxtest::CTextBytes heads;
    heads.Ascii("ONE").Esc(0x0A).Ascii("TWO").Esc(0x0A);
    uint32_t nHeads = book.File().AddArea(0x05, heads.Data());
    CIndexBuilder ix(0x81);
    ix.Grouped();
    ix.AddGroup(Key("ＮＥＷ"), Addr(nHeads, 0), {{{}, Addr(70, 0), {}}, {{}, Addr(71, 0), {}}});
    ix.AddGroup(Key("ＹＯＲＫ"), Addr(nHeads, 0), {{{}, Addr(70, 0), {}}});
    ix.Add(Key("ＮＥＷＹＯＲＫ"), Addr(72, 0), Addr(nHeads, 8));
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    struct Case
    {
        const char* szName;
        const char* szQuery;
        int nCondIn;
        int nCondOut;
        std::vector<uint32_t> pages;
    };
    const Case kCases[] = {
        {"two words, both conditions", "new york", 0, 1, {70}},
        {"quoted: one condition", "\"new york\"", 0, 0, {72}},
        {"one word, forward", "new", 0, 0, {70, 71, 72}},
        {"counter numbers on from the caller", "new york", 2, 3, {70}},
        {"ideographic space separates", "new\x81\x40york", 0, 1, {70}},
    };
    for (const Case& c : kCases) {
        r.ClearHits();
        int nCond = c.nCondIn;
        r.KeywordSearch(c.szQuery, &nCond, 0);
        EXPECT_EQ(nCond, c.nCondOut) << c.szName;
        std::vector<uint32_t> pages;
        for (const ADDRPTR& a : Delivered(r, nCond))
            pages.push_back(a.page);
        EXPECT_EQ(pages, c.pages) << c.szName;
    }
    // Members without a heading take the one after the previous heading.
    r.ClearHits();
    int nCond = 0;
    ASSERT_EQ(r.KeywordSearch("new", &nCond, 0), 3);
    CItemList list;
    ASSERT_EQ(r.DeliverHits(&list, 0, 0), 3);
    EXPECT_EQ(list.GetHits()[0].head, Ptr(Addr(nHeads, 0)));
    EXPECT_EQ(list.GetHits()[1].head.page, nHeads);
    EXPECT_EQ(list.GetHits()[1].head.offs, 8) << "the heading after ONE and its line break";
    EXPECT_EQ(r.CrossSearch("new", &nCond, 0), 0) << "no cross index";
}

TEST(CEBIndexSearch, WordModeCutsPunctuation)
{
    CIndexBook book;
    CIndexBuilder ix(0x80);
    ix.Add(Key("ＥＮＤ"), Addr(80, 0), Addr(81, 0));
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    int nCond = 0;
    r.SetWordMode(0);
    EXPECT_EQ(r.CrossSearch("end?!", &nCond, 0), 0);
    r.ClearHits();
    r.SetWordMode(1);
    EXPECT_EQ(r.CrossSearch("end?!", &nCond, 0), 1);
    r.ClearHits();
    EXPECT_EQ(r.WordSearch("end", 0, 0, 0), 1) << "without word indexes the cross index answers";
}

TEST(CEBIndexSearch, FamilyFourAndConditionsByArea)
{
    CIndexBook book;
    CIndexBuilder a(0xA0), b(0xA1);
    a.Grouped().AddGroup(Key("１２"), {}, {{{}, Addr(90, 0), Addr(95, 0)}, {{}, Addr(91, 0), Addr(96, 0)}});
    b.Add(Key("ＲＥＤ"), Addr(91, 0), Addr(96, 0));
    uint32_t nA = qxtest::AddIndexArea(book.File(), a);
    uint32_t nB = qxtest::AddIndexArea(book.File(), b);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    AREA_INFO areaA = *r.FindAreaById(0xA0), areaB = *r.FindAreaById(0xA1);
    EXPECT_EQ(areaA.firstPage, nA);
    EXPECT_EQ(areaB.firstPage, nB);
    r.ClearHits();
    EXPECT_EQ(r.SearchArea(areaA, "12", 0), 2);
    EXPECT_EQ(r.SearchArea(areaB, "red", 1), 2);
    std::vector<ADDRPTR> hits = Delivered(r, 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].page, 91u);
}

TEST(CEBIndexSearch, DamagedPages)
{
    struct Case
    {
        const char* szName;
        uint32_t nPageOfArea;   // page of the area to damage
        int nOffset;
        std::vector<uint8_t> bytes;
        bool bSelfChild;        // the root's first child is the root
        int nExpect;
    };
    // The index: root (page 0 of the area), two leaves (pages 1 and 2) of
    // A1 A2 A3 and A4 B1 B2. A leaf entry: length byte, 4 key bytes, text
    // and heading addresses.
    const Case kCases[] = {
        {"undamaged", 0, 0, {}, false, 4},
        {"root points at itself", 0, 0, {}, true, 0},
        {"leaf of an unknown kind", 1, 0, {0x85}, false, 0},
        {"root of leaf kind 0x81", 0, 0, {0x81}, false, 0},
        {"entry count beyond the page", 1, 2, {0xFF, 0xFF}, false, 3},
        {"end marker in the first leaf", 1, 4 + 1 + 4 + 4, {0x08, 0x01}, false, 2},
        {"intermediate page without entries", 0, 2, {0, 0}, false, 0},
    };
    for (const Case& c : kCases) {
        CIndexBook book;
        CIndexBuilder ix(0x91);
        ix.EntriesPerLeaf(3);
        uint32_t nPage = 100;
        for (const char* k : {"A1", "A2", "A3", "A4", "B1", "B2"}) {
            ix.Add(Key(k), Addr(nPage, 0), Addr(nPage, 0));
            ++nPage;
        }
        uint32_t nFirst = qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
        std::vector<uint8_t> bytes = c.bytes;
        int nOffset = c.nOffset;
        if (c.bSelfChild) {
            bytes = {uint8_t(nFirst >> 24), uint8_t(nFirst >> 16), uint8_t(nFirst >> 8), uint8_t(nFirst)};
            nOffset = 4 + 1 + 4;
        }
        if (!bytes.empty())
            book.File().Put(nFirst + c.nPageOfArea, uint32_t(nOffset), bytes);
        ASSERT_TRUE(book.Open()) << c.szName;
        book.Reader().ClearHits();
        EXPECT_EQ(book.Reader().WordSearch("A", 0, 0, 0), c.nExpect) << c.szName;
    }
}

TEST(CEBIndexSearch, StopFlagEndsTheScan)
{
    CIndexBook book;
    CIndexBuilder ix(0x91);
    AddWords(ix, 50);
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    r.ClearHits();
    r.Stop();
    EXPECT_EQ(r.WordSearch("W", 0, 0, 0), 0);
    r.ClearHits();
    EXPECT_EQ(r.WordSearch("W", 0, 0, 0), 50) << "ClearHits clears the stop flag";
}

TEST(CEBIndexSearch, NotABook)
{
    CEBReader r;
    EXPECT_EQ(r.WordSearch("A", 0, 0, 0), 0);
    EXPECT_EQ(r.ScanText("A", nullptr, nullptr, 0), 0);
    EXPECT_EQ(r.ParseMenu(2, 0), 0);
    EXPECT_EQ(r.SelectComplexGroup(0), 0);
    EXPECT_EQ(r.HaveWordSearch(), 0);
    EXPECT_STREQ(r.GetSearchName(0), "");
}
