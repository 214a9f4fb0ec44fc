// UserDictionaryTest.cpp -- user dictionaries through the public class as the
// host uses them: the editor (create, insert with every field and level,
// update, delete, index rows, reads with levels, the walk, the header, close
// and reopen), the dictionary in a group (every search method, hits, titles,
// HTML entry text with plain text escaped and script removed, rows by id key
// and row id, display names, the dump), values that look like SQL, and a
// failed insert inside a transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "quillex/Dictionary.h"
#include "support/BookBuilder.h"
#include "support/MDictBuilder.h"
#include "support/Fixtures.h"
#include "userdict/CSQLIO.h"
#include "userdict/UserDictDb.h"

namespace fs = std::filesystem;

namespace {

using Quillex::Dictionary;

// Index mask: end-word, keyword and cross searches; search mask of inserts.
constexpr int kMask = 4 | 16 | 32;
// This is 21 and goes with each insert, while kMask is 52 and goes into the dictionary's header.
// Bit 32 is absent here, so the inserts do not ask for a cross row; EditorRoundTrip adds one by
// hand with SQLInsertIndex.
constexpr int kSearchMask = 1 | 4 | 16;

// Turns ASCII into the full-width forms: 'A' is 0x41, so it becomes 0xFF00 + 0x21 = 0xFF21. A
// space has to be handled apart, because the sum would give 0xFF00 instead of the ideographic
// space 0x3000. Only printable ASCII may be passed.
std::u16string Wide(const std::string& s)
{
    std::u16string out;
    for (char c : s)
        out += c == ' ' ? char16_t(0x3000) : char16_t(0xFF00 + (c - 0x20));
    return out;
}

// The order of the fields matters: the tests fill this struct by position, and it is the order in
// which SQLInsert and SQLRead take their arguments.
struct ENTRY
{
    std::u16string head, meaning, phonetic, keyword, kana, idkey, no;
    int level = 0;
};

// A row of -1 means that the read failed; the fields of e then say nothing about an entry.
struct READ
{
    int row = -1;
    ENTRY e;
};

// Each test gets its own Dictionary and two temporary directories. The editor calls (SQLOpen,
// SQLInsert and so on) work on one open store at a time, whereas the group calls reach a file
// through AddCatalog, so the tests close the editor before they add the same file to a group.
class UserDictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.InitializeDictionary();
        d.SetDataPath(data.Path().u16string());
    }
    void TearDown() override { d.FinalizeDictionary(); }

    // Writes a new dictionary file but leaves it unopened, so SQLOpen must follow before an
    // insert. EXPECT is used since gtest's ASSERT macros cannot stand in a function that returns a
    // value; the path is returned even when the creation failed.
    fs::path Create(const char* name, const char16_t* title, int indexmask, int contenttype)
    {
        const fs::path path = dir.Path() / name;
        EXPECT_EQ(d.CreateUserDictionary(path.u16string(), title, u"", u"", u"", u"", u"", u"", u"", u"",
                                         u"", u"", indexmask, contenttype),
                  0);
        return path;
    }
    // Gives the new entry's row id, which the tests keep to address the entry later. A failed
    // insert marks the test as failed but does not stop it.
    int Insert(const ENTRY& e)
    {
        int id = -1;
        EXPECT_EQ(d.SQLInsert(e.head, e.meaning, e.phonetic, e.keyword, e.kana, e.idkey, e.no, e.level,
                              kSearchMask, id),
                  0);
        return id;
    }
    READ Read(int row)
    {
        READ r;
        // The row number is kept only if SQLRead returns 0, so a caller can check one value,
        // r.row, for both failure and identity.
        r.row = d.SQLRead(row, r.e.head, r.e.meaning, r.e.phonetic, r.e.keyword, r.e.kana, r.e.idkey,
                          r.e.no, r.e.level) == 0 ? row : -1;
        return r;
    }
    // Collects the rows in the order the store gives them. SQLFindFirst has to come first, as it
    // starts the walk that SQLReadNext continues. Any non-zero result ends the loop, an error as
    // well as the end of the rows, so callers check the number of rows too.
    std::vector<READ> Walk()
    {
        std::vector<READ> out;
        EXPECT_EQ(d.SQLFindFirst(), 0);
        // One record serves the whole walk and is copied at each step. SQLReadNext must therefore
        // set every field, even an empty one, or the value of the row before would show up in the
        // copy.
        READ r;
        while (d.SQLReadNext(r.row, r.e.head, r.e.meaning, r.e.phonetic, r.e.keyword, r.e.kana, r.e.idkey,
                             r.e.no, r.e.level) == 0)
            out.push_back(r);
        return out;
    }
    // The headwords found by method m for q in the group, sorted.
    std::vector<std::u16string> Found(int m, const std::u16string& q)
    {
        // The method has to be chosen before SearchWord runs, and SelectItem has to make a hit
        // current before GetTitle can speak of it. A negative hit count skips the loop and gives
        // an empty list.
        d.SelectSearchMethod(m);
        const int n = d.SearchWord(q);
        std::vector<std::u16string> out;
        for (int i = 0; i < n; ++i) {
            d.SelectItem(i);
            out.push_back(d.GetTitle());
        }
        // Sorting frees the tests from the order of hits, but the expected lists must then be
        // written in code unit order: 100% comes before 50% off. Duplicates stay, so an entry
        // found twice makes a comparison fail.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The directories are declared before d so that they are destroyed after it, when the
    // dictionary no longer needs the files in them.
    qxtest::CTempDir data, dir;
    Dictionary d;
};

// The steps build on each other: later checks rely on the rows updated, deleted and stripped of
// their index here, so a change to one step alters what the walk and the search table must expect.
TEST_F(UserDictionaryTest, EditorRoundTrip)
{
    const fs::path path = Create("words.EBD", u"Words", kMask, 0);
    ASSERT_EQ(d.SQLOpen(path.u16string()), 0);
    // The levels 0 to 3 all differ, so a level read from the wrong row shows. Only apple has a
    // keyword of its own; the others leave it empty to test that the headword takes its place.
    const std::vector<ENTRY> entries = {
        {u"apple", u"a fruit", u"ap-l", u"apple", u"りんご", u"A-001", u"1", 0},
        {u"apple tree", u"where apples grow", u"", u"", u"", u"A-002", u"2", 1},
        {u"pineapple", u"another fruit", u"pain", u"", u"パイナップル", u"B-001", u"3", 2},
        {u"banana", u"yellow", u"", u"", u"", u"", u"", 3},
    };
    // All four inserts share one transaction, and the reads come after its commit.
    ASSERT_EQ(d.SQLBegin(), 0);
    std::vector<int> rows;
    for (const ENTRY& e : entries)
        rows.push_back(Insert(e));
    ASSERT_EQ(d.SQLCommit(), 0);
    // The word curved occurs in no field of any entry, so the cross search for it can reach banana
    // through this index row alone.
    EXPECT_EQ(d.SQLInsertIndex(rows[3], 32, u"", u"curved"), 0);

    // Every field and the level come back.
    for (size_t i = 0; i < entries.size(); ++i) {
        const READ r = Read(rows[i]);
        const ENTRY& e = entries[i];
        ASSERT_EQ(r.row, rows[i]) << i;
        EXPECT_EQ(r.e.head, e.head);
        EXPECT_EQ(r.e.meaning, e.meaning);
        EXPECT_EQ(r.e.phonetic, e.phonetic);
        EXPECT_EQ(r.e.keyword, e.keyword.empty() ? e.head : e.keyword) << "the headword stands in";
        EXPECT_EQ(r.e.kana, e.kana);
        EXPECT_EQ(r.e.idkey, e.idkey);
        EXPECT_EQ(r.e.no, e.no);
        EXPECT_EQ(r.e.level, e.level) << i;
    }
    // A headword of exactly the capacity (255) comes back whole.
    const std::u16string longHead(255, u'z');
    const int nLong = Insert({longHead, u"m", u"", u"", u"", u"", u"", 0});
    EXPECT_EQ(Read(nLong).e.head, longHead);
    // Taken out again, because the walk below counts the entries.
    EXPECT_EQ(d.SQLDelete(nLong), 0);

    // Update, delete.
    ASSERT_EQ(d.SQLUpdate(rows[1], u"apple tree", u"a tree of apples", u"", u"", u"", u"A-002", u"2", 5,
                          kSearchMask), 0);
    // Meaning and level are both read back, since the update changed both: the level went from 1
    // to 5.
    EXPECT_EQ(Read(rows[1]).e.meaning, u"a tree of apples");
    EXPECT_EQ(Read(rows[1]).e.level, 5);
    ASSERT_EQ(d.SQLDelete(rows[2]), 0);
    EXPECT_EQ(Read(rows[2]).row, -1);
    // Deleting a row that is already gone counts as a failure, not as a deletion of nothing.
    EXPECT_EQ(d.SQLDelete(rows[2]), -1);

    // The walk in keyword order, with levels.
    std::vector<READ> all = Walk();
    // Five entries went in, and pineapple and the long headword were deleted, which leaves three.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].e.head, u"apple");
    EXPECT_EQ(all[1].e.head, u"apple tree");
    EXPECT_EQ(all[1].e.level, 5);
    EXPECT_EQ(all[2].e.head, u"banana");
    EXPECT_EQ(all[2].e.level, 3);

    // Header.
    ASSERT_EQ(d.SQLUpdateHeader(u"Fruit", u"9784000000000", u"C0", u"sub", u"1st", u"series", u"me",
                                u"20260101", u"pub", u"code", u"", kMask, 0), 0);
    // The eleven strings follow the order of SQLUpdateHeader: h[0] is the title and h[7] the date.
    // The two numbers start at values other than the expected 52 and 0, so a call that leaves them
    // untouched is noticed.
    std::u16string h[11];
    int nMask = 0, nContent = -1;
    ASSERT_EQ(d.SQLGetHeader(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], nMask, nContent), 0);
    EXPECT_EQ(h[0], u"Fruit");
    EXPECT_EQ(h[1], u"9784000000000");
    EXPECT_EQ(h[7], u"20260101");
    EXPECT_EQ(nMask, kMask);
    EXPECT_EQ(nContent, 0);

    // Close and reopen: everything is still there.
    d.SQLClose();
    // The outputs still hold Fruit and 52 from the call before. The checks after this one show
    // that a failed call clears them and does not leave old values behind.
    EXPECT_EQ(d.SQLGetHeader(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], nMask, nContent), -1);
    EXPECT_EQ(h[0], u"");
    EXPECT_EQ(nMask, 0);
    // The header variables serve here only as places for the output; nMask receives the level.
    EXPECT_EQ(d.SQLRead(rows[0], h[0], h[1], h[2], h[3], h[4], h[5], h[6], nMask), -1);
    ASSERT_EQ(d.SQLOpen(path.u16string()), 0);
    EXPECT_EQ(Read(rows[3]).e.level, 3);
    EXPECT_EQ(Walk().size(), 3u);
    // Index rows of an entry removed: it is no longer found by keyword.
    EXPECT_EQ(d.SQLDeleteIndex(rows[0]), 0);
    d.SQLClose();

    // Links, which the editor does not write.
    {
        // The block limits the store's life, so that it is gone before the group opens the same
        // file. The link leads from apple tree to banana and is looked for in the entry text
        // further down.
        CSQLIO store;
        ASSERT_EQ(store.Open(path.u16string().c_str()), 0);
        ASSERT_EQ(store.InsertLink(rows[1], 0, rows[3], 1, u""), 0);
    }

    // The dictionary in a group: every search method.
    ASSERT_EQ(d.SelectGroup(u"g.grp", false), 0);
    ASSERT_EQ(d.AddCatalog(path.u16string()), 1);
    ASSERT_EQ(d.GetDictionaryCount(), 1);
    // The name comes from the header as last updated, not from the title Words given at creation.
    EXPECT_EQ(d.GetDictionaryName(0), u"Fruit [User]");
    struct Case
    {
        const char* szName;
        int nMethod;
        std::u16string q;
        std::vector<std::u16string> expect;
    };
    // Apple lost its index rows but not its entry, so the forward and full text searches still
    // find it while the keyword search does not. The full text search for fruit gives apple alone
    // because pineapple, whose meaning also had that word, was deleted. BANANA finds banana, so
    // the exact search ignores case.
    const std::vector<Case> kCases = {
        {"forward", 0, u"app", {u"apple", u"apple tree"}},
        {"keyword", 3, u"apple", {u"apple tree"}},   // apple lost its index rows
        {"forward by kana", 0, u"りん", {u"apple"}},
        {"exact", 2, u"BANANA", {u"banana"}},
        {"backward", 1, u"tree", {u"apple tree"}},
        {"keyword inside", 3, u"tree", {u"apple tree"}},
        {"cross", 4, u"curved", {u"banana"}},
        {"full text", 5, u"fruit", {u"apple"}},
        {"combined finds nothing", 6, u"apple", {}},
        {"deleted entry", 2, u"pineapple", {}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Found(c.nMethod, c.q), c.expect) << c.szName;
    for (int m : {0, 1, 2, 3, 4})
        EXPECT_TRUE(d.HaveSearchMethod(0, m)) << m;
    // Method 5 is reported as absent although the table above gets a hit with it, so this answer
    // does not decide whether SearchWord will find something.
    for (int m : {5, 6, 7, 8})
        EXPECT_FALSE(d.HaveSearchMethod(0, m)) << m;

    // The entry with its link, by hit and by row.
    ASSERT_EQ(Found(2, u"apple tree").size(), 1u);
    ASSERT_EQ(d.SelectItem(0), 0);
    // The address of a user dictionary hit is its row id as the page and 0 as the offset. That is
    // why GetTextByAddr below can be given a row id directly.
    EXPECT_EQ(d.GetPage(), unsigned(rows[1]));
    EXPECT_EQ(d.GetOffs(), 0);
    EXPECT_EQ(d.GetRowId(0), rows[1]);
    const std::u16string text = d.GetText();
    EXPECT_NE(text.find(u"a tree of apples"), std::u16string::npos);
    EXPECT_NE(text.find(u"【レベル】5"), std::u16string::npos);
    // The digit is made by adding the row id to '0', so this works only while the id is below 10.
    // For row 4 the link reads $row(4).
    EXPECT_NE(text.find(u"<A href=\"$row(" + std::u16string(1, char16_t(u'0' + rows[3])) + u")\">banana</A>"),
              std::u16string::npos);
    EXPECT_EQ(d.GetTextByAddr(0, unsigned(rows[3]), 0).find(u"yellow") != std::u16string::npos, true);
    int row = 0;
    // SearchByID takes either an id key or the form row(N), here without the dollar sign of the
    // link. An unknown key returns -1 and also sets row to -1, so the id of the previous call does
    // not survive.
    EXPECT_EQ(d.SearchByID(u"A-002", row), 1);
    EXPECT_EQ(row, rows[1]);
    EXPECT_EQ(d.SearchByID(u"row(" + std::u16string(1, char16_t(u'0' + rows[3])) + u")", row), 1);
    EXPECT_EQ(row, rows[3]);
    EXPECT_EQ(d.SearchByID(u"Z-999", row), -1);
    EXPECT_EQ(row, -1);
    EXPECT_NE(d.GetTextByRowId(rows[3]).find(u"yellow"), std::u16string::npos);
    EXPECT_EQ(d.GetTextByRowId(rows[2]), u"") << "deleted";
    const std::u16string dump = d.DumpInfo(0);
    EXPECT_NE(dump.find(u"booktitle\t= Fruit"), std::u16string::npos);
}

// The same full-width word stands in a book, a plain user dictionary and an HTML one. One search
// must find it once in each, and the texts then show how differently the two user dictionaries are
// turned into HTML.
TEST_F(UserDictionaryTest, InAGroupWithABook)
{
    // A book whose entry text holds ANIMAL, and two user dictionaries.
    qxtest::CTextBytes t;
    t.Esc(0x02).Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii("CAT").Esc(0x61).Esc(0x0A);
    t.Ascii("A SMALL ANIMAL").Esc(0x0A).Esc(0x03);
    qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
    book.AddSubbook("ANIMALS", "Animals").Text().AddArea(0x00, t.Data());
    ASSERT_TRUE(book.Write(dir.Path() / "book"));

    // The query is full width because the book gives its letters in that form, as the check for
    // the heading at the end shows. The user dictionaries store the same characters so that one
    // query suits all three.
    const std::u16string animal = Wide("ANIMAL");
    const fs::path plain = Create("plain.EBD", u"Plain", 0, 0);
    ASSERT_EQ(d.SQLOpen(plain.u16string()), 0);
    // Headword and meaning both carry markup that must come out as visible text, and the meaning
    // has a line break to show how breaks are converted.
    Insert({u"<b>tag</b>", u"an " + animal + u" & <img src=x onerror=alert(1)>\r\nline two", u"", u"", u"",
            u"", u"", 0});
    d.SQLClose();
    // Content type 1 makes the entry text HTML, where plain.EBD has type 0.
    const fs::path html = Create("rich.dsl.ebd", u"Rich", 0, 1);
    ASSERT_EQ(d.SQLOpen(html.u16string()), 0);
    // The word alert stands in the script element, the link address and the click handler, so
    // searching the result for it covers all three places.
    Insert({u"dog", u"<b>" + animal + u"</b><script>alert(\"x\")</script><a href=\"javascript:alert(2)\""
            u" onclick=\"alert(3)\">more</a>", u"", u"", u"", u"", u"", 0});
    d.SQLClose();

    ASSERT_EQ(d.SelectGroup(u"g.grp", false), 0);
    ASSERT_EQ(d.AddCatalog((dir.Path() / "book" / "CATALOGS").u16string()), 1);
    ASSERT_EQ(d.AddCatalog(plain.u16string()), 1);
    ASSERT_EQ(d.AddCatalog(html.u16string()), 1);
    ASSERT_EQ(d.GetDictionaryCount(), 3);
    EXPECT_EQ(d.GetDictionaryName(1), u"Plain [User]");
    EXPECT_EQ(d.GetDictionaryName(2), u"Rich") << "an indexed DSL dictionary shows its title alone";

    // Without this the search would not be asked to go beyond the current dictionary; with it, one
    // call returns hits from the whole group, in the order the catalogs were added.
    d.SetSearchAllDict(1);
    d.SelectSearchMethod(5);
    ASSERT_EQ(d.SearchWord(animal), 3);
    std::vector<int> dicts;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(d.SelectItem(i), i);
        dicts.push_back(d.GetDictionaryNumber());
    }
    EXPECT_EQ(dicts, (std::vector<int>{0, 1, 2}));

    ASSERT_EQ(d.SelectItem(1), 1);
    // The title is escaped as well as the entry text, so a host can put either into a page as
    // HTML.
    EXPECT_EQ(d.GetTitle(), u"&lt;b&gt;tag&lt;/b&gt;");
    const std::u16string plainText = d.GetText();
    EXPECT_NE(plainText.find(u"&lt;b&gt;tag&lt;/b&gt;"), std::u16string::npos) << "headword escaped";
    // The ampersand and the angle brackets are escaped, while the line break gains a br tag in
    // front and keeps its own characters.
    EXPECT_NE(plainText.find(u"&amp; &lt;img src=x onerror=alert(1)&gt;<br/>\r\nline two"), std::u16string::npos);
    EXPECT_EQ(plainText.find(u"<img"), std::u16string::npos);
    // The mark is real markup inside escaped text. Were it added before the escaping, its own tags
    // would come out as visible characters.
    EXPECT_NE(plainText.find(u"<span class=\"key\">" + animal + u"</span>"), std::u16string::npos)
        << "the query is marked";

    ASSERT_EQ(d.SelectItem(2), 2);
    const std::u16string richText = d.GetText();
    EXPECT_NE(richText.find(u"<b>"), std::u16string::npos) << "markup kept";
    // The link loses its address and handler but keeps its text and closing tag, so the reader
    // still sees the word.
    EXPECT_NE(richText.find(u">more</a>"), std::u16string::npos);
    // The message copies six units of each word. The shortest, alert, has five letters and a
    // terminator, so a word of four letters or fewer must not be added without changing the
    // length.
    for (const char16_t* bad : {u"<script", u"alert", u"javascript:", u"onclick"})
        EXPECT_EQ(richText.find(bad), std::u16string::npos) << std::string(bad, bad + 6);

    // The book's hit is still a book hit; its dictionary has no rows.
    ASSERT_EQ(d.SelectItem(0), 0);
    EXPECT_NE(d.GetText().find(u"ＣＡＴ"), std::u16string::npos);
    EXPECT_EQ(d.GetRowId(0), -1);
    int row = 0;
    EXPECT_EQ(d.SearchByID(u"row(1)", row), -1) << "the current dictionary is a book";
    EXPECT_EQ(d.GetTextByRowId(1), u"");
}

// A hit of another format numbers a record of its own side list: that
// number read in the user side list would give another dictionary's row.
TEST_F(UserDictionaryTest, OnlyUserHitsHaveRowIds)
{
    // Both dictionaries hold the headword apple, so one exact search yields a hit from each side.
    // The user dictionary is added first and therefore has number 0.
    const fs::path words = Create("words.EBD", u"Words", 0, 0);
    ASSERT_EQ(d.SQLOpen(words.u16string()), 0);
    const int nRow = Insert({u"apple", u"a fruit", u"", u"", u"", u"", u"", 0});
    d.SQLClose();
    const fs::path mdx = dir.Path() / "fruit.mdx";
    qxtest::WriteFileBytes(mdx, qxtest::BuildMDict({{"apple", "<b>red</b>"}}, qxtest::MDictBuildOptions()));

    ASSERT_EQ(d.SelectGroup(u"g.grp", false), 0);
    ASSERT_EQ(d.AddCatalog(words.u16string()), 1);
    ASSERT_EQ(d.AddCatalog(mdx.u16string()), 1);
    d.SetSearchAllDict(1);
    d.SelectSearchMethod(2);
    ASSERT_EQ(d.SearchWord(u"apple"), 2);
    ASSERT_EQ(d.SelectItem(0), 0);
    ASSERT_EQ(d.GetDictionaryNumber(), 0);
    EXPECT_EQ(d.GetRowId(0), nRow);
    EXPECT_EQ(d.GetPage(), unsigned(nRow));
    ASSERT_EQ(d.SelectItem(1), 1);
    ASSERT_EQ(d.GetDictionaryNumber(), 1);
    EXPECT_EQ(d.GetRowId(1), -1) << "the MDict hit is no row of the user dictionary";
    EXPECT_NE(d.GetText().find(u"red"), std::u16string::npos);
}

// The headwords are chosen so that each would change the result if it were pasted into a statement
// or read as a LIKE pattern. The values go through insert, update, search and key lookup in turn.
TEST_F(UserDictionaryTest, SqlTextIsOnlyAValue)
{
    const fs::path path = Create("sql.EBD", u"SQL", 16, 0);
    ASSERT_EQ(d.SQLOpen(path.u16string()), 0);
    // The pair a_b and axb tells a literal underscore from a wildcard, which would match both. The
    // order counts, because later checks use rows[6], rows[7] and rows[8].
    const std::vector<std::u16string> heads = {
        u"it's", u"say \"hi\"", u"100%", u"50% off", u"a_b", u"axb", u"x; DROP TABLE book; --",
        u"' OR '1'='1", u"%", u"_",
    };
    std::vector<int> rows;
    // All headwords are shorter than 32 units, so the cut leaves them whole and each id key equals
    // its headword.
    for (const std::u16string& h : heads)
        rows.push_back(Insert({h, u"value " + h, u"", u"", u"", h.substr(0, 32), u"", 1}));
    for (size_t i = 0; i < heads.size(); ++i)
        EXPECT_EQ(Read(rows[i]).e.head, heads[i]);
    ASSERT_EQ(d.SQLUpdate(rows[6], heads[6], u"'); DELETE FROM book; --", u"", u"", u"", u"", u"", 2,
                          16), 0);
    EXPECT_EQ(Walk().size(), heads.size()) << "no statement ran from a value";
    d.SQLClose();

    ASSERT_EQ(d.SelectGroup(u"g.grp", false), 0);
    ASSERT_EQ(d.AddCatalog(path.u16string()), 1);
    struct Case
    {
        const char* szName;
        int nMethod;
        std::u16string q;
        std::vector<std::u16string> expect;
    };
    // A forward search for % finds one headword; as a wildcard it would match all ten. The full
    // text search for 0% gives the two entries with a zero right before the sign.
    const std::vector<Case> kCases = {
        {"quote", 2, u"it's", {u"it's"}},
        {"double quotes", 2, u"say \"hi\"", {u"say \"hi\""}},
        {"statement text", 2, u"x; DROP TABLE book; --", {u"x; DROP TABLE book; --"}},
        {"always-true condition", 2, u"' OR '1'='1", {u"' OR '1'='1"}},
        {"percent is a character", 0, u"%", {u"%"}},
        {"percent inside", 0, u"100%", {u"100%"}},
        {"underscore is a character", 0, u"a_", {u"a_b"}},
        {"lone underscore", 2, u"_", {u"_"}},
        {"full text with a quote", 5, u"'s", {u"it's"}},
        {"full text with a percent", 5, u"0%", {u"100%", u"50% off"}},
        {"keyword row of a value", 3, u"DROP", {u"x; DROP TABLE book; --"}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Found(c.nMethod, c.q), c.expect) << c.szName;
    int row = 0;
    // SearchByID looks in the current dictionary, so it is selected first.
    EXPECT_EQ(d.SelectDictionary(0), 1);
    EXPECT_EQ(d.SearchByID(u"' OR '1'='1", row), 1);
    EXPECT_EQ(row, rows[7]);
    EXPECT_EQ(d.SearchByID(u"%", row), 1);
    EXPECT_EQ(row, rows[8]);
    // The text begins and ends like a row reference, but what lies between is not a plain number,
    // so it is refused and not cut down to row 1.
    EXPECT_EQ(d.SearchByID(u"row(1) OR 1=1)", row), -1);
}

TEST_F(UserDictionaryTest, FailedInsertInsideATransactionKeepsTheRest)
{
    const fs::path path = Create("tx.EBD", u"Tx", 0, 0);
    // The entry table refuses one headword, so that an insert fails after
    // SQLite has taken the row's values.
    ASSERT_TRUE(udtest::Exec(path,
        "drop table book; create table book (id INTEGER primary key autoincrement, idkey VARCHAR(32),"
        " no VARCHAR(255), headword VARCHAR(255) CHECK (headword <> 'poison'), meaning TEXT,"
        " phonetic VARCHAR(255), keyword VARCHAR(255) COLLATE NOCASE, kana VARCHAR(255) COLLATE NOCASE,"
        " level INTEGER);"));
    // Opened only now, after the table was replaced, so the store works with the new definition
    // from the start.
    ASSERT_EQ(d.SQLOpen(path.u16string()), 0);
    ASSERT_EQ(d.SQLBegin(), 0);
    const int nFirst = Insert({u"first", u"1", u"", u"", u"かな", u"", u"", 1});
    // Starts at 0 so that the -1 seen afterwards must have been written by the failed insert.
    int id = 0;
    EXPECT_EQ(d.SQLInsert(u"poison", u"2", u"", u"", u"どく", u"", u"", 2, kSearchMask, id), -1);
    EXPECT_EQ(id, -1);
    // The transaction is still usable after a refused insert; the failure undoes that entry alone,
    // not the one before it.
    const int nLast = Insert({u"last", u"3", u"", u"", u"", u"", u"", 3});
    EXPECT_EQ(d.SQLUpdate(nFirst, u"poison", u"x", u"", u"", u"", u"", u"", 0, kSearchMask), -1);
    ASSERT_EQ(d.SQLCommit(), 0);
    EXPECT_EQ(d.SQLCommit(), -1) << "no transaction left open";

    const std::vector<READ> all = Walk();
    // Only the accepted entries remain. The first keeps its headword and level 1, which shows that
    // the refused update, with level 0, changed nothing.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].e.head, u"first");
    EXPECT_EQ(all[0].e.level, 1);
    EXPECT_EQ(all[1].row, nLast);
    d.SQLClose();
    EXPECT_EQ(udtest::Scalar(path, "select count(*) from altindex where id not in (select id from book)"), 0)
        << "no index rows of the refused entries";
    // The insert made two index rows for this headword. An update that removed the old rows before
    // being refused would leave fewer, and one that added rows again would leave more.
    EXPECT_EQ(udtest::Scalar(path, "select count(*) from altindex where keyword='first'"), 2);
    EXPECT_EQ(udtest::Scalar(path, "select count(*) from altindex where keyword='poison'"), 0);
    EXPECT_EQ(udtest::Column(path, "pragma integrity_check"), std::vector<std::u16string>{u"ok"});
}

// Up to the first SQLOpen no store is open, and each editor call must answer -1. The later calls
// test bad arguments with a store open.
TEST_F(UserDictionaryTest, EditorFailureValues)
{
    std::u16string s;
    int n = 5;
    EXPECT_EQ(d.SQLBegin(), -1);
    EXPECT_EQ(d.SQLCommit(), -1);
    EXPECT_EQ(d.SQLFindFirst(), -1);
    EXPECT_EQ(d.SQLDelete(1), -1);
    EXPECT_EQ(d.SQLDeleteIndex(1), -1);
    EXPECT_EQ(d.SQLInsertIndex(1, 1, u"", u"x"), -1);
    EXPECT_EQ(d.SQLInsert(u"x", s, s, s, s, s, s, 0, 1, n), -1);
    EXPECT_EQ(d.SQLReadNext(n, s, s, s, s, s, s, s, n), -1);
    // SQLite by default creates a missing file when it opens one, so the next line checks the disk
    // as well as the result.
    EXPECT_EQ(d.SQLOpen((dir.Path() / "none.EBD").u16string()), -1);
    EXPECT_FALSE(fs::exists(dir.Path() / "none.EBD")) << "opening creates no file";
    const fs::path path = Create("e.EBD", u"E", 0, 0);
    ASSERT_EQ(d.SQLOpen(path.u16string()), 0);
    EXPECT_EQ(d.SQLInsert(u"", s, s, s, s, s, s, 0, 1, n), -1) << "empty headword";
    // The new dictionary has no entries, so row 999 cannot exist; an update does not turn into an
    // insert.
    EXPECT_EQ(d.SQLUpdate(999, u"x", s, s, s, s, s, s, 0, 1), -1);
    EXPECT_EQ(d.SQLOpen(path.u16string()), 0) << "opening again replaces the open store";
}

}  // namespace
