// CDictionarySearchTest.cpp -- searching through the engine object: hits of
// a text scan in one or all dictionaries, selecting a hit (which makes its
// dictionary current), its heading and text, the position a hit gives, and
// the failure values around the hit list; the progress of a long scan and
// Stop from another thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "interface/CDictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace {

// A null pointer becomes an empty string, so the tests can check a missing title or text with
// empty() and find() without testing for null first.
std::u16string Str(const char16_t* p) { return p ? std::u16string(p) : std::u16string(); }

// Maps printable ASCII to its full-width form: 'A' is 0x41, so 0xFF00 + 0x21 gives U+FF21. A space
// needs its own case because the formula would give U+FF00, while the full-width space is U+3000.
// Text written with Ascii() comes back from the engine in this form, so queries and expected
// strings both pass through here.
std::u16string Wide(const std::string& s)
{
    std::u16string out;
    for (char c : s)
        out += c == ' ' ? char16_t(0x3000) : char16_t(0xFF00 + (c - 0x20));
    return out;
}

// Builds one text area: 0x02 opens it and 0x03 closes it, and each entry puts its heading between
// 0x41 and 0x61, with 0x0A after the heading and again after the body. Entries keep the order
// given, which is the order the tests expect the hits in.
std::vector<uint8_t> TextArea(const std::vector<std::pair<std::string, std::string>>& entries)
{
    qxtest::CTextBytes t;
    t.Esc(0x02);
    for (const auto& [head, body] : entries) {
        t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(head).Esc(0x61).Esc(0x0A);
        t.Ascii(body).Esc(0x0A);
    }
    t.Esc(0x03);
    return t.Data();
}

// Two subbooks: ANIMALS (CAT, DOG) and BIRDS (OWL, HEN); "ANIMAL" occurs in
// the text of CAT, DOG and OWL.
class CDictionarySearchTest : public ::testing::Test
{
protected:
    // The book has to be on disk before SelectGroup, which finds it by scanning the folder because
    // no group file exists yet. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        book.AddSubbook("ANIMALS", "Animals").Text().AddArea(0x00, TextArea({
            {"CAT", "A SMALL ANIMAL"}, {"DOG", "AN ANIMAL THAT BARKS"}}));
        book.AddSubbook("BIRDS", "Birds").Text().AddArea(0x00, TextArea({
            {"OWL", "AN ANIMAL AWAKE AT NIGHT"}, {"HEN", "LAYS EGGS"}}));
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        e.InitializeDictionary();
        e.SetDataPath(data.Path().u16string().c_str());
        e.SetDictionaryPath(books.Path().u16string().c_str());
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
        char16_t dir[CDictionary::kNameCap + 1] = {};
        // The tests use fixed numbers, 0 for ANIMALS and 1 for BIRDS, so the order found by the
        // scan is checked once here.
        ASSERT_EQ(std::u16string(e.GetDirName(0, dir)), u"ANIMALS");
        e.SelectSearchMethod(kSearchFullText);
    }
    void TearDown() override { e.FinalizeDictionary(); }

    qxtest::CTempDir data, books;
    CDictionary e;
};

TEST_F(CDictionarySearchTest, HitCounts)
{
    struct Case
    {
        const char* szName;
        std::string query;
        int bAll;
        int nExpect;
    };
    // Dictionary 0 is current after SetUp, so the first case counts CAT and DOG only; the second
    // adds OWL from BIRDS. HEN never matches.
    const Case kCases[] = {
        {"current dictionary", "ANIMAL", 0, 2},
        {"every dictionary", "ANIMAL", 1, 3},
        {"no such word", "ZEBRA", 1, 0},
    };
    for (const Case& c : kCases) {
        e.SetSearchAllDict(c.bAll);
        EXPECT_EQ(e.SearchWord(Wide(c.query).c_str()), c.nExpect) << c.szName;
        // GetCount must agree with the result of the last search, also when that search found
        // nothing and replaced an earlier list.
        EXPECT_EQ(e.GetCount(), c.nExpect) << c.szName;
    }
    EXPECT_EQ(e.SearchWord(nullptr), 0);
}

TEST_F(CDictionarySearchTest, SelectingAHitMakesItsDictionaryCurrent)
{
    e.SetSearchAllDict(1);
    ASSERT_EQ(e.SearchWord(Wide("ANIMAL").c_str()), 3);
    // A search through every dictionary leaves the current one alone; only SelectItem below moves
    // it.
    ASSERT_EQ(e.GetCurrentDictionaryNumber(), 0);
    const char* kHeads[] = {"CAT", "DOG", "OWL"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(e.SelectItem(i), i);
        // Hits 0 and 1 come from ANIMALS and hit 2 from BIRDS, so the number changes from 0 to 1
        // at the last step.
        EXPECT_EQ(e.GetDictionaryNumber(), i < 2 ? 0 : 1) << i;
        EXPECT_EQ(e.GetCurrentDictionaryNumber(), i < 2 ? 0 : 1) << i;
        std::u16string title = Str(e.GetTitle());
        EXPECT_NE(title.find(Wide(kHeads[i])), std::u16string::npos) << i;
        int len = 0;
        std::u16string text = Str(e.GetText(&len));
        EXPECT_NE(text.find(Wide(kHeads[i])), std::u16string::npos) << i;
        EXPECT_NE(text.find(u"<span class=\"key\">"), std::u16string::npos) << "query marked in " << i;
        EXPECT_GT(e.GetPage(), 0u) << i;
    }
    // Marking is on until switched off here. The hit is selected again before its text is read,
    // which also leads back from dictionary 1 to 0.
    e.SetHighlight(0);
    ASSERT_EQ(e.SelectItem(0), 0);
    int len = 0;
    EXPECT_EQ(Str(e.GetText(&len)).find(u"class=\"key\""), std::u16string::npos);
}

TEST_F(CDictionarySearchTest, InvalidHits)
{
    ASSERT_EQ(e.SearchWord(Wide("ANIMAL").c_str()), 2);
    // With two hits the valid numbers are 0 and 1, so 2 is the first one past the end.
    for (int n : {-1, 2, 100}) {
        EXPECT_EQ(e.SelectItem(n), -1) << n;
        EXPECT_EQ(e.GetRowId(n), -1) << n;
    }
    EXPECT_EQ(e.GetRowId(0), -1) << "a book hit has no row";
    // A hit is selected first so that the empty search has something to drop; otherwise the title
    // would be empty anyway.
    ASSERT_EQ(e.SelectItem(1), 1);
    ASSERT_EQ(e.SearchWord(Wide("ZEBRA").c_str()), 0);
    EXPECT_TRUE(Str(e.GetTitle()).empty()) << "the selected hit is gone";
    EXPECT_EQ(e.GetDictionaryNumber(), 0);
}

TEST_F(CDictionarySearchTest, HitsGoWithTheGroupThatGaveThem)
{
    // A hit names its dictionary by number: once the group is replaced or
    // its dictionaries renumbered the number names another dictionary or none.
    struct Case
    {
        const char* szName;
        std::function<void(CDictionary&)> change;
    };
    // Each change must empty the hit list, even MoveDictionary, which keeps both dictionaries and
    // only swaps their numbers.
    const Case kCases[] = {
        {"ClearGroup", [](CDictionary& x) { x.ClearGroup(); }},
        {"SelectGroup of another group", [](CDictionary& x) { x.SelectGroup(u"other.grp", false); }},
        {"SelectGroup again", [](CDictionary& x) { x.SelectGroup(u"g.grp", true); }},
        {"ReloadGroup", [](CDictionary& x) { x.ReloadGroup(u"g.grp"); }},
        {"MoveDictionary", [](CDictionary& x) { x.MoveDictionary(1, 0); }},
        {"DelDictionary", [](CDictionary& x) { x.DelDictionary(0); }},   // last: the group shrinks
    };
    e.SetSearchAllDict(1);
    for (const Case& c : kCases) {
        // Brings the group back to two dictionaries after the previous change. Either order of the
        // two will do: with BIRDS first the hits are OWL, CAT, DOG, and hit 2 still lies in
        // dictionary 1.
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2) << c.szName;
        ASSERT_EQ(e.SearchWord(Wide("ANIMAL").c_str()), 3) << c.szName;
        // Hit 2 belongs to dictionary 1, so the 0 expected from GetDictionaryNumber afterwards
        // shows a reset and not a leftover value.
        ASSERT_EQ(e.SelectItem(2), 2) << c.szName;
        c.change(e);
        EXPECT_EQ(e.GetCount(), 0) << c.szName;
        EXPECT_EQ(e.SelectItem(0), -1) << c.szName;
        EXPECT_TRUE(Str(e.GetTitle()).empty()) << c.szName;
        EXPECT_EQ(e.GetDictionaryNumber(), 0) << c.szName;
    }
}

TEST_F(CDictionarySearchTest, GroupRefilledAfterClearingSearchesItsFirstDictionary)
{
    // The 1 returned means success; it is not the dictionary number. Making dictionary 1 current
    // matters because a number kept through ClearGroup would lie outside the refilled group of
    // one.
    ASSERT_EQ(e.SelectDictionary(1), 1);
    e.ClearGroup();
    const std::u16string catalog = (books.Path() / "B" / "CATALOGS").u16string();
    e.AddDictionary(catalog.c_str(), 0);
    ASSERT_EQ(e.GetDictionaryCount(), 1);
    EXPECT_EQ(e.GetCurrentDictionaryNumber(), 0);
    // Only the current dictionary is searched, so two hits mean that ANIMALS, subbook 0 of the
    // catalog, is really the one in use.
    EXPECT_EQ(e.SearchWord(Wide("ANIMAL").c_str()), 2);
}

TEST_F(CDictionarySearchTest, HitsOfGroupsOfMoreThan256Dictionaries)
{
    // The group is the two subbooks and then both again, 150 times: every
    // hit keeps the number of its own dictionary past 255.
    const std::u16string catalog = (books.Path() / "B" / "CATALOGS").u16string();
    // Even numbers get subbook 0 with two hits and odd numbers subbook 1 with one. That makes 151
    // pairs of three hits, 453 in all.
    for (int i = 2; i < 302; ++i)
        e.AddDictionary(catalog.c_str(), i % 2);
    ASSERT_EQ(e.GetDictionaryCount(), 302);
    e.SetSearchAllDict(1);
    ASSERT_EQ(e.SearchWord(Wide("ANIMAL").c_str()), 151 * 3);
    struct Case { const char* szName; int nItem; int nDict; };
    // The 128 pairs before dictionary 256 give 384 hits, so its first hit is number 384, and the
    // single hit of dictionary 257 is 386. A number cut to 8 bits would turn 256 into 0 and 257
    // into 1.
    const Case kCases[] = {
        {"first hit", 0, 0},
        {"hit of dictionary 256", 256 / 2 * 3, 256},
        {"hit of dictionary 257", 256 / 2 * 3 + 2, 257},
        {"last hit", 151 * 3 - 1, 301},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(e.SelectItem(c.nItem), c.nItem) << c.szName;
        EXPECT_EQ(e.GetCurrentDictionaryNumber(), c.nDict) << c.szName;
        EXPECT_EQ(e.GetDictionaryNumber(), c.nDict) << c.szName;
    }
}

TEST_F(CDictionarySearchTest, StopWithoutASearchChangesNothing)
{
    EXPECT_EQ(e.getPercent(), 0);
    e.Stop();   // no search runs: nothing happens
    EXPECT_EQ(e.SearchWord(Wide("ANIMAL").c_str()), 2);
    int p = e.getPercent();
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 100);
}

// One book whose text runs over some 600 pages, one entry a page, each
// with "ANIMAL" in it: a text scan reports its progress several times on
// the way and finds one hit a page.
class CDictionaryLongScanTest : public ::testing::Test
{
protected:
    static constexpr int kEntries = 640;

    void SetUp() override
    {
        const std::string pad(960, 'X');
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < kEntries; ++i)
            entries.push_back({"E" + std::to_string(i), "ANIMAL " + pad});
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        book.AddSubbook("LONG", "Long").Text().AddArea(0x00, TextArea(entries));
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        e.InitializeDictionary();
        e.SetDataPath(data.Path().u16string().c_str());
        e.SetDictionaryPath(books.Path().u16string().c_str());
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
        e.SelectSearchMethod(kSearchFullText);
    }
    void TearDown() override { e.FinalizeDictionary(); }

    // What the search thread saw at each progress value the engine kept:
    // getPercent at that moment and the hits so far. At observation
    // nStopAt (1-based; 0: never) another thread calls Stop, and the
    // search thread waits for it to return.
    struct OBSERVED
    {
        CDictionary* pEngine = nullptr;
        size_t nStopAt = 0;
        std::vector<int> percents;
        std::vector<int> hits;
    };
    static void Observe(void* pContext, int nHits, int, int)
    {
        OBSERVED& o = *static_cast<OBSERVED*>(pContext);
        o.percents.push_back(o.pEngine->getPercent());
        o.hits.push_back(nHits);
        if (o.percents.size() == o.nStopAt) {
            std::thread stopper([&o] { o.pEngine->Stop(); });
            stopper.join();
        }
    }

    qxtest::CTempDir data, books;
    CDictionary e;
};

TEST_F(CDictionaryLongScanTest, ProgressAndStop)
{
    EXPECT_EQ(e.getPercent(), 0);
    e.Stop();   // no search runs: nothing happens

    OBSERVED whole;
    whole.pEngine = &e;
    e.SetProgressObserver(&Observe, &whole);
    const int nAll = e.SearchWord(Wide("ANIMAL").c_str());
    EXPECT_EQ(nAll, kEntries);
    // Progress rises while the scan runs, and getPercent shows it.
    // The first value is the scan's start (nothing done yet).
    ASSERT_GE(whole.percents.size(), 5u);
    EXPECT_EQ(whole.percents[0], 0);
    EXPECT_GT(whole.percents[1], 0);
    EXPECT_LT(whole.percents[1], 50);
    for (size_t i = 1; i < whole.percents.size(); ++i) {
        EXPECT_GT(whole.percents[i], whole.percents[i - 1]) << i;
        EXPECT_GE(whole.hits[i], whole.hits[i - 1]) << i;
    }
    EXPECT_LE(whole.percents.back(), 100);

    // Stopped from another thread at the third observation, the scan ends
    // there: fewer hits, no progress after it.
    OBSERVED stopped;
    stopped.pEngine = &e;
    stopped.nStopAt = 3;
    e.SetProgressObserver(&Observe, &stopped);
    const int nStopped = e.SearchWord(Wide("ANIMAL").c_str());
    ASSERT_EQ(stopped.percents.size(), 3u);
    EXPECT_GT(nStopped, 0);
    EXPECT_LT(nStopped, nAll);
    EXPECT_LE(nStopped, stopped.hits[2] + 2) << "the scan ran on after Stop";
    EXPECT_EQ(e.getPercent(), stopped.percents[2]);
    EXPECT_EQ(e.GetCount(), nStopped);

    // The next search runs whole again.
    e.SetProgressObserver(nullptr, nullptr);
    EXPECT_EQ(e.SearchWord(Wide("ANIMAL").c_str()), nAll);
}

}  // namespace

namespace {

// A menu page whose two candidates link to the two entries of the text.
TEST(CDictionaryMenuHits, ParseMenuTurnsCandidatesIntoHits)
{
    qxtest::CTempDir data, books;
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    qxtest::CSubbookBuilder& sb = book.AddSubbook("MENU", "Menu");
    qxtest::CTextBytes text;
    text.Esc(0x02);
    // The offset is taken before the entry's first byte is added, so the menu link leads to the
    // start of the heading.
    const uint16_t nFirst = uint16_t(text.Size());
    text.Esc(0x41, {0x01, 0x00}).Ascii("CAT").Esc(0x61).Esc(0x0A).Ascii("PURRS").Esc(0x0A);
    const uint16_t nSecond = uint16_t(text.Size());
    text.Esc(0x41, {0x01, 0x00}).Ascii("DOG").Esc(0x61).Esc(0x0A).Ascii("BARKS").Esc(0x0A).Esc(0x03);
    // The text area has to be added before the menu is built, because the links need the position
    // AddArea returns.
    const uint32_t nText = sb.Text().AddArea(0x00, text.Data());
    qxtest::CTextBytes menu;
    menu.Esc(0x02);
    for (uint16_t offs : {nFirst, nSecond})
        menu.Esc(0x43).Ascii(offs == nFirst ? "CAT" : "DOG").Esc(0x63).Address(nText, offs).Esc(0x0A);
    menu.Esc(0x03);
    sb.Text().AddArea(0x01, menu.Data());
    ASSERT_TRUE(book.Write(books.Path() / "B"));

    CDictionary e;
    e.InitializeDictionary();
    e.SetDataPath(data.Path().u16string().c_str());
    e.SetDictionaryPath(books.Path().u16string().c_str());
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
    EXPECT_EQ(e.ParseMenu(1), 0) << "no such dictionary";
    // ParseMenu fills the same hit list as a search, so GetCount and SelectItem work on it without
    // any SearchWord call.
    ASSERT_EQ(e.ParseMenu(0), 2);
    ASSERT_EQ(e.GetCount(), 2);
    const char* kBodies[] = {"PURRS", "BARKS"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(e.SelectItem(i), i);
        int len = 0;
        std::u16string t = Str(e.GetText(&len));
        // The bodies are compared because CAT and DOG also stand in the menu itself; PURRS and
        // BARKS occur only in the linked entries.
        EXPECT_NE(t.find(Wide(kBodies[i])), std::u16string::npos) << i;
    }
    e.FinalizeDictionary();
}

}  // namespace
