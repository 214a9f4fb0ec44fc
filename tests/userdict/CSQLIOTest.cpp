// CSQLIOTest.cpp -- the user dictionary store's life: creating, opening,
// the header and its dump, a whole round trip of entries, links and levels
// through close and reopen, and files that must not open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "userdict/UserDictDb.h"

namespace {

using udtest::CDbFile;

// Copies up to the first zero unit. Comparing the arrays themselves with EXPECT_EQ would compare
// addresses, not texts.
std::u16string Str(const char16_t* p) { return std::u16string(p); }

// The texts of one entry as Read gives them.
struct ReadBack
{
    int nResult = -1;
    // The sizes must agree with the capacities ReadRow passes. They include the terminating zero,
    // so idkey has room for 32 units. The arrays are not initialised and hold text only once Read
    // has filled them.
    char16_t head[256], meaning[1024], phonetic[256], keyword[256], kana[256], idkey[33], no[256];
    int nLevel = -1;
};

// Returns the result code along with the texts, so the caller can check nResult before it trusts
// the rest.
ReadBack ReadRow(CSQLIO& store, int id)
{
    ReadBack r;
    r.nResult = store.Read(id, r.head, 256, r.meaning, 1024, r.phonetic, 256, r.keyword, 256, r.kana, 256,
                           r.idkey, 33, r.no, 256, &r.nLevel);
    return r;
}

TEST(CSQLIOTest, CreateWithoutHeaderGivesNoTitleAndABookNumber)
{
    CDbFile db;
    {
        // The inner block closes the stream, so the file is complete and no longer held when
        // CreateDB replaces it.
        std::ofstream old(db.Path());
        old << "an older file in the way";
    }
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    // CreateDB only makes the file. The store stays closed until Open is called.
    EXPECT_FALSE(store.IsOpen());
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    const SQL_HEADER* h = store.GetHeader();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Str(h->booktitle), u"(no title)");
    EXPECT_GE(h->bookno, 1);
    EXPECT_EQ(h->indexmask, 0);
    // The defaults must be written as one real row, not just filled in by Open.
    EXPECT_EQ(udtest::Scalar(db.Path(), "select count(*) from bookinfo"), 1);
}

TEST(CSQLIOTest, CreateReplacesFilesButNotFolders)
{
    CDbFile db;
    // The folder is empty on purpose: std::filesystem::remove deletes empty folders too, so
    // clearing the way with a plain remove would succeed here.
    const std::filesystem::path folder = db.Folder() / "empty folder";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    CSQLIO store;
    EXPECT_EQ(store.CreateDB(folder.u16string().c_str(), nullptr), -1);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A journal left beside an older file is not played into the new one.
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    // SQLite takes a file with this suffix for the rollback journal of the database beside it, so
    // one left over from an older file must be gone before the new database is used.
    ASSERT_TRUE(qxtest::WriteFileBytes(db.Path().string() + "-journal", std::vector<uint8_t>(2048, 0xA5)));
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(db.Path().string() + "-journal"));
    EXPECT_EQ(store.Open(db.Path16().c_str()), 0);
}

TEST(CSQLIOTest, BookNumbersComeFromTheObjectNotTheCLibrary)
{
    // The C library's generator is process-wide state: creating
    // dictionaries must neither reseed nor draw from it.
    CDbFile a, b;
    std::srand(1234);
    // Notes the first number after seeding with 1234 and then seeds the same again. If CreateDB
    // reseeded the generator or drew a number, the next rand would give a different value.
    const int nExpected = std::rand();
    std::srand(1234);
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(a.Path16().c_str(), nullptr), 0);
    ASSERT_EQ(store.CreateDB(b.Path16().c_str(), nullptr), 0);
    EXPECT_EQ(std::rand(), nExpected);
    const int64_t na = udtest::Scalar(a.Path(), "select bookno from bookinfo");
    const int64_t nb = udtest::Scalar(b.Path(), "select bookno from bookinfo");
    EXPECT_GE(na, 1);
    // 0x7FFFFFFF is the largest signed 32-bit value, so the number fits an int and stays positive.
    EXPECT_LE(na, 0x7FFFFFFF);
    // Both files come from one store object, one right after the other, and must still get
    // different numbers.
    EXPECT_NE(na, nb);
}

TEST(CSQLIOTest, PathsAreNeverTakenAsUris)
{
    // A relative name beginning "file:" names a file, not a URI with
    // options (here: one that would make the database live in memory).
    qxtest::CTempDir dir;
    // The working folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const char16_t* szName = u"file:made.EBD?mode=memory";
    CSQLIO store;
    // EXPECT and not ASSERT, because an early return would skip putting the working folder back.
    EXPECT_EQ(store.CreateDB(szName, nullptr), 0);
    EXPECT_EQ(store.Open(szName), 0);
    // Taken as a URI, mode=memory would make a database that leaves no file, so the file's
    // existence under the full name is the proof.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "file:made.EBD?mode=memory"));
    store.Close();
    std::filesystem::current_path(old);
}

TEST(CSQLIOTest, HeaderRoundTripAndUpdateKeepsTheBookNumber)
{
    CDbFile db;
    // The title holds quotes, a semicolon and a comment sign, so it survives only if it is stored
    // as a value and not pasted into a statement.
    SQL_HEADER h = udtest::MakeHeader(u"Quotes ' \" ; -- 辞書", 1 | 4, 3);
    // std::u16string::copy writes no terminating zero, so these lines rely on the fields being
    // zero already.
    std::u16string(u"9784000000000").copy(h.isbn, 13);
    std::u16string(u"20260101").copy(h.pubdate, 8);
    std::u16string(u"src.dsl:utf-8").copy(h.filename, 255);
    h.bookno = 4242;
    h.compression = 7;
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), &h), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    // Compares whole structures, including the units behind each text's end, so Open must leave
    // the unused part of each field zero and not just terminate it.
    EXPECT_EQ(std::memcmp(store.GetHeader(), &h, sizeof(h)), 0);

    SQL_HEADER edit = udtest::MakeHeader(u"New title", 16, 0);   // a host's zeroed header
    ASSERT_EQ(store.UpdateHeader(&edit), 0);
    // UpdateHeader ignores the book number it is given. Hits carry this number, so editing a title
    // must not change it.
    EXPECT_EQ(store.GetHeader()->bookno, 4242);
    // Reading the file again shows that the change was stored and not only kept in memory.
    ASSERT_EQ(store.Reopen(db.Path16().c_str()), 0);
    EXPECT_EQ(Str(store.GetHeader()->booktitle), u"New title");
    EXPECT_EQ(store.GetHeader()->bookno, 4242);
    EXPECT_EQ(store.GetHeader()->indexmask, 16);
    // The other fields are replaced as a whole: an empty isbn in the edit clears the old one.
    EXPECT_EQ(Str(store.GetHeader()->isbn), u"");
}

TEST(CSQLIOTest, HeaderRowIsWrittenWhenMissing)
{
    CDbFile db;
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    // Done while the store is closed, so that Open meets a header table without a row.
    ASSERT_TRUE(udtest::Exec(db.Path(), "delete from bookinfo"));
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    EXPECT_EQ(store.GetHeader()->bookno, 0);   // a missing row reads as zeros
    SQL_HEADER h = udtest::MakeHeader(u"Back", 0);
    // An SQL update changes nothing where there is no row, so UpdateHeader has to insert one in
    // this case.
    ASSERT_EQ(store.UpdateHeader(&h), 0);
    EXPECT_EQ(udtest::Column(db.Path(), "select booktitle from bookinfo"), std::vector<std::u16string>{u"Back"});
}

TEST(CSQLIOTest, DumpWritesTheHeaderAsShiftJisLines)
{
    CDbFile db;
    SQL_HEADER h = udtest::MakeHeader(u"辞書", 0, 4);
    h.crypt = 2;
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), &h), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    char buf[1024];
    const int n = store.Dump(buf, sizeof(buf));
    // The title's two characters become two Shift_JIS bytes each, 8E AB and 8F 91. Empty fields
    // still get their line, and lines end in CR LF.
    const std::string expect =
        "[User Dictionary]\r\nengine\t\t= SQLite3\r\nbooktitle\t= \x8e\xab\x8f\x91\r\n"
        "booksubtitle\t= \r\nedition\t\t= \r\nseriestitle\t= \r\nbookauthor\t= \r\npubdate\t\t= \r\n"
        "publisher\t= \r\nfilename\t= \r\ncompression\t= 0\r\ncrypt\t\t= 2\r\ncontenttype\t= dsl index\r\n";
    EXPECT_EQ(std::string(buf), expect);
    // The returned length does not count the terminating zero.
    EXPECT_EQ(n, int(expect.size()));
}

TEST(CSQLIOTest, DumpNeverWritesPastASmallBuffer)
{
    CDbFile db;
    SQL_HEADER h = udtest::MakeHeader(std::u16string(255, u'W'), 0, 0);
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), &h), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    // Size 1 has room for just the zero. Size 40 holds the first two lines, 38 bytes, and sizes
    // 256 and 300 end inside the title line, while 600 goes past it.
    for (int nSize : {1, 40, 256, 300, 600}) {
        // The 16 extra bytes behind the stated size are a guard: a write past the end would change
        // their '#'.
        std::vector<char> buf(size_t(nSize) + 16, '#');
        const int n = store.Dump(buf.data(), nSize);
        EXPECT_LT(n, nSize) << nSize;
        EXPECT_EQ(buf[size_t(n)], 0) << nSize;
        EXPECT_EQ(std::string(buf.data() + nSize, 16), std::string(16, '#')) << nSize;
        // A line that does not fit is left out whole, so the output is either empty or ends in a
        // line end.
        EXPECT_TRUE(n == 0 || std::string(buf.data(), size_t(n)).ends_with("\r\n")) << nSize;
    }
}

TEST(CSQLIOTest, RoundTripOfEntriesLinksAndLevels)
{
    CDbFile db;
    SQL_HEADER h = udtest::MakeHeader(u"Round trip", 4 | 16);
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), &h), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);

    int idApple = -1, idFox = -1, idBanana = -1, idKanji = -1;
    ASSERT_EQ(store.Insert(u"apple", u"a fruit\r\nred or green", u"ˈæp.əl", u"apple", u"あっぷる",
                           u"A-001", u"12", 3, 1 | 4 | 16, &idApple), 0);
    // Null texts are accepted for the optional columns as well as empty ones.
    ASSERT_EQ(store.Insert(u"the quick-brown fox", u"a sentence", nullptr, nullptr, nullptr, u"A-002",
                           nullptr, 0, 16, &idFox), 0);
    ASSERT_EQ(store.Insert(u"banana", u"yellow", u"bəˈnɑː.nə", u"", u"", u"", u"", 9, 1, &idBanana), 0);
    // The first character lies outside the basic plane and takes two UTF-16 units, which indexing
    // and searching must keep together and in order. The level is negative to show that its sign
    // is stored.
    ASSERT_EQ(store.Insert(u"\U00020BB7野家", u"吉 with a pair", u"", u"", u"よしのや", u"K-1", u"", -2, 1 | 4,
                           &idKanji), 0);
    EXPECT_GT(idApple, 0);
    EXPECT_NE(idApple, idFox);

    // The arguments are the entry, the attribute, the related entry, the sequence number and the
    // comment. Banana is linked first but with number 2, so the reads below show that links come
    // in sequence order, not in the order of insertion.
    ASSERT_EQ(store.InsertLink(idApple, 1, idBanana, 2, u"see also"), 0);
    ASSERT_EQ(store.InsertLink(idApple, 1, idFox, 1, u"'quoted'"), 0);
    ASSERT_EQ(store.InsertLink(idFox, 1, idApple, 1, u"back"), 0);
    int nAttr = 0, nRel = 0, nSeq = 0;
    char16_t comment[64];
    // An id starts a walk over that entry's links, and 0 asks for the next one. The store keeps
    // the position between the calls.
    ASSERT_EQ(store.ReadLink(idApple, &nAttr, &nRel, &nSeq, comment, 64), 0);
    EXPECT_EQ(nRel, idFox);
    EXPECT_EQ(Str(comment), u"'quoted'");
    ASSERT_EQ(store.ReadLink(0, &nAttr, &nRel, &nSeq, comment, 64), 0);
    EXPECT_EQ(nRel, idBanana);
    EXPECT_EQ(nSeq, 2);
    EXPECT_EQ(store.ReadLink(0, &nAttr, &nRel, &nSeq, comment, 64), -1);
    // Asking again after the end must give -1 again and not start over.
    EXPECT_EQ(store.ReadLink(0, &nAttr, &nRel, &nSeq, comment, 64), -1);

    // Update: new texts and level; the old index words are gone.
    ASSERT_EQ(store.Update(idBanana, u"plantain", u"green", u"", u"", u"ぷらんてん", u"B-9", u"", 5, 1), 0);
    EXPECT_EQ(store.Search(u"banana", 0, 0, nullptr), 0);
    EXPECT_EQ(store.Search(u"plantain", 0, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"ぷらん", 1, 0, nullptr), 1);
    // Updating an id that does not exist is an error and must not create the entry.
    EXPECT_EQ(store.Update(99999, u"x", u"", u"", u"", u"", u"", u"", 0, 1), -1);

    // Delete: the entry, its index rows and the links to and from it.
    ASSERT_EQ(store.Delete(idFox), 0);
    EXPECT_EQ(store.Delete(idFox), -1);
    // Of the three links, one led to the fox and one came from it. Only apple to banana is left.
    EXPECT_EQ(udtest::Scalar(db.Path(), "select count(*) from link"), 1);
    EXPECT_EQ(udtest::Scalar(db.Path(), ("select count(*) from altindex where id=" + std::to_string(idFox)).c_str()), 0);
    // Passing an id again starts a new walk, though the last one had run to its end.
    ASSERT_EQ(store.ReadLink(idApple, &nAttr, &nRel, &nSeq, comment, 64), 0);
    EXPECT_EQ(nRel, idBanana);

    // Searches in every mode.
    EXPECT_EQ(store.Search(u"APPLE", 0, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"app", 1, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"ple", 4, 0, nullptr), 1);
    // An end search on the entry that begins with a surrogate pair: the backward index word must
    // still match its last character.
    EXPECT_EQ(store.Search(u"家", 4, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"\U00020BB7", 1, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"のや", 4, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"あっぷ", 1, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"brown", 16, 0, nullptr), 0);   // deleted with the fox
    EXPECT_EQ(store.Search(u"app", 16, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"app", 32, 0, nullptr), 0);
    // Apple's meaning, "red or green", and the new meaning of the former banana both contain the
    // word.
    EXPECT_EQ(store.SearchText(u"green", 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(store.SearchById(u"K-1"), 1);
    EXPECT_EQ(udtest::HitRows(store), std::vector<int>{idKanji});

    // The same checks run twice, first on the open store and then after the Reopen at the end of
    // the first pass, so what is read the second time comes from the file.
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE(nPass == 0 ? "before reopening" : "after reopening");
        const ReadBack apple = ReadRow(store, idApple);
        ASSERT_EQ(apple.nResult, 0);
        EXPECT_EQ(Str(apple.head), u"apple");
        EXPECT_EQ(Str(apple.meaning), u"a fruit\r\nred or green");
        EXPECT_EQ(Str(apple.phonetic), u"ˈæp.əl");
        EXPECT_EQ(Str(apple.keyword), u"apple");
        EXPECT_EQ(Str(apple.kana), u"あっぷる");
        EXPECT_EQ(Str(apple.idkey), u"A-001");
        EXPECT_EQ(Str(apple.no), u"12");
        EXPECT_EQ(apple.nLevel, 3);
        // The level was 9 at the insert. Update replaced it with 5.
        EXPECT_EQ(ReadRow(store, idBanana).nLevel, 5);
        EXPECT_EQ(Str(ReadRow(store, idBanana).kana), u"ぷらんてん");
        EXPECT_EQ(ReadRow(store, idKanji).nLevel, -2);
        EXPECT_EQ(Str(ReadRow(store, idKanji).head), u"\U00020BB7野家");

        // The walk goes in keyword order and carries the levels.
        ASSERT_EQ(store.FindFirst(), 0);
        std::vector<std::u16string> words;
        std::vector<int> levels;
        ReadBack r;
        int id = 0;
        // ReadNext returns a value other than 0 when the walk is over and then sets the id to -1,
        // which is checked after the loop.
        while (store.ReadNext(&id, r.head, 256, r.meaning, 1024, r.phonetic, 256, r.keyword, 256, r.kana, 256,
                              r.idkey, 33, r.no, 256, &r.nLevel) == 0) {
            words.push_back(r.head);
            levels.push_back(r.nLevel);
        }
        EXPECT_EQ(id, -1);
        // Plantain was stored with an empty keyword and is sorted by its headword. The deleted fox
        // must not appear, and the pair's first unit, 0xD842, sorts behind the Latin letters.
        EXPECT_EQ(words, (std::vector<std::u16string>{u"apple", u"plantain", u"\U00020BB7野家"}));
        EXPECT_EQ(levels, (std::vector<int>{3, 5, -2}));
        ASSERT_EQ(store.Reopen(db.Path16().c_str()), 0);
    }
    EXPECT_EQ(ReadRow(store, idFox).nResult, -1);
}

TEST(CSQLIOTest, ReadKeepsTheStoredLevelForReadNextAndReadHitToo)
{
    // A host that reads an entry and writes it back must not lose its level.
    CDbFile db;
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    int id = -1;
    ASSERT_EQ(store.Insert(u"word", u"m", u"", u"", u"", u"", u"", 7, 1, &id), 0);
    ReadBack r = ReadRow(store, id);
    EXPECT_EQ(r.nLevel, 7);
    // Writes back exactly what Read gave, as an editing host would. A level lost in Read would be
    // stored as lost here.
    ASSERT_EQ(store.Update(id, r.head, r.meaning, r.phonetic, r.keyword, r.kana, r.idkey, r.no, r.nLevel, 1), 0);
    EXPECT_EQ(ReadRow(store, id).nLevel, 7);
    ASSERT_EQ(store.Search(u"word", 0, 0, nullptr), 1);
    const SQL_HIT* pHits = nullptr;
    int nCount = 0;
    ASSERT_EQ(store.GetHits(&pHits, &nCount), 0);
    int nLevel = 0;
    // Null buffers with capacity 0 are allowed for texts the caller does not want, so a hit can be
    // asked for its level alone.
    EXPECT_EQ(store.ReadHit(pHits[0], nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                            nullptr, 0, &nLevel), 0);
    EXPECT_EQ(nLevel, 7);
    SQL_ROW row;
    ASSERT_EQ(store.ReadEntry(id, &row), 0);
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.headword, u"word");
    // The keyword was given as empty at the insert. The headword took its place.
    EXPECT_EQ(row.keyword, u"word");
    EXPECT_EQ(row.level, 7);
    EXPECT_EQ(store.ReadEntry(id + 1, &row), -1);
    // A failed read resets the row, so the values of the earlier entry cannot be mistaken for a
    // result.
    EXPECT_EQ(row.id, -1);
    EXPECT_EQ(row.headword, u"");
}

TEST(CSQLIOTest, ReadCutsToTheCallersCapacity)
{
    CDbFile db;
    CSQLIO store;
    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    int id = -1;
    ASSERT_EQ(store.Insert(u"abcdef", u"meaning", u"", u"", u"", u"", u"", 0, 1, &id), 0);
    // Filled with '#' so that the terminating zero must come from Read. A capacity of 4 leaves
    // room for three units and the zero: abcdef gives abc.
    char16_t head[4] = {u'#', u'#', u'#', u'#'};
    char16_t meaning[2];
    int nLevel = -1;
    ASSERT_EQ(store.Read(id, head, 4, meaning, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                         &nLevel), 0);
    EXPECT_EQ(Str(head), u"abc");
    EXPECT_EQ(Str(meaning), u"m");
    // A missing row empties every output.
    EXPECT_EQ(store.Read(id + 1, head, 4, meaning, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                         &nLevel), -1);
    EXPECT_EQ(head[0], 0);
    EXPECT_EQ(nLevel, 0);
}

TEST(CSQLIOTest, TransactionsAndTheClosedStore)
{
    CDbFile db;
    CSQLIO store;
    // A closed store must answer each call without crashing. Most report -1, but Search gives 0
    // hits, GetHeader null and Dump an empty text.
    EXPECT_EQ(store.Begin(), -1);
    EXPECT_EQ(store.Insert(u"x", u"", u"", u"", u"", u"", u"", 0, 1, nullptr), -1);
    EXPECT_EQ(store.Search(u"x", 0, 0, nullptr), 0);
    // Reopen is only for a store that is open already; it does not stand in for Open.
    EXPECT_EQ(store.Reopen(db.Path16().c_str()), -1);
    EXPECT_EQ(store.GetHeader(), nullptr);
    // Starts with a text, so that the check for an empty one shows that Dump wrote the zero even
    // though the store is closed.
    char buf[8] = "x";
    EXPECT_EQ(store.Dump(buf, 8), 0);
    EXPECT_EQ(buf[0], 0);
    // Closing a store that is not open is allowed.
    store.Close();

    ASSERT_EQ(store.CreateDB(db.Path16().c_str(), nullptr), 0);
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    EXPECT_EQ(store.Open(db.Path16().c_str()), -1);   // already open
    // Commit needs a Begin before it.
    EXPECT_EQ(store.Commit(), -1);
    ASSERT_EQ(store.Begin(), 0);
    // Transactions do not nest. The failed second Begin must leave the first one running, as the
    // insert and Close below rely on it.
    EXPECT_EQ(store.Begin(), -1);
    ASSERT_EQ(store.Insert(u"pending", u"", u"", u"", u"", u"", u"", 0, 1, nullptr), 0);
    store.Close();   // commits
    ASSERT_EQ(store.Open(db.Path16().c_str()), 0);
    EXPECT_EQ(store.Search(u"pending", 0, 0, nullptr), 1);
}

// Files that are not user dictionaries fail to open, leave the store closed
// and are left as they were.
struct BadFileCase
{
    const char* szName;
    // Gets the bytes of a good dictionary and returns the file to test. A plain function pointer
    // is enough, because the lambdas in the table capture nothing.
    std::vector<uint8_t> (*make)(const std::vector<uint8_t>& good);
};

// Copies by the string's length, so a zero byte inside the text is kept.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(CSQLIOTest, DamagedAndForeignFilesFailToOpen)
{
    CDbFile good;
    {
        // The block ends the store's life before the file is read, so goodBytes is a finished
        // database.
        CSQLIO store;
        ASSERT_EQ(store.CreateDB(good.Path16().c_str(), nullptr), 0);
        ASSERT_EQ(store.Open(good.Path16().c_str()), 0);
        ASSERT_EQ(store.Begin(), 0);
        // Enough entries for a file of many pages. The cases below cut or overwrite at byte 4096
        // and need data behind it.
        for (int i = 0; i < 2000; ++i) {
            const std::u16string w = u"word" + std::u16string(1, char16_t(u'a' + i % 26)) + char16_t(0x4E00 + i);
            ASSERT_EQ(store.Insert(w.c_str(), std::u16string(200, u'm').c_str(), u"", u"", u"", u"", u"", 0, 1 | 4,
                                   nullptr), 0);
        }
        ASSERT_EQ(store.Commit(), 0);
    }
    const std::vector<uint8_t> goodBytes = qxtest::ReadFileBytes(good.Path());
    ASSERT_GT(goodBytes.size(), 65536u);

    const BadFileCase kCases[] = {
        {"empty file", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>(); }},
        {"text file", [](const std::vector<uint8_t>&) { return Bytes("[User Dictionary]\r\nnot a database\r\n"); }},
        {"signature then zeros",
         [](const std::vector<uint8_t>&) {
             // SQLite's signature is 16 bytes long with its final zero. A string built from a
             // literal stops before the zero, so it is added by hand.
             std::vector<uint8_t> b = Bytes(std::string("SQLite format 3") + '\0');
             b.resize(4096, 0);
             return b;
         }},
        {"bad page size",
         [](const std::vector<uint8_t>& g) {
             std::vector<uint8_t> b = g;
             // Bytes 16 and 17 hold the page size, high byte first. 0x0003 is 3, which is neither
             // a power of two nor at least 512.
             b[16] = 0x00;
             b[17] = 0x03;
             return b;
         }},
        {"cut after the first page",
         [](const std::vector<uint8_t>& g) { return std::vector<uint8_t>(g.begin(), g.begin() + 4096); }},
        {"schema page overwritten",
         [](const std::vector<uint8_t>& g) {
             std::vector<uint8_t> b = g;
             // The first 100 bytes, SQLite's file header, stay as they were, so the file looks
             // right until the schema behind them is read.
             for (size_t i = 100; i < 4096; ++i)
                 b[i] = uint8_t(i * 7);
             return b;
         }},
    };
    for (const BadFileCase& c : kCases) {
        SCOPED_TRACE(c.szName);
        CDbFile bad;
        const std::vector<uint8_t> bytes = c.make(goodBytes);
        ASSERT_TRUE(qxtest::WriteFileBytes(bad.Path(), bytes));
        CSQLIO store;
        EXPECT_EQ(store.Open(bad.Path16().c_str()), -1);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.GetHeader(), nullptr);
        EXPECT_EQ(store.Search(u"word", 1, 0, nullptr), 0);
        // A failed Open must not repair, convert or create anything: the file has to stay the same
        // to the byte.
        EXPECT_EQ(qxtest::ReadFileBytes(bad.Path()), bytes);
    }

    CDbFile other;
    ASSERT_TRUE(qxtest::WriteFileBytes(other.Path(), {}));
    // SQLite treats a file of zero length as a new database, so this makes a valid one that just
    // lacks the dictionary's tables.
    ASSERT_TRUE(udtest::Exec(other.Path(), "create table notes(x TEXT); insert into notes values('hi');"));
    CDbFile noHeader;
    ASSERT_TRUE(qxtest::WriteFileBytes(noHeader.Path(), goodBytes));
    ASSERT_TRUE(udtest::Exec(noHeader.Path(), "drop table bookinfo;"));
    CDbFile view;
    ASSERT_TRUE(qxtest::WriteFileBytes(view.Path(), goodBytes));
    // The view has the name and the columns of the real table, so checking names alone would
    // accept it. Its recursion has no end, and counting or walking its rows would never finish.
    ASSERT_TRUE(udtest::Exec(view.Path(), "alter table book rename to words; create view book as "
                                          "with recursive n(i) as (select 1 union all select i + 1 from n) "
                                          "select i as id, '' as idkey, '' as no, '' as headword, '' as meaning, "
                                          "'' as phonetic, '' as keyword, '' as kana, 0 as level from n;"));
    CDbFile trigger;
    ASSERT_TRUE(qxtest::WriteFileBytes(trigger.Path(), goodBytes));
    // The trigger would fire as soon as an index row was written and empty the book table, so a
    // dictionary with a trigger must be refused before anything is inserted.
    ASSERT_TRUE(udtest::Exec(trigger.Path(), "create trigger t after insert on altindex begin "
                                             "delete from book; end;"));
    CDbFile virtualTable;
    ASSERT_TRUE(qxtest::WriteFileBytes(virtualTable.Path(), goodBytes));
    // Here too the name and columns fit, but the rows would be served by a module and not by an
    // ordinary table.
    ASSERT_TRUE(udtest::Exec(virtualTable.Path(), "drop table book; create virtual table book using "
                                                  "fts4(id, idkey, no, headword, meaning, phonetic, keyword, kana, level);"));
    // Nothing is written for this one, so its path names no file. Its folder exists and serves as
    // the folder case.
    CDbFile missing;
    const struct { const char* szName; std::u16string path; } kPaths[] = {
        {"a virtual table in place of a table", virtualTable.Path16()},
        {"an endless view in place of a table", view.Path16()},
        {"a trigger", trigger.Path16()},
        {"missing file", missing.Path16()},
        {"a folder", missing.Folder().u16string()},
        {"another program's database", other.Path16()},
        {"no header table", noHeader.Path16()},
        {"empty path", u""},
    };
    for (const auto& c : kPaths) {
        SCOPED_TRACE(c.szName);
        CSQLIO store;
        EXPECT_EQ(store.Open(c.path.c_str()), -1);
        EXPECT_FALSE(store.IsOpen());
    }
    // By default SQLite creates a database that it cannot find. Open must not do that for a
    // mistyped path.
    EXPECT_FALSE(std::filesystem::exists(missing.Path()));
    CSQLIO store;
    EXPECT_EQ(store.Open(nullptr), -1);
    EXPECT_EQ(store.CreateDB(nullptr, nullptr), -1);
}

}  // namespace

namespace {

// Databases written by another program (Python's sqlite3 module, one of
// them stored as UTF-16) open and search like our own.
TEST(CSQLIOTest, DictionariesWrittenElsewhereOpen)
{
    // The tests work on copies, because the insert below would otherwise change the stored test
    // data.
    qxtest::CTempDir dir;
    const std::filesystem::path words = dir.CopyIn(qxtest::TestDataPath("userdict/words.EBD"));
    const std::filesystem::path columns = dir.CopyIn(qxtest::TestDataPath("userdict/columns.EBD"));
    CSQLIO store;
    ASSERT_EQ(store.Open(words.u16string().c_str()), 0);
    EXPECT_EQ(Str(store.GetHeader()->booktitle), u"Words");
    EXPECT_EQ(store.Search(u"APP", 1, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"よし", 1, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"ple", 4, 0, nullptr), 1);
    EXPECT_EQ(store.Search(u"bro", 16, 0, nullptr), 1);
    int nAttr = 0, nRel = 0, nSeq = 0;
    char16_t comment[32];
    ASSERT_EQ(store.ReadLink(1, &nAttr, &nRel, &nSeq, comment, 32), 0);
    EXPECT_EQ(nRel, 2);
    EXPECT_EQ(Str(comment), u"see also");
    // The same object opens the second dictionary next, and Open fails on a store that is still
    // open.
    store.Close();

    ASSERT_EQ(store.Open(columns.u16string().c_str()), 0);
    EXPECT_EQ(store.GetHeader()->contenttype, 1);
    EXPECT_EQ(store.Search(u"Banana", 0, 0, nullptr), 1);
    EXPECT_EQ(udtest::HitWords(store), std::vector<std::u16string>{u"banana"});
    int id = -1;
    // Writing must work in a foreign file too, and the new word must be found by its prefix at
    // once.
    ASSERT_EQ(store.Insert(u"damson", u"purple", u"", u"", u"", u"", u"", 1, 1, &id), 0);
    EXPECT_EQ(store.Search(u"dam", 1, 0, nullptr), 1);
}

}  // namespace
