// WordPageTest.cpp -- hits grouped into one page per word: a word that
// StarDict and MDict dictionaries both have (the same data in two real
// formats) comes once, with one article per dictionary in group order;
// identical headwords of one book are merged into one article with their
// entries in hit order; headwords equal under the folding (case, width,
// kana, accents when asked) are one word, a dictionary's spellings of it
// an article each.
#include "CWordPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quillex/Dictionary.h"
#include "search/SearchTestBook.h"
#include "support/Fixtures.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr int kForward = 0;
constexpr int kExact = 2;

// A group of the dictionaries at paths (in that order) in a fresh data folder.
class CGroup
{
public:
    explicit CGroup(const std::vector<fs::path>& paths)
    {
        d.InitializeDictionary();
        d.SetDataPath(ToU16Path(dir.Path() / "data"));
        d.SelectGroup(u"TAVOLET.grp", false);
        for (const fs::path& p : paths)
            nAdded += d.AddCatalog(ToU16Path(p)) > 0 ? 1 : 0;
    }
    virtual ~CGroup() { d.FinalizeDictionary(); }
    int Search(const std::string& q, int nMethod)
    {
        d.SetSearchAllDict(1);
        d.SelectSearchMethod(nMethod);
        return d.SearchWord(Utf8ToUtf16(q));
    }
    qxtest::CTempDir dir;
    Quillex::Dictionary d;
    int nAdded = 0;
};

std::vector<int> Dicts(const WORD_HEADWORD& w)
{
    std::vector<int> out;
    for (const WORD_ARTICLE& a : w.articles)
        out.push_back(a.nDict);
    return out;
}

TEST(WordPageTest, OneWordOfTwoFormatsIsOneHeadwordWithAnArticlePerDictionaryInGroupOrder)
{
    QX_REQUIRE_FIXTURE("stardict/100-en-de-v4.sd/100-en-de-v4.ifo");
    QX_REQUIRE_FIXTURE("mdict/en-de-v20-zlib.mdx");
    // Copies: opening a StarDict writes its offset file beside the index.
    qxtest::CTempDir tmp;
    const fs::path sd = tmp.CopyIn(qxtest::FixturePath("stardict/100-en-de-v4.sd")) / "100-en-de-v4.ifo";
    const fs::path mdx = tmp.CopyIn(qxtest::FixturePath("mdict/en-de-v20-zlib.mdx"));
    struct CASE
    {
        std::vector<fs::path> group;
        std::string query;
        int nMethod;
    } kCases[] = {
        {{sd, mdx}, "logist", kExact},
        {{mdx, sd}, "logist", kExact},
        {{sd, mdx}, "log", kForward},   // "logical", "logist" and "logy", each in both
    };
    for (const CASE& c : kCases) {
        CGroup g(c.group);
        ASSERT_EQ(g.nAdded, 2);
        const int nHits = g.Search(c.query, c.nMethod);
        ASSERT_GE(nHits, 2) << c.query;
        CWordPage page;
        const int nWords = page.Collect(g.d);
        ASSERT_GE(nWords, 1);
        // Every headword once, with every hit in one of its articles.
        int nListed = 0;
        for (const WORD_HEADWORD& w : page.Headwords()) {
            EXPECT_EQ(page.Find(w.heading), &w - page.Headwords().data()) << w.heading;
            nListed += w.nHits;
        }
        EXPECT_EQ(nListed, nHits);
        const int k = page.Find("logist");
        ASSERT_GE(k, 0) << c.query;
        const WORD_HEADWORD& w = page.Headwords()[size_t(k)];
        EXPECT_EQ(Dicts(w), (std::vector<int>{0, 1})) << c.query;
        for (const WORD_ARTICLE& a : w.articles) {
            ASSERT_EQ(a.hits.size(), 1u) << c.query << " dict " << a.nDict;
            // The hit is of that dictionary and opens the word.
            ASSERT_EQ(g.d.SelectItem(a.hits[0].nHit), a.hits[0].nHit);
            EXPECT_EQ(g.d.GetDictionaryNumber(), a.nDict);
            EXPECT_EQ(page.FindHit(a.hits[0].nHit), k);
            EXPECT_FALSE(g.d.GetText().empty());
        }
    }
}

TEST(WordPageTest, IdenticalHeadwordsOfOneDictionaryMergeAndOneEntryComesOnce)
{
    qxtest::CTempDir dir;
    qxtest::SEARCH_SUBBOOK a;
    a.dir = "FRUITS";
    a.entries = {"APPLE", "ASH", "APPLE", "APRICOT"};
    // Two keys lead to the first entry; the second "APPLE" is an entry of
    // its own.
    a.word = {{u"ＡＰＰＬＥ", {0, 2}}, {u"ＡＰＰＬＥＳ", {0}}, {u"ＡＰＲＩＣＯＴ", {3}}, {u"ＡＳＨ", {1}}};
    qxtest::SEARCH_SUBBOOK b;
    b.dir = "TREES";
    b.entries = {"APPLE"};
    b.word = {{u"ＡＰＰＬＥ", {0}}};
    const std::vector<qxtest::SEARCH_BOOK_INFO> info = qxtest::WriteSearchBook(dir.Path() / "BOOK", {a, b});
    ASSERT_EQ(info.size(), 2u);
    CGroup g({dir.Path() / "BOOK" / "CATALOGS"});
    ASSERT_EQ(g.d.GetDictionaryCount(), 2);
    const int nHits = g.Search("AP", kForward);
    // APPLE twice, APRICOT in FRUITS (APPLES leads to the first APPLE, a
    // hit the engine gives once); APPLE in TREES.
    ASSERT_EQ(nHits, 4);
    CWordPage page;
    ASSERT_EQ(page.Collect(g.d), 2);
    const WORD_HEADWORD& apple = page.Headwords()[0];
    EXPECT_EQ(apple.nHits, 3);
    ASSERT_EQ(Dicts(apple), (std::vector<int>{0, 1}));
    const std::vector<WORD_HIT>& fruits = apple.articles[0].hits;
    ASSERT_EQ(fruits.size(), 2u);
    EXPECT_LT(fruits[0].nHit, fruits[1].nHit);
    EXPECT_EQ(fruits[0].nPage, info[0].entries[0].page);
    EXPECT_EQ(fruits[0].nOffs, info[0].entries[0].offs);
    EXPECT_EQ(fruits[1].nPage, info[0].entries[2].page);
    EXPECT_EQ(fruits[1].nOffs, info[0].entries[2].offs);
    EXPECT_EQ(apple.articles[1].hits.size(), 1u);
    EXPECT_EQ(page.Headwords()[1].articles.size(), 1u);
    EXPECT_EQ(page.Find(page.Headwords()[1].heading), 1);
    // A limit reads only the first hits.
    CWordPage first;
    EXPECT_EQ(first.Collect(g.d, 1), 1);
    EXPECT_EQ(first.Headwords()[0].nHits, 1);
    EXPECT_EQ(first.FindHit(1), -1);
}

// The page as one line: each word "TITLE=" and its articles
// "DICT:SPELLING[PAGES]", words split by " | ".
std::string Show(const CWordPage& page)
{
    std::string out;
    for (const WORD_HEADWORD& w : page.Headwords()) {
        out += (out.empty() ? "" : " | ") + w.heading + "=";
        for (const WORD_ARTICLE& a : w.articles) {
            out += " " + std::to_string(a.nDict) + ":" + a.heading + "[";
            for (const WORD_HIT& h : a.hits)
                out += (&h == a.hits.data() ? "" : ",") + std::to_string(h.nPage);
            out += "]";
        }
    }
    return out;
}

TEST(WordPageTest, HeadwordsEqualUnderTheFoldingMakeOneWordInGroupOrder)
{
    using D = Quillex::Dictionary;
    constexpr int kDefault = D::FoldCase | D::FoldWidth | D::FoldKana;
    struct HIT
    {
        int nDict;
        const char* szHeading;
        unsigned nPage;
        int nMatch = -1;
    };
    constexpr int kDeinflected = D::MatchDeinflected;
    constexpr int kSuggested = D::MatchSuggested;
    const struct
    {
        const char* szName;
        int nFold;
        std::vector<HIT> hits;   // in the order of a hit list: by dictionary
        const char* szPage;
    } kCases[] = {
        {"case folded: the dictionaries of both spellings in group order", kDefault,
         {{0, "apple", 1}, {1, "apple", 2}, {2, "Apple", 3}, {3, "apple", 4}},
         "apple= 0:apple[1] 1:apple[2] 2:Apple[3] 3:apple[4]"},
        {"no folding: each spelling a word of its own", 0,
         {{0, "apple", 1}, {1, "apple", 2}, {2, "Apple", 3}, {3, "apple", 4}},
         "apple= 0:apple[1] 1:apple[2] 3:apple[4] | Apple= 2:Apple[3]"},
        {"the title is the first hit's spelling", kDefault, {{0, "Apple", 1}, {1, "APPLE", 2}},
         "Apple= 0:Apple[1] 1:APPLE[2]"},
        {"one dictionary with both spellings: an article each, in hit order, entries merged per spelling",
         kDefault, {{0, "Apple", 1}, {0, "apple", 2}, {0, "Apple", 3}, {1, "apple", 4}},
         "Apple= 0:Apple[1,3] 0:apple[2] 1:apple[4]"},
        {"an entry that two spellings lead to comes once", kDefault,
         {{0, "apple", 1}, {0, "Apple", 1}, {0, "APPLE", 5}}, "apple= 0:apple[1] 0:APPLE[5]"},
        {"width and kana: full-width Latin and katakana", kDefault,
         {{0, "ＡＰＰＬＥ", 1}, {1, "apple", 2}, {2, "りんご", 3}, {3, "リンゴ", 4}},
         "ＡＰＰＬＥ= 0:ＡＰＰＬＥ[1] 1:apple[2] | りんご= 2:りんご[3] 3:リンゴ[4]"},
        {"accents stay apart unless folded", kDefault, {{0, "école", 1}, {1, "ecole", 2}},
         "école= 0:école[1] | ecole= 1:ecole[2]"},
        {"accents folded", kDefault | D::FoldAccents, {{0, "école", 1}, {1, "ecole", 2}},
         "école= 0:école[1] 1:ecole[2]"},
        {"a word whose first hit comes later keeps its place after the others", kDefault,
         {{0, "apples", 1}, {0, "apple", 2}, {1, "Apples", 3}, {1, "apple", 4}},
         "apples= 0:apples[1] 1:Apples[3] | apple= 0:apple[2] 1:apple[4]"},
        {"a deinflected word of an earlier dictionary comes after the exact word of a later one", kDefault,
         {{0, "apple", 1, kDeinflected}, {1, "apples", 2, D::MatchExact}, {2, "Apples", 3, D::MatchFolded}},
         "apples= 1:apples[2] 2:Apples[3] | apple= 0:apple[1]"},
        {"suggestions last, deinflected before them, first-hit order within each", kDefault,
         {{0, "aple", 1, kSuggested}, {0, "apple", 2, kDeinflected}, {1, "ample", 3, kSuggested},
          {1, "apples", 4, D::MatchExact}},
         "apples= 1:apples[4] | apple= 0:apple[2] | aple= 0:aple[1] | ample= 1:ample[3]"},
        {"a word is ranked by its best hit", kDefault,
         {{0, "apple", 1, kDeinflected}, {1, "ample", 2, D::MatchExact}, {2, "apple", 3, D::MatchExact}},
         "apple= 0:apple[1] 2:apple[3] | ample= 1:ample[2]"},
    };
    for (const auto& c : kCases) {
        CWordPage page;
        page.Clear(c.nFold);
        for (size_t i = 0; i < c.hits.size(); ++i)
            page.Add(int(i), c.hits[i].nDict, c.hits[i].szHeading, c.hits[i].nPage, 0, c.hits[i].nMatch);
        EXPECT_EQ(Show(page), c.szPage) << c.szName;
        // Every spelling of a word finds it; every hit belongs to its word.
        for (size_t i = 0; i < c.hits.size(); ++i) {
            const int k = page.Find(c.hits[i].szHeading);
            ASSERT_GE(k, 0) << c.szName << ": " << c.hits[i].szHeading;
            EXPECT_EQ(page.FindHit(int(i)), k) << c.szName;
        }
    }
    // Clear starts over at new levels.
    CWordPage page;
    page.Clear(kDefault);
    page.Add(0, 0, "Apple", 1, 0);
    page.Clear(0);
    page.Add(0, 0, "Apple", 1, 0);
    EXPECT_EQ(page.Find("apple"), -1);
    EXPECT_EQ(page.Find(" Apple "), 0);
    EXPECT_EQ(page.Headwords()[0].nDicts, 1);
}

TEST(WordPageTest, HeadwordsCompareWithBlanksTrimmedAndRunsMadeOne)
{
    const struct
    {
        const char* szIn;
        const char* szOut;
    } kCases[] = {
        {"  Zug ", "Zug"},   {"Zug\t(der)", "Zug (der)"}, {"a \n\r b", "a b"},
        {"", ""},            {" \t ", ""},                {"Zug", "Zug"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CWordPage::Headword(c.szIn), c.szOut) << "[" << c.szIn << "]";
}

}  // namespace
