// CDictionaryMenuTest.cpp -- menus, copyright notices, the search methods a
// dictionary offers and the block dump of the engine object, over books
// built here (with the areas each case needs) and the real EPWING book.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interface/CDictionary.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// Turns null into "(null)", so a test can tell a null result from an empty string.
std::u16string Str(const char16_t* p) { return p ? std::u16string(p) : std::u16string(u"(null)"); }

// Gives the full-width form of printable ASCII, the way book text comes back: 'A' (0x41) becomes
// 0xFF00 + 0x21 = U+FF21, and a space becomes U+3000.
std::u16string Wide(const std::string& s)
{
    std::u16string out;
    for (char c : s)
        out += c == ' ' ? char16_t(0x3000) : char16_t(0xFF00 + (c - 0x20));
    return out;
}

// A minimal page: text start, the words, a line end and text end.
std::vector<uint8_t> Text(const std::string& s)
{
    return qxtest::CTextBytes().Esc(0x02).Ascii(s).Esc(0x0A).Esc(0x03).Data();
}

// Splits at CR LF. Text after the last line end is dropped, so an empty dump gives no lines.
std::vector<std::u16string> Lines(const std::u16string& s)
{
    std::vector<std::u16string> v;
    size_t at = 0;
    for (size_t nl; (nl = s.find(u"\r\n", at)) != std::u16string::npos; at = nl + 2)
        v.push_back(s.substr(at, nl - at));
    return v;
}

// Two EPWING subbooks: FULL with text, menu, copyright and several indexes;
// LIT with text and a menu only. Dictionary 0 is FULL after the scan order
// is checked in SetUp.
class CDictionaryMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& full = book.AddSubbook("FULL", "Full");
        // The returned page number is kept because BlockDump uses it as a block number.
        nText = full.Text().AddArea(0x00, Text("ENTRY TEXT"));
        full.Text().AddArea(0x01, Text("MENU PAGE"));
        full.Text().AddArea(0x02, Text("COPYRIGHT NOTE"));
        // Three index areas of one zeroed block each. They have no entries; HaveSearchMethod needs
        // nothing more to report a method.
        full.Text().AddArea(0x91, std::vector<uint8_t>(2048, 0));
        full.Text().AddArea(0x71, std::vector<uint8_t>(2048, 0));
        full.Text().AddArea(0x81, std::vector<uint8_t>(2048, 0));
        qxtest::CSubbookBuilder& lit = book.AddSubbook("LIT", "Lit");
        lit.Text().AddArea(0x00, Text("LIT TEXT"));
        // GetMenu finds this area too, but HaveSearchMethod with type 8 reports 0 for it.
        lit.Text().AddArea(0x20, Text("LIT MENU"));
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        e.InitializeDictionary();
        e.SetDataPath(data.Path().u16string().c_str());
        e.SetDictionaryPath(books.Path().u16string().c_str());
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
        char16_t dir[CDictionary::kNameCap + 1] = {};
        // The tests address books by number, so the order found by the scan has to be confirmed
        // before they run.
        ASSERT_EQ(std::u16string(e.GetDirName(0, dir)), u"FULL");
    }
    void TearDown() override { e.FinalizeDictionary(); }

    qxtest::CTempDir data, books;
    CDictionary e;
    uint32_t nText = 0;
};

TEST_F(CDictionaryMenuTest, StartingPages)
{
    struct Case
    {
        const char* szName;
        // A pointer to member lets one table drive three functions with the same signature.
        const char16_t* (CDictionary::*get)(int);
        int nDict;
        std::string expect;   // empty: null result
    };
    const Case kCases[] = {
        {"menu", &CDictionary::GetMenu, 0, "MENU PAGE"},
        {"menu from area 0x20", &CDictionary::GetMenu, 1, "LIT MENU"},
        {"copyright", &CDictionary::GetCopyright, 0, "COPYRIGHT NOTE"},
        {"no copyright area", &CDictionary::GetCopyright, 1, ""},
        {"no graphic menu", &CDictionary::GetGraphicMenu, 0, ""},
        {"dictionary out of range", &CDictionary::GetMenu, 2, ""},
        {"negative dictionary", &CDictionary::GetCopyright, -1, ""},
    };
    for (const Case& c : kCases) {
        const char16_t* p = (e.*c.get)(c.nDict);
        if (c.expect.empty()) {
            EXPECT_EQ(p, nullptr) << c.szName;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.szName;
        // Looks for the words inside the result, since a page may carry markup around them. They
        // must be searched in full width, because the page was written as JIS pairs.
        EXPECT_NE(std::u16string(p).find(Wide(c.expect)), std::u16string::npos)
            << c.szName << ": " << Str(p).size();
    }
}

// GetMenu(1) must leave dictionary 0 current. For GetCopyright, dictionary 1 is selected first, as
// otherwise 0 would be current already and the check would prove nothing.
TEST_F(CDictionaryMenuTest, CopyrightMakesTheDictionaryCurrentMenuDoesNot)
{
    ASSERT_NE(e.GetMenu(1), nullptr);
    EXPECT_EQ(e.GetCurrentDictionaryNumber(), 0);
    ASSERT_NE(e.GetCopyright(0), nullptr);
    e.SelectDictionary(1);
    e.GetCopyright(0);
    EXPECT_EQ(e.GetCurrentDictionaryNumber(), 0);
}

TEST_F(CDictionaryMenuTest, SearchMethods)
{
    struct Case
    {
        const char* szName;
        int nDict;
        int nType;
        int nExpect;
    };
    // Types 5 and 6 give 0 here, and so do numbers outside the known range and dictionaries that
    // do not exist.
    const Case kCases[] = {
        {"forward, word index", 0, 0, 1},
        {"exact, word index", 0, 2, 1},
        {"backward, end-word index", 0, 1, 1},
        {"keyword", 0, 3, 1},
        {"cross, no index", 0, 4, 0},
        {"full text is no method here", 0, 5, 0},
        {"combined is no method here", 0, 6, 0},
        {"complex, no index", 0, 7, 0},
        {"menu", 0, 8, 1},
        {"graphic menu, none", 0, 9, 0},
        {"full-text index files, none", 0, 10, 0},
        {"unknown method", 0, 11, 0},
        {"negative method", 0, -1, 0},
        {"forward without word index", 1, 0, 0},
        {"menu of a LIT subbook", 1, 8, 0},
        {"dictionary out of range", 2, 0, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(e.HaveSearchMethod(c.nDict, c.nType), c.nExpect) << c.szName;

    // The full-text files belong in the folder of the dictionary's path. Method 10 needs both; one
    // byte in each is enough, so their content plays no part in the answer.
    fs::path folder = fs::path(Str(e.GetDictPath(0))).parent_path();
    ASSERT_TRUE(qxtest::WriteFileBytes(folder / "fts.db", {0}));
    EXPECT_EQ(e.HaveSearchMethod(0, 10), 0) << "fts.dat missing";
    ASSERT_TRUE(qxtest::WriteFileBytes(folder / "fts.dat", {0}));
    EXPECT_EQ(e.HaveSearchMethod(0, 10), 1);
}

TEST_F(CDictionaryMenuTest, BlockDump)
{
    const int kCap = 32768;
    // One unit more than the capacity passed, filled with 'x' so that an empty result is seen to
    // be written.
    std::vector<char16_t> buf(kCap + 1, u'x');
    e.HexDump(0, 1, buf.data(), kCap);
    EXPECT_EQ(buf[0], 0) << "a dictionary not opened yet is not opened for a dump";
    // GetDictPath opens the dictionary, and the dumps below depend on that. The dump above must
    // therefore stay before this call.
    ASSERT_NE(e.GetDictPath(0), nullptr);
    struct Case
    {
        const char* szName;
        int nDict;
        int nBlock;
        size_t nLines;
    };
    // A block has 2048 bytes, which is 128 rows of 16. A heading stands before each 16 rows, so
    // there are 8 x 17 = 136 lines. Bad numbers give an empty string.
    const Case kCases[] = {
        {"block 0", 0, 0, 0},
        {"negative block", 0, -3, 0},
        {"dictionary out of range", 5, 1, 0},
        {"index table", 0, 1, 136},
        {"text page", 0, int(nText), 136},
    };
    for (const Case& c : kCases) {
        // Filled again for each row, so the dump of the row before cannot pass for this one's
        // result.
        buf.assign(kCap + 1, u'x');
        e.HexDump(c.nDict, c.nBlock, buf.data(), kCap);
        std::u16string dump(buf.data());
        std::vector<std::u16string> lines = Lines(dump);
        EXPECT_EQ(lines.size(), c.nLines) << c.szName;
        if (lines.empty())
            continue;
        EXPECT_EQ(lines[0], u"Offs -0--1--2--3--4--5--6--7--8--9--A--B--C--D--E--F 0123456789ABCDEF")
            << c.szName;
        EXPECT_EQ(lines[17], lines[0]) << c.szName;
        EXPECT_EQ(lines[1].substr(0, 5), u"0000 ") << c.szName;
        EXPECT_EQ(lines[135].substr(0, 5), u"07F0 ") << c.szName;
    }
    e.HexDump(0, int(nText), buf.data(), kCap);
    std::vector<std::u16string> lines = Lines(buf.data());
    ASSERT_EQ(lines.size(), 136u);
    // 1F 02, then "ENTRY T" as JIS pairs; the line goes on with "EXT".
    EXPECT_EQ(lines[1].substr(0, 53), u"0000 1F 02 23 45 23 4E 23 54 23 52 23 59 21 21 23 54 ");
    // The character column starts at 53, after 5 units of offset and 16 x 3 of hex. The two
    // control bytes show as dots, and each JIS pair shows as one full-width character.
    EXPECT_EQ(lines[1].substr(53), u".." + Wide("ENTRY T"));
    EXPECT_EQ(lines[2].substr(53, 3), Wide("EXT"));
}

// Checks the same answers on a book that was not made by the test's own builder.
TEST(CDictionaryMenuReal, RealBook)
{
    QX_REQUIRE_FIXTURE("epwing/basic/CATALOGS");
    qxtest::CTempDir data;
    CDictionary e;
    e.InitializeDictionary();
    e.SetDataPath(data.Path().u16string().c_str());
    e.SetDictionaryPath(qxtest::FixturePath("epwing/basic").u16string().c_str());
    ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(e.HaveSearchMethod(i, 0), 1) << i;
        EXPECT_EQ(e.HaveSearchMethod(i, 2), 1) << i;
        EXPECT_EQ(e.HaveSearchMethod(i, 1), 0) << i;
        std::vector<char16_t> buf(32769, 0);
        // Comes after the HaveSearchMethod calls, as a dictionary not yet opened would dump
        // nothing.
        e.HexDump(i, 1, buf.data(), 32768);
        std::vector<std::u16string> lines = Lines(buf.data());
        ASSERT_EQ(lines.size(), 136u) << i;
        EXPECT_EQ(lines[1].substr(0, 11), u"0000 00 03 ") << "three index entries";
    }
    e.FinalizeDictionary();
}

}  // namespace

namespace {

// A book with one complex-search group (area 0xFF) of one field, NAME,
// whose candidate list is the page of area 0x00 and whose search index is
// the area 0x91; area 0x16 names the group AUTHOR.
class CDictionaryComplexTest : public ::testing::Test
{
protected:
    // Writes each character as the pair 0x23 and its ASCII code, which is right for letters and
    // digits only. The field is then filled with zeros to nBytes: AUTHOR takes 12 of its 32 bytes.
    // A text longer than the field would be cut.
    static std::vector<uint8_t> Jis(const std::string& s, size_t nBytes)
    {
        std::vector<uint8_t> v;
        for (char c : s) {
            v.push_back(0x23);
            v.push_back(uint8_t(c));
        }
        v.resize(nBytes, 0);
        return v;
    }
    // Appends the number with its highest byte first: 0x1A2B becomes 00 00 1A 2B.
    static void Put32(std::vector<uint8_t>& v, uint32_t n)
    {
        for (int k = 3; k >= 0; --k)
            v.push_back(uint8_t(n >> (8 * k)));
    }

    void SetUp() override
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& sb = book.AddSubbook("CPLX", "Complex");
        qxtest::CTextFileBuilder& t = sb.Text();
        // This area and the index are added before the definition, because the definition stores
        // their page numbers.
        const uint32_t nCand = t.AddArea(0x00, Text("CANDIDATES"));
        const uint32_t nIndex = t.AddArea(0x91, std::vector<uint8_t>(2048, 0));
        std::vector<uint8_t> names(2048, 0);
        names[350 + 1] = 2;                                    // record 0 has a name
        std::vector<uint8_t> author = Jis("AUTHOR", 32);
        // Record 0 starts at byte 350 and its name 18 bytes further on, so the name fills bytes
        // 368 to 399.
        std::copy(author.begin(), author.end(), names.begin() + 350 + 18);
        t.AddArea(0x16, names);
        // The definition has a 16-byte head with the group count, then a 32-byte field entry
        // (condition count, a zero, a 30-byte title), then 16 bytes for each condition. With two
        // conditions that makes 80 bytes, and the condition count must agree with the loop below.
        std::vector<uint8_t> def = {0x00, 0x01};               // one group
        def.resize(16, 0);
        def.push_back(2);                                      // two conditions
        def.push_back(0);
        std::vector<uint8_t> title = Jis("NAME", 30);
        def.insert(def.end(), title.begin(), title.end());
        for (auto [id, page] : {std::pair<uint8_t, uint32_t>{0x01, nCand}, {0x91, nIndex}}) {
            def.push_back(id);
            def.push_back(0);
            Put32(def, page);
            Put32(def, 1);
            // Six zeros bring the entry to 16 bytes: the id, a zero, the page, the value 1 and
            // this filler.
            def.resize(def.size() + 6, 0);
        }
        t.AddArea(0xFF, def);
        qxtest::CSubbookBuilder& plain = book.AddSubbook("PLAIN", "Plain");
        // The second subbook has no 0xFF area and serves the tests that expect no complex search.
        plain.Text().AddArea(0x00, Text("TEXT"));
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        e.InitializeDictionary();
        e.SetDataPath(data.Path().u16string().c_str());
        e.SetDictionaryPath(books.Path().u16string().c_str());
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 2);
        char16_t dir[CDictionary::kNameCap + 1] = {};
        ASSERT_EQ(std::u16string(e.GetDirName(0, dir)), u"CPLX");
    }
    void TearDown() override { e.FinalizeDictionary(); }

    qxtest::CTempDir data, books;
    CDictionary e;
};

TEST_F(CDictionaryComplexTest, GroupsFieldsAndCandidates)
{
    EXPECT_EQ(e.HaveSearchMethod(0, 7), 1);
    EXPECT_EQ(e.ComplexCount(0), 1);
    EXPECT_EQ(Str(e.ComplexTitle(0, 0)), Wide("AUTHOR"));
    EXPECT_EQ(e.ComplexItemCount(0, 0), 1);
    // The title field has room for 15 characters and NAME fills four, so only those are compared.
    EXPECT_EQ(Str(e.ComplexItemTitle(0, 0, 0)).substr(0, 4), Wide("NAME"));
    // Past the last item the title is an empty string and not null, which Str would show as
    // "(null)". ComplexCandidate does return null for the same item number.
    EXPECT_EQ(Str(e.ComplexItemTitle(0, 0, 1)), u"") << "item number equal to the count";
    std::u16string cand = Str(e.ComplexCandidate(0, 0, 0));
    EXPECT_NE(cand.find(Wide("CANDIDATES")), std::u16string::npos) << "tagged text of the list";
    EXPECT_EQ(e.ComplexCandidate(0, 0, 1), nullptr);
}

// A valid dictionary without complex search must answer just like a number out of range: counts
// and search give 0, titles and candidates give null.
TEST_F(CDictionaryComplexTest, BooksWithoutComplexSearch)
{
    struct Case
    {
        const char* szName;
        int nDict;
    };
    const Case kCases[] = {{"no 0xFF area", 1}, {"out of range", 2}, {"negative", -1}};
    for (const Case& c : kCases) {
        EXPECT_EQ(e.ComplexCount(c.nDict), 0) << c.szName;
        EXPECT_EQ(e.ComplexTitle(c.nDict, 0), nullptr) << c.szName;
        EXPECT_EQ(e.ComplexItemCount(c.nDict, 0), 0) << c.szName;
        EXPECT_EQ(e.ComplexItemTitle(c.nDict, 0, 0), nullptr) << c.szName;
        EXPECT_EQ(e.ComplexCandidate(c.nDict, 0, 0), nullptr) << c.szName;
        EXPECT_EQ(e.ComplexSearch(c.nDict, 0, "a", nullptr, nullptr, nullptr, nullptr), 0) << c.szName;
    }
}

}  // namespace
