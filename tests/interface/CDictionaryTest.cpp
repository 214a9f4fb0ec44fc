// CDictionaryTest.cpp -- the engine object: groups found by scanning the
// dictionary folders and read back from the group file they were saved to
// (the real EPWING books and books built here), abbreviations, the
// dictionary-list failure values, and the current dictionary.
#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "interface/CDictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

std::u16string U16(const fs::path& p) { return p.u16string(); }

// Null becomes the visible text "(null)", so a missing path or catalog differs from an empty one
// in comparisons and shows up in failure messages.
std::u16string Str(const char16_t* p) { return p ? std::u16string(p) : std::u16string(u"(null)"); }

// What a host lists of one dictionary.
struct Listed
{
    int nDocId;
    std::u16string dir;
    std::u16string name;
    std::u16string catalog;
    // Lets whole listings be compared with EXPECT_EQ, so that two groups are equal only if the
    // order and all four values agree.
    bool operator==(const Listed& o) const
    {
        return nDocId == o.nDocId && dir == o.dir && name == o.name && catalog == o.catalog;
    }
};

// Copies everything the engine reports into strings of its own, so a listing taken before an edit
// can be compared with one taken after it.
std::vector<Listed> ListGroup(CDictionary& e)
{
    std::vector<Listed> v;
    for (int i = 0; i < e.GetDictionaryCount(); ++i) {
        // The buffers are cleared for each dictionary, so a call that writes nothing leaves an
        // empty name and not the previous one.
        char16_t dir[CDictionary::kNameCap + 1] = {};
        char16_t name[CDictionary::kNameCap + 1] = {};
        e.GetDirName(i, dir);
        e.GetDictionaryName(i, name);
        v.push_back({e.GetDocID(i), dir, name, Str(e.GetCatalog(i))});
    }
    return v;
}

// An engine over a data folder and one folder of books.
class CDictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(e); }
    void TearDown() override { e.FinalizeDictionary(); }

    // Kept apart from SetUp so that a test can start a second engine on the same folders and see
    // what the first one saved.
    void Start(CDictionary& x)
    {
        x.InitializeDictionary();
        x.SetDataPath(U16(data.Path()).c_str());
        x.SetDictionaryPath(U16(books.Path()).c_str());
    }

    // An EPWING book of n subbooks named SUB0, SUB1, ... below books/name.
    void BuildEpwing(const std::string& name, int n)
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        for (int i = 0; i < n; ++i) {
            qxtest::CSubbookBuilder& sb =
                book.AddSubbook("SUB" + std::to_string(i), "Book " + std::to_string(i));
            sb.Text().AddArea(0x00, qxtest::CTextBytes().Ascii("TEXT").Data());
        }
        ASSERT_TRUE(book.Write(books.Path() / name));
    }

    // An EB-family book with one subbook in folder dir below books/name.
    void BuildEB(const std::string& name, const std::string& dir)
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEB);
        qxtest::CSubbookBuilder& sb = book.AddSubbook(dir, "EB book");
        sb.Text().AddArea(0x00, qxtest::CTextBytes().Ascii("TEXT").Data());
        ASSERT_TRUE(book.Write(books.Path() / name));
    }

    qxtest::CTempDir data;
    qxtest::CTempDir books;
    CDictionary e;
};

TEST_F(CDictionaryTest, RealBooksFoundSavedAndReadBack)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    QX_REQUIRE_FIXTURE("epwing/ebzip/CATALOGS");
    books.CopyIn(qxtest::FixturePath("epwing/basic"));
    books.CopyIn(qxtest::FixturePath("epwing/ebzip"));

    // Two books with two subbooks each give four dictionaries.
    ASSERT_EQ(e.SelectGroup(u"real.grp", true), 4);
    EXPECT_TRUE(fs::exists(data.Path() / "real.grp"));
    std::vector<Listed> first = ListGroup(e);
    // Both books use the same folder names, so a multiset is needed to count each name twice. The
    // text file names go into a plain set, where one of each kind is enough.
    std::multiset<std::u16string> dirs;
    std::set<std::u16string> textFiles;
    for (int i = 0; i < 4; ++i) {
        dirs.insert(first[i].dir);
        // 1 is the type of an EPWING book; TypesAndEbxacMark expects 0 for the EB family.
        EXPECT_EQ(e.GetEBType(i), 1) << i;
        fs::path text(Str(e.GetDictPath(i)));
        textFiles.insert(text.filename().u16string());
        EXPECT_EQ(text.parent_path().filename(), "DATA") << i;
        EXPECT_FALSE(first[i].name.empty()) << i;
    }
    EXPECT_EQ(dirs, (std::multiset<std::u16string>{u"chimei", u"chimei", u"test", u"test"}));
    // GetDictPath names the file really present, so the ebzip book shows up with its .ebz ending.
    EXPECT_EQ(textFiles, (std::set<std::u16string>{u"HONMON", u"HONMON.ebz"}));

    // The second engine gets no dictionary folder and is told not to scan, so its four
    // dictionaries can come only from the saved group file.
    CDictionary second;
    second.InitializeDictionary();
    second.SetDataPath(U16(data.Path()).c_str());
    ASSERT_EQ(second.SelectGroup(u"real.grp", false), 4);
    EXPECT_EQ(ListGroup(second), first);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Str(second.GetDictPath(i)), Str(e.GetDictPath(i))) << i;
    second.FinalizeDictionary();
}

TEST_F(CDictionaryTest, SelectGroupWithoutGroupFile)
{
    BuildEpwing("B1", 2);
    struct Case
    {
        const char* szName;
        const char16_t* szGroup;
        bool bFind;
        int nExpect;
        bool bFileAfter;
    };
    // The order of the cases matters: the second one scans and saves b.grp, and the third reads
    // that file back. The first shows that selecting a missing group without a scan creates no
    // file.
    const Case kCases[] = {
        {"missing file, no scan", u"a.grp", false, 0, false},
        {"missing file, scan", u"b.grp", true, 2, true},
        {"saved file, no scan", u"b.grp", false, 2, true},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(e.SelectGroup(c.szGroup, c.bFind), c.nExpect) << c.szName;
        EXPECT_EQ(e.GetDictionaryCount(), c.nExpect) << c.szName;
        EXPECT_EQ(fs::exists(data.Path() / fs::path(std::u16string(c.szGroup))), c.bFileAfter)
            << c.szName;
        EXPECT_EQ(e.GetCurrentDictionaryNumber(), 0) << c.szName;
    }
}

TEST_F(CDictionaryTest, SecondDictionaryFolderIsScannedToo)
{
    BuildEpwing("B1", 1);
    qxtest::CTempDir more;
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    book.AddSubbook("OTHER", "Other").Text().AddArea(0x00, qxtest::CTextBytes().Ascii("X").Data());
    // The book lies two folders down, so it is found only if the scan goes into subfolders.
    ASSERT_TRUE(book.Write(more.Path() / "deep" / "er"));
    e.SetDictionaryPath2(U16(more.Path()).c_str());
    EXPECT_EQ(e.SelectGroup(u"two.grp", true), 2);
    // A second folder that does not exist is no failure: the reload drops OTHER and keeps the one
    // dictionary of the first folder.
    e.SetDictionaryPath2(U16(more.Path() / "missing").c_str());
    EXPECT_EQ(e.ReloadGroup(u"two.grp"), 1);
}

TEST_F(CDictionaryTest, ReloadGroupRebuildsFromTheFolders)
{
    BuildEpwing("B1", 1);
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
    BuildEpwing("B2", 3);
    // The scan flag counts only when the group file is missing. The file saved above lists one
    // dictionary, so B2 is not noticed until ReloadGroup, which then finds 1 + 3.
    EXPECT_EQ(e.SelectGroup(u"g.grp", true), 1) << "a group read from its file is not rescanned";
    EXPECT_EQ(e.ReloadGroup(u"g.grp"), 4);
    CDictionary second;
    Start(second);
    EXPECT_EQ(second.SelectGroup(u"g.grp", false), 4) << "ReloadGroup saves the group";
    second.FinalizeDictionary();
}

TEST_F(CDictionaryTest, AbbreviationRules)
{
    BuildEpwing("B1", 1);
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
    const fs::path file = data.Path() / "g.grp";
    const std::u16string k40 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    struct Case
    {
        const char* szName;
        std::u16string set;
        std::u16string expect;
        bool bSaved;   // the change makes SaveGroup write the file
    };
    // The cases build on each other: the first needs a dictionary without an abbreviation, and the
    // last needs the one set before it to have something to clear.
    const Case kCases[] = {
        {"empty on none: no change", u"", u"", false},
        {"short name", u"Abbr", u"Abbr", true},
        {"40 characters keep 30", k40, k40.substr(0, 30), true},
        // U+20000 as a surrogate pair in units 30 and 31: never half of it.
        {"pair across the cut left out", k40.substr(0, 29) + u"\U00020000x",
         k40.substr(0, 29), true},
        {"empty clears", u"", u"", true},
    };
    for (const Case& c : kCases) {
        // Removing the file makes its presence after SaveGroup a sign that the engine saw a
        // change, since SaveGroup writes nothing when there is none.
        fs::remove(file);
        e.SetAbbrName(0, c.set.c_str());
        char16_t buf[CDictionary::kNameCap + 1] = {};
        ASSERT_NE(e.GetAbbrName(0, buf), nullptr) << c.szName;
        EXPECT_EQ(std::u16string(buf), c.expect) << c.szName;
        e.SaveGroup(u"g.grp");
        EXPECT_EQ(fs::exists(file), c.bSaved) << c.szName;
    }
    // The loop ended with the abbreviation cleared, so it is set again to check that the shortened
    // form also survives the way through the file.
    e.SetAbbrName(0, k40.c_str());
    e.SaveGroup(u"g.grp");
    CDictionary second;
    Start(second);
    ASSERT_EQ(second.SelectGroup(u"g.grp", false), 1);
    char16_t buf[CDictionary::kNameCap + 1] = {};
    EXPECT_EQ(std::u16string(second.GetAbbrName(0, buf)), k40.substr(0, 30));
    second.FinalizeDictionary();
}

TEST_F(CDictionaryTest, EditsSurviveSelectingAnotherGroup)
{
    BuildEpwing("B1", 3);
    struct Case
    {
        const char* szName;
        std::function<void(CDictionary&)> edit;
        std::vector<std::u16string> dirs;   // directory names after the edit
        std::u16string abbr0;               // abbreviation of the first entry
    };
    // A move shifts the entries in between and is not a swap: SUB2 goes to the front and SUB0 and
    // SUB1 keep their order behind it.
    const Case kCases[] = {
        {"move", [](CDictionary& x) { x.MoveDictionary(2, 0); }, {u"SUB2", u"SUB0", u"SUB1"}, u""},
        {"removal", [](CDictionary& x) { x.DelDictionary(0); }, {u"SUB1", u"SUB2"}, u""},
        {"abbreviation", [](CDictionary& x) { x.SetAbbrName(0, u"first"); },
         {u"SUB0", u"SUB1", u"SUB2"}, u"first"},
    };
    for (const Case& c : kCases) {
        // Without the file the group is scanned afresh, so each case starts from SUB0, SUB1, SUB2
        // and not from the edits of the case before.
        fs::remove(data.Path() / "g.grp");
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 3) << c.szName;
        c.edit(e);
        // SaveGroup is not called here: leaving the group is what must write the edit. The
        // following select does not scan, so it sees only what reached the file.
        e.SelectGroup(u"other.grp", false);
        ASSERT_EQ(e.SelectGroup(u"g.grp", false), int(c.dirs.size())) << c.szName;
        for (int i = 0; i < int(c.dirs.size()); ++i) {
            char16_t buf[CDictionary::kNameCap + 1] = {};
            EXPECT_EQ(std::u16string(e.GetDirName(i, buf)), c.dirs[size_t(i)]) << c.szName << " " << i;
        }
        char16_t abbr[CDictionary::kNameCap + 1] = {};
        EXPECT_EQ(std::u16string(e.GetAbbrName(0, abbr)), c.abbr0) << c.szName;
    }
}

TEST_F(CDictionaryTest, InvalidDictionaryNumbersFail)
{
    BuildEpwing("B1", 2);
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
    // With two dictionaries, 2 is the first number past the end. The failure value depends on the
    // call: null for strings, -1 for the document id, 0 or false for the rest.
    for (int n : {-1, 2, 1000}) {
        SCOPED_TRACE(n);
        char16_t buf[CDictionary::kNameCap + 1] = {};
        EXPECT_EQ(e.GetCatalog(n), nullptr);
        EXPECT_EQ(e.GetDocID(n), -1);
        EXPECT_EQ(e.GetDictionaryName(n, buf), nullptr);
        EXPECT_EQ(e.GetDirName(n, buf), nullptr);
        EXPECT_EQ(e.GetAbbrName(n, buf), nullptr);
        EXPECT_EQ(e.GetDictPath(n), nullptr);
        EXPECT_EQ(e.SelectDictionary(n), 0);
        EXPECT_EQ(e.DelDictionary(n), 0);
        EXPECT_FALSE(e.isEBG(n));
        EXPECT_FALSE(e.isEBXAC(n));
        EXPECT_EQ(e.GetVertical(n), 0);
        // These calls report nothing back, so the check is that the list keeps its size.
        // MoveDictionary is tried with the bad number in either place.
        e.SetAbbrName(n, u"x");
        e.MoveDictionary(n, 0);
        e.MoveDictionary(0, n);
        EXPECT_EQ(e.GetDictionaryCount(), 2);
    }
}

TEST_F(CDictionaryTest, ListOperationsKeepTheCurrentDictionary)
{
    BuildEpwing("B1", 3);
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 3);
    ASSERT_EQ(e.SelectDictionary(2), 1);
    std::vector<Listed> before = ListGroup(e);
    e.MoveDictionary(2, 0);
    // The engine keeps the number, not the book behind it: after the move, number 2 names SUB1,
    // while SUB2 stands at 0.
    EXPECT_EQ(e.GetCurrentDictionaryNumber(), 2);
    std::vector<Listed> moved = ListGroup(e);
    EXPECT_EQ(moved[0], before[2]);
    EXPECT_EQ(moved[1], before[0]);
    EXPECT_EQ(moved[2], before[1]);
    EXPECT_EQ(e.DelDictionary(0), 1);
    EXPECT_EQ(e.GetCurrentDictionaryNumber(), 2);
    EXPECT_EQ(e.GetDictionaryCount(), 2);
    // The deletion took SUB2, which the move had put in front, so SUB0 is first again.
    EXPECT_EQ(ListGroup(e)[0], before[0]);
}

TEST_F(CDictionaryTest, TypesAndEbxacMark)
{
    BuildEB("EB1", "ZHONG_RI");
    BuildEpwing("EP1", 1);
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
    // The order in which the scan finds the two books is not assumed; each is recognised by its
    // directory name.
    for (int i = 0; i < 2; ++i) {
        char16_t dir[CDictionary::kNameCap + 1] = {};
        std::u16string d(e.GetDirName(i, dir));
        int nType = e.GetEBType(i);
        EXPECT_EQ(nType, d == u"ZHONG_RI" ? 0 : 1) << i;
        EXPECT_EQ(e.isEBXAC(i), d == u"ZHONG_RI") << i;
        EXPECT_FALSE(e.isEBG(i)) << i;
        // GetEBType without a number answers for the current dictionary, so the dictionary has to
        // be selected first.
        ASSERT_EQ(e.SelectDictionary(i), 1);
        EXPECT_EQ(e.GetEBType(), nType) << i;
    }
}

TEST_F(CDictionaryTest, TextByAddressMovesThePosition)
{
    BuildEpwing("B1", 2);
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
    int len = -1;
    // The text itself is ignored; what counts is that the call makes dictionary 1 current and
    // leaves page and offset at the address asked for.
    e.GetTextByAddr(1, 3, 5, &len);
    EXPECT_EQ(e.GetCurrentDictionaryNumber(), 1);
    EXPECT_EQ(e.GetPage(), 3u);
    EXPECT_EQ(e.GetOffs(), 5);
    // The group has only numbers 0 and 1, so this call must fail as a whole: dictionary and page
    // stay as they were and the length is set to 0.
    e.GetTextByAddr(7, 9, 9, &len);
    EXPECT_EQ(e.GetCurrentDictionaryNumber(), 1) << "an invalid dictionary is not made current";
    EXPECT_EQ(e.GetPage(), 3u);
    EXPECT_EQ(len, 0);
}

TEST(CDictionaryDataPath, EmptyDataPathUsesTheDefaultGroupFolder)
{
    qxtest::CTempDir config;
    qxtest::CTempDir books;
    const char* szOld = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied because the pointer from getenv may no longer hold it once setenv
    // has run; afterwards szOld only tells whether the variable was set.
    std::string old = szOld ? szOld : "";
    // The variable belongs to the whole process and has to be set before the engine looks for its
    // default folder, so that the group file lands in the temporary one.
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    book.AddSubbook("SUB", "Sub").Text().AddArea(0x00, qxtest::CTextBytes().Ascii("X").Data());
    ASSERT_TRUE(book.Write(books.Path() / "B"));

    CDictionary e;
    e.InitializeDictionary();
    e.SetDataPath(u"");
    e.SetDictionaryPath(U16(books.Path()).c_str());
    EXPECT_EQ(e.SelectGroup(u"d.grp", true), 1);
    e.FinalizeDictionary();
    EXPECT_TRUE(fs::exists(config.Path() / "Kandor" / "d.grp"));
    // Puts the environment back for the tests that follow. A variable that was not set before is
    // removed, since an empty value would not be the same state.
    if (szOld)
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
