// OptionSettersTest.cpp -- each option setter of the public class reaches
// what it sets: the same search or text through the public class gives
// another result with the option on than with it off. Over a book of the
// search tests' builder (romaji retry, incremental search, inflection), a
// StarDict dictionary (accents folded for formats that are not books) and
// a PDIC dictionary (pronunciations).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "search/SearchTestBook.h"
#include "common/SharedTypes.h"
#include "formats/PDicBuilder.h"
#include "formats/StarDictBuilder.h"
#include "quillex/Dictionary.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr int kNumEntries = 60;   // entries under the key NUM

// Dictionary 0: a book whose word index holds APPLE, BANANA and NUM (60
// entries) and whose kana index holds くるま; 1: a StarDict dictionary with
// "Muller"; 2: a PDIC dictionary whose "cat" has a pronunciation.
class OptionSettersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qxtest::SEARCH_SUBBOOK book;
        book.dir = "FRUITS";
        book.entries = {"APPLE", "BANANA", "KURUMA"};
        std::vector<int> num;
        for (int i = 0; i < kNumEntries; ++i) {
            book.entries.push_back("NUM" + std::to_string(i));
            num.push_back(3 + i);
        }
        book.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＢＡＮＡＮＡ", {1}}, {u"ＮＵＭ", num}};
        book.kana = {{u"くるま", {2}}};
        ASSERT_EQ(qxtest::WriteSearchBook(dir.Path() / "books" / "BOOK", {book}).size(), 1u);
        const fs::path ifo = qxtest::WriteStarDict(dir.Path() / "sd", "words", {{"Muller", "mthe miller\0"s}});
        qxtest::PDIC_BUILD_RECORD cat = qxtest::Rec(u"cat", u"a small animal");
        cat.bExtended = true;
        cat.pron = u"kat";
        const fs::path dic = dir.Path() / "pdic" / "words.dic";
        fs::create_directories(dic.parent_path());
        qxtest::WriteFileBytes(dic, qxtest::BuildPDic({cat, qxtest::Rec(u"dog", u"barks")}, {}));

        fs::create_directories(dir.Path() / "data");
        d.InitializeDictionary();
        d.SetDataPath((dir.Path() / "data").u16string());
        d.SetDictionaryPath((dir.Path() / "books").u16string());
        ASSERT_EQ(d.SelectGroup(u"TAVOLET.grp", true), 1);
        ASSERT_EQ(d.AddCatalog(ifo.u16string()), 1);
        ASSERT_EQ(d.AddCatalog(dic.u16string()), 1);
        d.SetHighlight(0);
    }
    void TearDown() override { d.FinalizeDictionary(); }

    qxtest::CTempDir dir;
    Quillex::Dictionary d;
};

TEST_F(OptionSettersTest, SearchOptionsChangeTheHits)
{
    struct CASE
    {
        const char* szName;
        int (Quillex::Dictionary::*set)(int);
        int nDict;
        int nMethod;
        std::u16string query;
        int nOff;     // hits with the option off
        int nOn;      // ... and on
    };
    const CASE kCases[] = {
        {"romaji retried as kana", &Quillex::Dictionary::SetRomakana, 0, kSearchForward, u"kuruma", 0, 1},
        {"incremental search stops early", &Quillex::Dictionary::SetIncrementalSearch, 0, kSearchExact, u"NUM",
         kNumEntries, 50},
        {"an inflected word through its stem", &Quillex::Dictionary::SetWordInflect, 0, kSearchForward,
         u"APPLES", 0, 1},
        {"accents folded in a format's query", &Quillex::Dictionary::SetUnaccentedString, 1, kSearchExact,
         u"Müller", 0, 1},
    };
    for (const CASE& c : kCases) {
        SCOPED_TRACE(c.szName);
        ASSERT_EQ(d.SelectDictionary(c.nDict), 1);
        d.SelectSearchMethod(c.nMethod);
        (d.*c.set)(0);
        EXPECT_EQ(d.SearchWord(c.query), c.nOff);
        (d.*c.set)(1);
        EXPECT_EQ(d.SearchWord(c.query), c.nOn);
        (d.*c.set)(0);
    }
}

TEST_F(OptionSettersTest, PronunciationShownWithThePhoneticOption)
{
    ASSERT_EQ(d.SelectDictionary(2), 1);
    d.SelectSearchMethod(kSearchExact);
    for (int bPhonetic : {0, 1}) {
        SCOPED_TRACE(bPhonetic);
        d.SetPDicPhonetic(bPhonetic);
        ASSERT_EQ(d.SearchWord(u"cat"), 1);
        ASSERT_EQ(d.SelectItem(0), 0);
        const std::u16string text = d.GetText();
        EXPECT_NE(text.find(u"a small animal"), std::u16string::npos);
        EXPECT_EQ(text.find(u"kat") != std::u16string::npos, bPhonetic == 1);
    }
}

}  // namespace
