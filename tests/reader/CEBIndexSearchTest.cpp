// CEBIndexSearchTest.cpp -- the searches of a book over books written by
// the index builder: which areas a word search reads, kana folding, exact
// and forward search, limits, inflection retries, end-word, keyword and
// cross searches, the stop flag and what a book offers.
#include <gtest/gtest.h>

#include "tests/reader/IndexTestBook.h"

using namespace indextest;
using qxtest::BOOK_ADDR;
using qxtest::CIndexBuilder;

TEST(CEBIndexSearch, ExactAndForward)
{
    CIndexBook book;
    CIndexBuilder ix(0x91);
    const char* kKeys[] = {"AB", "ABC", "ABD", "AC", "B"};
    for (int i = 0; i < 5; ++i)
        ix.Add(Key(kKeys[i]), Addr(uint32_t(100 + i), 0), Addr(uint32_t(200 + i), 0));
    // Both copies have the same text address and merge in the hit store, so exact AB still counts
    // 1.
    ix.Add(Key("AB"), Addr(100, 0), Addr(200, 0));   // the same entry twice
    // Letters become two-byte codes in a key, hence 127 x 2 = 254. The over-long queries below add
    // three letters; if they were silently cut to the limit they would match this key, and the
    // expected 0 rules that out.
    const std::string kLong(127, 'A');   // 254 bytes: the longest key a query reaches
    ix.Add(Key(kLong), Addr(110, 0), Addr(210, 0));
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
    // Forward AB counts the key AB itself along with ABC and ABD, which makes 3. A query that
    // normalises to nothing must find nothing, although an empty prefix would fit every key.
    const Case kCases[] = {
        {"exact AB is not ABC", "AB", 1, 1},
        {"forward AB finds ABC and ABD", "AB", 0, 3},
        {"lower case folds", "ab", 0, 3},
        {"full-width query", Sjis("ＡＢＣ"), 1, 1},
        {"longer than every key", "ABCD", 0, 0},
        {"empty query", "", 0, 0},
        {"only marks: normalises to nothing", Sjis("・"), 0, 0},
        {"the longest key exactly", kLong, 1, 1},
        {"a query whose key is too long is no exact match of its start", kLong + "AAA", 1, 0},
        {"a query whose key is too long is no forward match of its start", kLong + "AAA", 0, 0},
    };
    for (const Case& c : kCases) {
        // The cases share one reader, and hits stay in its store until they are cleared or
        // delivered, so leftovers would mix with the next count.
        r.Index().ClearHits();
        EXPECT_EQ(r.Index().WordSearch(c.query.c_str(), c.bExact, 0, 0), c.nExpect) << c.szName;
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
    // The incremental case sets a limit far above the 300 words, so its 50 can come from the
    // incremental mode alone.
    const Case kCases[] = {
        {"limit 3", 3, 0, 2, 1},
        {"incremental", 100000, 1, 50, 1},
        {"no limit reached", 100000, 0, 300, 0},
    };
    // Limit and incremental mode persist in the reader, so both are set for each case. ClearHits
    // also drops the truncated flag left by the case before.
    for (const Case& c : kCases) {
        r.Index().ClearHits();
        r.Index().SetMaxHits(c.nMax);
        r.Index().SetIncremental(c.bIncremental);
        EXPECT_EQ(r.Index().WordSearch("W", 0, 0, 0), c.nExpect) << c.szName;
        EXPECT_EQ(r.Index().IsTruncated(), c.bTruncated) << c.szName;
    }
}

TEST(CEBIndexSearch, KanaIndexes)
{
    // A kana index (style 0,0,0) keyed by the normalised reading, grouped
    // with the readings as written, and a word index beside it.
    CIndexBook book;
    CIndexBuilder kana(0x90);
    kana.Grouped();
    // The group key folds the voiced and small kana of both members, so one lookup reaches the
    // group, and the reading stored with each member then tells them apart.
    kana.AddGroup(Key("かつこう"), {}, {{Key("がっこう"), Addr(10, 0), Addr(20, 0)},
                                        {Key("かっこう"), Addr(11, 0), Addr(21, 0)}});
    kana.Add(Key("かな"), Addr(12, 0), Addr(22, 0));
    // The long vowel mark is keyed as the vowel it lengthens: らーめん becomes らあめん, which is also
    // what the query ラーメン must turn into.
    kana.AddGroup(Key("らあめん"), {}, {{Key("らーめん"), Addr(13, 0), Addr(23, 0)}});
    qxtest::AddIndexArea(book.File(), kana, 0, kKanaStyle);
    CIndexBuilder word(0x91);
    // This entry lies in the word index alone, so finding page 14 shows that a query in letters
    // reaches that index.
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
    // The key of カ is a prefix of both かつこう and かな. Strict matching then drops page 10, as がっこう
    // does not begin with か as written; loose matching skips that comparison and keeps it.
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
        r.Index().ClearHits();
        r.Index().SetLooseMatch(c.nLoose);
        // The count is ignored because the delivered pages say more: they show which member of a
        // group answered.
        r.Index().WordSearch(c.query.c_str(), c.bExact, 0, 0);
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
    // どうぶつえん is normalised and loses characters from its end until とうふ matches, at three
    // characters. どうかな stops at とうか, which does not match; two characters, とう, would have matched,
    // so the 0 shows where the shortening ends.
    const Case kCases[] = {
        {"apples through its stem", "apples", 1, 0, 1},
        {"no retry without the option", "apples", 0, 0, 0},
        {"no retry for an exact search", "apples", 1, 1, 0},
        {"shortened down to three characters", Sjis("どうぶつえん"), 1, 0, 1},
        {"never below three characters", Sjis("どうかな"), 1, 0, 0},
    };
    for (const Case& c : kCases) {
        r.Index().ClearHits();
        // The option persists between searches, so each case sets it; an exact search ignores it,
        // as the third case shows.
        r.Index().SetInflect(c.bInflect);
        EXPECT_EQ(r.Index().WordSearch(c.query.c_str(), c.bExact, 0, 0), c.nExpect) << c.szName;
    }
}

TEST(CEBIndexSearch, EndwordSearch)
{
    CIndexBook book;
    CIndexBuilder ix(0x71);
    const char* kWordsEnd[] = {"SEARCH", "RESEARCH", "MARCH", "MARS"};
    // An end-word index stores its keys reversed, which turns a search for an ending into a
    // forward search. The query rch becomes HCR and is a prefix of HCRAES, HCRAESER and HCRAM, but
    // not of SRAM.
    for (int i = 0; i < 4; ++i)
        ix.Add(qxtest::ReverseJis(Key(kWordsEnd[i])), Addr(uint32_t(50 + i), 0), Addr(uint32_t(60 + i), 0));
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    EXPECT_EQ(r.Index().HaveEndwordSearch(), 1);
    // An end-word index does not count as a word search, since its keys are reversed.
    EXPECT_EQ(r.Index().HaveWordSearch(), 0);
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
        r.Index().ClearHits();
        EXPECT_EQ(r.Index().EndwordSearch(c.szQuery, 0, 0), c.nExpect) << c.szName;
    }
}

// A keyword index (family 3) over three entries with headings:
//   entry 1 (page 70): NEW, YORK; entry 2 (page 71): NEW; entry 3 (page 72):
//   NEWYORK, grouped under one header whose heading the members share.
TEST(CEBIndexSearch, KeywordConditions)
{
    CIndexBook book;
    qxtest::CTextBytes heads;
    // ONE with its line break fills 8 bytes, so TWO starts at offset 8 of the area. The heading
    // checks below depend on this.
    heads.Ascii("ONE").Esc(0x0A).Ascii("TWO").Esc(0x0A);
    uint32_t nHeads = book.File().AddArea(0x05, heads.Data());
    CIndexBuilder ix(0x81);
    ix.Grouped();
    // The members carry no heading of their own. The first takes the heading given with the group,
    // at offset 0, and the second takes the one that follows it in the text, at offset 8.
    ix.AddGroup(Key("ＮＥＷ"), Addr(nHeads, 0), {{{}, Addr(70, 0), {}}, {{}, Addr(71, 0), {}}});
    // Page 70 is also in the NEW group, which makes it the one entry that meets both words.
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
    // In "new york" the first word marks pages 70, 71 and 72 with condition 0, and york raises
    // page 70 to 1. Page 72 begins with NEW but not with YORK, so it drops out. In quotes the two
    // words form the single key NEWYORK, and the counter does not move.
    const Case kCases[] = {
        {"two words, both conditions", "new york", 0, 1, {70}},
        {"quoted: one condition", "\"new york\"", 0, 0, {72}},
        {"one word, forward", "new", 0, 0, {70, 71, 72}},
        {"counter numbers on from the caller", "new york", 2, 3, {70}},
        {"ideographic space separates", "new\x81\x40york", 0, 1, {70}},
    };
    for (const Case& c : kCases) {
        r.Index().ClearHits();
        // The counter is both input and output: it enters as the number for the first word and
        // leaves as that of the last, so a copy is passed and the case stays unchanged.
        int nCond = c.nCondIn;
        r.Index().KeywordSearch(c.szQuery, &nCond, 0);
        EXPECT_EQ(nCond, c.nCondOut) << c.szName;
        std::vector<uint32_t> pages;
        // Delivering with the final counter value selects the hits that met every word; those that
        // met just the first keep a lower mark and are left out.
        for (const ADDRPTR& a : Delivered(r, nCond))
            pages.push_back(a.page);
        EXPECT_EQ(pages, c.pages) << c.szName;
    }
    // Members without a heading take the one after the previous heading.
    r.Index().ClearHits();
    int nCond = 0;
    ASSERT_EQ(r.Index().KeywordSearch("new", &nCond, 0), 3);
    CItemList list;
    ASSERT_EQ(r.Index().DeliverHits(&list, 0, 0), 3);
    EXPECT_EQ(list.GetHits()[0].head, Ptr(Addr(nHeads, 0)));
    EXPECT_EQ(list.GetHits()[1].head.page, nHeads);
    EXPECT_EQ(list.GetHits()[1].head.offs, 8) << "the heading after ONE and its line break";
    // A missing index type gives 0 hits rather than falling back to the keyword index.
    EXPECT_EQ(r.Index().CrossSearch("new", &nCond, 0), 0) << "no cross index";
    // A word search of a book without word indexes reads the keyword index,
    // and its members get their headings the same way.
    r.Index().ClearHits();
    // The list is reused below because a delivery from start 0 empties it first.
    ASSERT_EQ(r.Index().WordSearch("new", 0, 0, 0), 3);
    ASSERT_EQ(r.Index().DeliverHits(&list, 0, 0), 3);
    EXPECT_EQ(list.GetHits()[1].head.page, nHeads) << "word search";
    EXPECT_EQ(list.GetHits()[1].head.offs, 8) << "word search";
    r.Index().ClearHits();
    // The third way into the same index: the area is named directly, and headings must still be
    // filled in for members without one. The lookup result is dereferenced, which relies on area
    // 0x81 having been added above.
    ASSERT_EQ(r.Index().SearchArea(*r.FindAreaById(0x81), "new", 0), 3);
    ASSERT_EQ(r.Index().DeliverHits(&list, 0, 0), 3);
    EXPECT_EQ(list.GetHits()[1].head.offs, 8) << "search of one area";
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
    // With word mode off the marks stay part of the query, so "end?!" does not match the key END;
    // with it on they are cut from the end and the same query matches.
    r.Index().SetWordMode(0);
    EXPECT_EQ(r.Index().CrossSearch("end?!", &nCond, 0), 0);
    r.Index().ClearHits();
    r.Index().SetWordMode(1);
    EXPECT_EQ(r.Index().CrossSearch("end?!", &nCond, 0), 1);
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().WordSearch("end", 0, 0, 0), 1) << "without word indexes the cross index answers";
}

TEST(CEBIndexSearch, StopFlagEndsTheScan)
{
    CIndexBook book;
    CIndexBuilder ix(0x91);
    AddWords(ix, 50);
    qxtest::AddIndexArea(book.File(), ix, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    r.Index().ClearHits();
    // Stop has to come after ClearHits, which would drop the flag. WordSearch does not reset the
    // flag itself, so a search started after a stop ends with 0 hits until the caller clears.
    r.Index().Stop();
    EXPECT_EQ(r.Index().WordSearch("W", 0, 0, 0), 0);
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().WordSearch("W", 0, 0, 0), 50) << "ClearHits clears the stop flag";
}

// A reader that has opened no book must answer its search calls with 0 instead of failing, even
// when it is given null pointers.
TEST(CEBIndexSearch, NotABook)
{
    CEBReader r;
    EXPECT_EQ(r.Index().WordSearch("A", 0, 0, 0), 0);
    EXPECT_EQ(r.Index().ScanText("A", nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(r.Index().ParseMenu(2, 0), 0);
    EXPECT_EQ(r.Index().SelectComplexGroup(0), 0);
    EXPECT_EQ(r.Index().HaveWordSearch(), 0);
    // The name is an empty string and not null, so callers can print it without a check; this
    // comparison would fail for null.
    EXPECT_STREQ(r.Index().GetSearchName(0), "");
}

TEST(CEBIndexSearch, AreaOrderAndAvailability)
{
    CIndexBook book;
    CIndexBuilder kanaEnd(0x70), wordEnd(0x71);
    // The two entries have different text pages, 10 and 11. With equal addresses they would merge,
    // and the count of 2 below could not show that both areas were read.
    kanaEnd.Add(qxtest::ReverseJis(Key("かな")), Addr(10, 0), Addr(10, 0));
    wordEnd.Add(qxtest::ReverseJis(Key("かな")), Addr(11, 0), Addr(11, 0));
    qxtest::AddIndexArea(book.File(), kanaEnd, 0, kKanaStyle);
    qxtest::AddIndexArea(book.File(), wordEnd, 0, kWordStyle);
    // The presence of this area is enough for the graphic menu to be offered; its content is just
    // zero bytes.
    book.File().AddArea(0x10, std::vector<uint8_t>(16, 0));
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    // Both end-word areas answer a kana query; a letter query skips 0x70.
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().EndwordSearch(Sjis("な").c_str(), 0, 0), 2);
    r.Index().ClearHits();
    EXPECT_EQ(r.Index().EndwordSearch("a", 0, 0), 0);
    struct Case
    {
        const char* szName;
        int nHave;
        int nExpect;
    };
    // The calls run while the array is built, so the full text row records the state before the
    // two files are written below.
    const Case kCases[] = {
        {"word search", r.Index().HaveWordSearch(), 0},
        {"end-word search", r.Index().HaveEndwordSearch(), 1},
        {"keyword search", r.Index().HaveKeywordSearch(), 0},
        {"cross search", r.Index().HaveCrossSearch(), 0},
        {"menu", r.Index().HaveMenu(), 0},
        {"complex search", r.Index().HaveComplexSearch(), 0},
        {"graphic menu", r.Index().HaveGraphicMenu(), 1},
        {"full text before its files exist", r.Index().HaveFullText(), 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.nHave, c.nExpect) << c.szName;
    // The files are created while the book is open. The answer changes from 0 to 1 without
    // reopening, so HaveFullText looks at the folder when it is called.
    std::filesystem::path folder = book.Dir().Path() / "A/DATA";
    ASSERT_TRUE(qxtest::WriteFileBytes(folder / "fts.db", {0}));
    EXPECT_EQ(r.Index().HaveFullText(), 0) << "fts.dat is missing";
    ASSERT_TRUE(qxtest::WriteFileBytes(folder / "fts.dat", {0}));
    EXPECT_EQ(r.Index().HaveFullText(), 1);
    // One-byte files are enough to make full text count as present, but a search in them finds
    // nothing and returns 0.
    EXPECT_EQ(r.Index().SearchFullText("a", 0, 0), 0);
}

// Unlike the end-word search, where both areas add hits, a kana word search ends with the kana
// index once that has answered.
TEST(CEBIndexSearch, KanaQueriesTryTheKanaIndexFirst)
{
    CIndexBook book;
    CIndexBuilder kana(0x90), word(0x91);
    kana.Add(Key("かな"), Addr(10, 0), Addr(10, 0));
    // The same word lies in both indexes under different pages, so the delivered page tells which
    // index was used.
    word.Add(Key("かな"), Addr(11, 0), Addr(11, 0));
    word.Add(Key("カナ"), Addr(12, 0), Addr(12, 0));
    word.Add(Key("カナ１"), Addr(13, 0), Addr(13, 0));
    qxtest::AddIndexArea(book.File(), kana, 0, kKanaStyle);
    qxtest::AddIndexArea(book.File(), word, 0, kWordStyle);
    ASSERT_TRUE(book.Open());
    CEBReader& r = book.Reader();
    struct Case
    {
        const char* szName;
        std::string query;
        std::vector<ADDRPTR> expect;
    };
    // An exact カナ would also fit the word index entry on page 12, yet page 10 alone comes back. A
    // digit makes the query no longer pure kana, and it is answered from the word index on page
    // 13.
    const Case kCases[] = {
        {"kana query: the kana index answers", Sjis("カナ"), {Ptr(Addr(10, 0))}},
        {"hiragana query: the kana index answers", Sjis("かな"), {Ptr(Addr(10, 0))}},
        {"kana and a digit: the word index", Sjis("カナ１"), {Ptr(Addr(13, 0))}},
    };
    for (const Case& c : kCases) {
        r.Index().ClearHits();
        r.Index().WordSearch(c.query.c_str(), 1, 0, 0);
        // Whole address lists are compared, so an additional hit from the other index would fail
        // the case too.
        EXPECT_EQ(Delivered(r), c.expect) << c.szName;
    }
}
