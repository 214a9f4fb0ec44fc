// BookHunspellTest.cpp -- Hunspell's stems in a book: a word whose affix
// rules leave no word the book's own search finds (a typo) loads no
// Hunspell dictionary; an inflected form whose stem is a word of the book
// loads one and reaches the stem's entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SearchTestBook.h"
#include "common/SharedTypes.h"
#include "library/CEBGroup.h"
#include "library/CEBXOpt.h"
#include "match/MatchFold.h"
#include "search/CSearch.h"
#include "support/Fixtures.h"

namespace {

namespace fs = std::filesystem;

TEST(BookHunspell, TyposLoadNoDictionaryInflectedFormsReachTheirStem)
{
    if (!fs::exists("/usr/share/hunspell/de_DE.dic"))
        GTEST_SKIP() << "hunspell-de-de is not installed";
    qxtest::CTempDir dir;
    qxtest::SEARCH_SUBBOOK sb;
    sb.dir = "DE";
    sb.entries = {"HAUS", "KIND", "APPLE"};
    sb.word = {{u"ＨＡＵＳ", {0}}, {u"ＫＩＮＤ", {1}}, {u"ＡＰＰＬＥ", {2}}};
    const std::vector<qxtest::SEARCH_BOOK_INFO> info = qxtest::WriteSearchBook(dir.Path() / "BOOK", {sb});
    ASSERT_EQ(info.size(), 1u);
    CEBGroup group;
    ASSERT_EQ(group.AddCatalog((dir.Path() / "BOOK" / "CATALOGS").u16string()), 1);
    struct CASE
    {
        const char16_t* query;
        int nEntry;     // the entry reached through the stem, -1: no hit
        int bLoads;     // a Hunspell dictionary is loaded
    };
    const CASE kCases[] = {
        {u"Kindern", 1, 1},
        {u"Kindxq", -1, 0},
        {u"Hauzt", -1, 0},
        {u"Kimder", -1, 0},
    };
    for (const CASE& c : kCases) {
        SCOPED_TRACE(std::string(c.query, c.query + std::char_traits<char16_t>::length(c.query)));
        CEBXOpt opt;
        opt.nSearchMethod = kSearchExact;
        CSearch search(&opt);
        MATCH_OPTIONS m;
        m.nFold = kFoldCase;
        m.bDeinflect = 1;
        search.SetMatchOptions(m);
        search.Search(&group, 0, c.query, 0);
        EXPECT_EQ(search.HunspellLoadCount() > 0 ? 1 : 0, c.bLoads);
        if (c.nEntry < 0) {
            EXPECT_EQ(search.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(search.GetCount(), 1);
        EXPECT_EQ(search.GetItemList()->GetHits()[0].text, info[0].entries[size_t(c.nEntry)]);
        const HIT_MATCH* pMatch = search.GetHitMatch(0);
        ASSERT_NE(pMatch, nullptr);
        EXPECT_EQ(pMatch->nKind, kMatchDeinflected);
        EXPECT_EQ(pMatch->rule, "hunspell stem");
    }
}

}  // namespace
