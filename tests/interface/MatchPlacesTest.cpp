// MatchPlacesTest.cpp -- folded lookups that read the entries at the places
// the folded index keeps give what searching the dictionary for each
// headword gives: the same StarDict with a synonym file (which makes the
// reader search again, as it did before places) answers every query of a
// table alike, hits, their order, how each matched and whether the list was
// cut, at hit limits that cut inside a key's headwords.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quillex/Dictionary.h"
#include "support/Fixtures.h"
#include "support/StarDictBuilder.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using Quillex::Dictionary;

namespace {

const char* const kWords[] = {
    "Übung", "übung", "ÜBUNG", "Ubung", "apple", "Apple", "APPLE", "apples", "Straße", "strasse", "STRASSE",
    "Kelvin", "star", "Star", "École", "école", "Ecole", "ＺＩＮＥ", "zine", "Zine", "houses", "house", "walked", "walk",
};

struct LOOKUP
{
    std::vector<std::u16string> titles;
    std::vector<int> kinds;
    bool bTruncated = false;
};

class CPlacesPair
{
public:
    CPlacesPair()
    {
        std::vector<qxtest::STARDICT_BUILD_ENTRY> entries;
        for (const char* w : kWords)
            entries.push_back({w, std::string("text of ") + w});
        // Two entries of one headword.
        entries.push_back({"apple", "the second apple"});
        m_plain = qxtest::WriteStarDict(m_tmp.Path() / "plain", "d", entries);
        m_syn = qxtest::WriteStarDict(m_tmp.Path() / "syn", "d", entries);
        // A synonym that no query reaches: the dictionary's answers stay the
        // same, but an exact search there is the reader's own.
        std::ofstream(m_syn, std::ios::app) << "synwordcount=1\n";
        fs::path syn = m_syn;
        syn.replace_extension(".syn");
        std::ofstream f(syn, std::ios::binary);
        f << "qqqq" << '\0' << char(0) << char(0) << char(0) << char(0);
    }

    ~CPlacesPair()
    {
        for (Dictionary* p : {&m_a, &m_b})
            p->FinalizeDictionary();
    }

    // The engines of the two copies, opened once.
    void Open()
    {
        fs::create_directories(m_tmp.Path() / "data");
        for (auto [p, ifo] : {std::pair{&m_a, m_plain}, std::pair{&m_b, m_syn}}) {
            p->InitializeDictionary();
            p->SetDataPath((m_tmp.Path() / "data").u16string());
            p->SelectGroup(ifo == m_plain ? u"A.grp" : u"B.grp", false);
            ASSERT_EQ(p->AddCatalog(ToU16Path(ifo)), 1);
            p->SelectDictionary(0);
            p->SelectSearchMethod(2);
        }
    }

    static LOOKUP Lookup(Dictionary& d, const std::u16string& q, int nFold, int nMax, bool bDeinflect)
    {
        d.SetFoldLevels(nFold);
        d.SetDeinflect(bDeinflect);
        d.SetMaxHit(nMax);
        LOOKUP out;
        const int n = d.SearchWord(q);
        for (int i = 0; i < n; ++i) {
            d.SelectItem(i);
            out.titles.push_back(d.GetTitle());
            out.kinds.push_back(d.GetHitMatch(i, nullptr));
        }
        out.bTruncated = d.IsTruncated();
        return out;
    }

    Dictionary m_a, m_b;
    qxtest::CTempDir m_tmp;
    fs::path m_plain, m_syn;
};

TEST(MatchPlaces, SameAnswersAsSearchingEachHeadword)
{
    CPlacesPair pair;
    pair.Open();
    const char16_t* queries[] = {u"ÜBUNG", u"übung", u"Übung", u"APPLE", u"apple", u"STRASSE", u"strasse",
                                 u"\u212Aelvin", u"\u017Ftar", u"ÉCOLE", u"ＺＩＮＥ", u"zInE", u"HOUSES",
                                 u"walked", u"ÄPFEL", u"missing", u"ÜBUNGEN"};
    const int kFolds[] = {Dictionary::FoldCase, Dictionary::FoldCase | Dictionary::FoldWidth | Dictionary::FoldKana,
                          Dictionary::FoldCase | Dictionary::FoldAccents};
    int nHits = 0;
    for (const char16_t* q : queries)
        for (int nFold : kFolds)
            for (int nMax : {0, 1, 2, 3})
                for (bool bDeinflect : {false, true}) {
                    const LOOKUP a = CPlacesPair::Lookup(pair.m_a, q, nFold, nMax, bDeinflect);
                    const LOOKUP b = CPlacesPair::Lookup(pair.m_b, q, nFold, nMax, bDeinflect);
                    const std::string what = Utf16ToUtf8(q) + " fold " + std::to_string(nFold) + " max " +
                                             std::to_string(nMax) + (bDeinflect ? " deinflect" : "");
                    EXPECT_EQ(a.titles, b.titles) << what;
                    EXPECT_EQ(a.kinds, b.kinds) << what;
                    EXPECT_EQ(a.bTruncated, b.bTruncated) << what;
                    nHits += int(a.titles.size());
                }
    EXPECT_GT(nHits, 100) << "the table finds something";
    // Equal but for ASCII case first (the reader's own), then the folded.
    const LOOKUP u = CPlacesPair::Lookup(pair.m_a, u"ÜBUNG", Dictionary::FoldCase, 0, false);
    EXPECT_EQ(u.titles, (std::vector<std::u16string>{u"ÜBUNG", u"Übung", u"übung"}));
}

}  // namespace
