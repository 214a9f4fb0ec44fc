// MatchSuggestGroupTest.cpp -- "did you mean" over a group of many
// dictionaries (enough that their suggestion indexes are asked on several
// threads): every dictionary's answer counts once, merged as in group order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "support/StarDictBuilder.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using Quillex::Dictionary;

TEST(MatchSuggestGroup, EveryDictionaryOfAManyCounts)
{
    qxtest::CTempDir tmp;
    fs::create_directories(tmp.Path() / "data");
    Dictionary d;
    d.InitializeDictionary();
    d.SetDataPath((tmp.Path() / "data").u16string());
    d.SelectGroup(u"MANY.grp", false);
    // "relieve" in one dictionary more than "receive" (both one edit from
    // the query, so the count decides), "reciever" only in the last one.
    constexpr int kDicts = 40;
    for (int k = 0; k < kDicts; ++k) {
        const char* szNear = k == kDicts - 1 ? "reciever" : k < (kDicts - 1) / 2 ? "receive" : "relieve";
        std::vector<qxtest::STARDICT_BUILD_ENTRY> e = {{szNear, "near"}, {"zebra" + std::to_string(k), "far"}};
        const fs::path ifo = qxtest::WriteStarDict(tmp.Path() / ("d" + std::to_string(k)), "d" + std::to_string(k), e);
        ASSERT_FALSE(ifo.empty());
        ASSERT_EQ(d.AddCatalog(ToU16Path(ifo)), 1) << k;
    }
    d.SetSearchAllDict(1);
    d.SelectSearchMethod(2);    // exact
    d.SetSuggestionCount(5);
    for (int nRun = 0; nRun < 3; ++nRun) {
        EXPECT_EQ(d.SearchWord(u"recieve"), 0);
        EXPECT_EQ(d.GetSuggestions(), (std::vector<std::u16string>{u"relieve", u"receive", u"reciever"})) << nRun;
    }
    // One dictionary alone: its own word.
    d.SetSearchAllDict(0);
    d.SelectDictionary(kDicts - 1);
    EXPECT_EQ(d.SearchWord(u"recieve"), 0);
    EXPECT_EQ(d.GetSuggestions(), (std::vector<std::u16string>{u"reciever"}));
    d.FinalizeDictionary();
}
