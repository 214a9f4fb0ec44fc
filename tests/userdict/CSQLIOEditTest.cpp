// CSQLIOEditTest.cpp -- writing entries: the index rows made for each
// search mask, InsertIndex's rules, bulk inserts, and failures part-way
// through an entry (planted with triggers on the file), which must leave
// nothing half-written, inside and outside Begin/Commit.
#include <gtest/gtest.h>

#include "userdict/UserDictDb.h"

namespace {

using udtest::CDbFile;
using Words = std::vector<std::u16string>;

// Gives each test a fresh database file with an open store, and reads the tables back by the
// file's path rather than through the store, so that what was really written is checked. Tests
// that use Begin therefore count rows only after Commit. A trigger given as szPlant makes chosen
// rows fail, which is how the tests reach the undo paths of Insert, Update and InsertMany.
class CEditStore
{
public:
    explicit CEditStore(int nIndexMask = 0, const char* szPlant = nullptr)
    {
        SQL_HEADER h = udtest::MakeHeader(u"edit", nIndexMask);
        EXPECT_EQ(store.CreateDB(db.Path16().c_str(), &h), 0);
        EXPECT_EQ(store.Open(db.Path16().c_str()), 0);
        // Planted after opening: a file with triggers does not open.
        if (szPlant) {
            EXPECT_TRUE(udtest::Exec(db.Path(), szPlant));
        }
    }
    Words IndexRows(int id)
    {
        // Expected lists must follow this order: by attribute, then by keyword.
        const std::string sql = "select attribute || ':' || keyword from altindex where id=" + std::to_string(id) +
                                " order by attribute, keyword";
        return udtest::Column(db.Path(), sql.c_str());
    }
    int64_t Count(const char* szTable)
    {
        return udtest::Scalar(db.Path(), (std::string("select count(*) from ") + szTable).c_str());
    }
    // Declared before store, so that store is destroyed first, while the file object still exists.
    CDbFile db;
    CSQLIO store;
};

struct IndexCase
{
    const char* szName;
    const char16_t* szHead;
    const char16_t* szKeyword;
    const char16_t* szKana;
    int nMask;
    Words rows;   // "attribute:keyword", sorted
};

TEST(CSQLIOEditTest, IndexRowsBySearchMask)
{
    // Mask bits choose the kinds of row: 1 stores the word, 4 the word reversed, 16 each part
    // between spaces, hyphens or brackets, less "the" and "a". A keyword takes the headword's
    // place, while kana is indexed in addition, so 1 | 4 with kana makes four rows.
    const IndexCase kCases[] = {
        {"word", u"apple", u"", u"", 1, {u"1:apple"}},
        {"keyword before headword", u"apple", u"pomme", u"", 1, {u"1:pomme"}},
        {"end word reversed", u"apple", u"", u"", 4, {u"4:elppa"}},
        {"keywords without the", u"the quick-brown fox", u"", u"", 16, {u"16:brown", u"16:fox", u"16:quick"}},
        {"keywords without a", u"a (big) deal", u"", u"", 16, {u"16:big", u"16:deal"}},
        {"kana too", u"apple", u"", u"りんご", 1 | 4, {u"1:apple", u"1:りんご", u"4:elppa", u"4:ごんり"}},
        {"no mask", u"apple", u"", u"", 0, {}},
        {"only separators", u"--", u"", u"", 16, {}},
    };
    for (const IndexCase& c : kCases) {
        CEditStore s;
        int id = -1;
        ASSERT_EQ(s.store.Insert(c.szHead, u"", u"", c.szKeyword, c.szKana, u"", u"", 0, c.nMask, &id), 0) << c.szName;
        EXPECT_EQ(s.IndexRows(id), c.rows) << c.szName;
    }
}

TEST(CSQLIOEditTest, InsertIndexRules)
{
    CEditStore s;
    int id = -1;
    // Mask 0 makes no index rows, so the rows listed later come from InsertIndex alone.
    ASSERT_EQ(s.store.Insert(u"apple", u"", u"", u"", u"", u"", u"", 0, 0, &id), 0);
    // The articles are refused for attributes 16 and 32 whatever their case, but are accepted as a
    // plain word (1).
    const struct { const char* szName; int nAttr; const char16_t* szWord; int nResult; } kCases[] = {
        {"word", 1, u"pomme", 0},
        {"end word reversed", 4, u"pomme", 0},
        {"empty", 1, u"", -1},
        {"null", 1, nullptr, -1},
        {"the as keyword", 16, u"The", -1},
        {"a as cross word", 32, u"A", -1},
        {"the as word", 1, u"the", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(s.store.InsertIndex(id, c.nAttr, u"tag", c.szWord), c.nResult) << c.szName;
    EXPECT_EQ(s.IndexRows(id), (Words{u"1:pomme", u"1:the", u"4:emmop"}));
    EXPECT_EQ(s.store.Search(u"pom", 1, 0, nullptr), 0);   // indexmask 0: the entry columns
    // End words are matched backwards: "mme" reversed is "emm", the start of the stored "emmop".
    EXPECT_EQ(s.store.Search(u"mme", 4, 0, nullptr), 1);
    ASSERT_EQ(s.store.DeleteIndex(id), 0);
    EXPECT_TRUE(s.IndexRows(id).empty());
    // Deleting when no rows are left still counts as success.
    EXPECT_EQ(s.store.DeleteIndex(id), 0);
}

// A trigger that refuses index rows with the keyword "boom".
constexpr const char* kRefuseBoomIndex =
    "create trigger refuse before insert on altindex when new.keyword = 'boom' "
    "begin select raise(abort, 'refused'); end;";
// A trigger that refuses entries with the headword "bad".
constexpr const char* kRefuseBadEntry =
    "create trigger refuse before insert on book when new.headword = 'bad' "
    "begin select raise(abort, 'refused'); end;";

// SQLite's raise(abort) undoes only the statement that failed and leaves the transaction open. The
// entry row written just before would thus be committed with the rest unless Insert took it back
// itself, without losing ok1 or blocking ok2.
TEST(CSQLIOEditTest, FailedIndexRowLeavesNoEntryInsideATransaction)
{
    CEditStore s(1, kRefuseBoomIndex);
    ASSERT_EQ(s.store.Begin(), 0);
    // idBoom starts at 0, not -1, so the check below proves that the failed Insert set it.
    int idOk1 = -1, idBoom = 0, idOk2 = -1;
    ASSERT_EQ(s.store.Insert(u"ok1", u"", u"", u"", u"", u"", u"", 0, 1, &idOk1), 0);
    // The entry row goes in, then its index row fails: all of it is undone.
    EXPECT_EQ(s.store.Insert(u"start", u"", u"", u"", u"boom", u"", u"", 0, 1, &idBoom), -1);
    EXPECT_EQ(idBoom, -1);
    ASSERT_EQ(s.store.Insert(u"ok2", u"", u"", u"", u"", u"", u"", 0, 1, &idOk2), 0);
    ASSERT_EQ(s.store.Commit(), 0);

    EXPECT_EQ(s.Count("book"), 2);
    EXPECT_EQ(s.Count("altindex"), 2);
    EXPECT_EQ(s.store.Search(u"start", 0, 0, nullptr), 0);
    EXPECT_EQ(s.store.Search(u"ok", 1, 0, nullptr), 2);
    EXPECT_EQ(s.IndexRows(idOk2), Words{u"1:ok2"});
}

// With no transaction around it, Insert has to tie the entry row and its index rows together on
// its own. The second Insert shows that the failure leaves the store usable: "fine" gets the rows
// "fine" and "enif".
TEST(CSQLIOEditTest, FailedIndexRowLeavesNoEntryOutsideATransaction)
{
    CEditStore s(0, kRefuseBoomIndex);
    EXPECT_EQ(s.store.Insert(u"boom", u"", u"", u"", u"", u"", u"", 0, 1 | 4, nullptr), -1);
    EXPECT_EQ(s.Count("book"), 0);
    EXPECT_EQ(s.Count("altindex"), 0);
    EXPECT_EQ(s.store.Insert(u"fine", u"", u"", u"", u"", u"", u"", 0, 1 | 4, nullptr), 0);
    EXPECT_EQ(s.Count("altindex"), 2);
}

// Here the entry row itself is refused, before there is an id for index rows to refer to. The
// transaction must stay usable for the next Insert.
TEST(CSQLIOEditTest, FailedEntryRowFails)
{
    CEditStore s(0, kRefuseBadEntry);
    ASSERT_EQ(s.store.Begin(), 0);
    int id = 0;
    EXPECT_EQ(s.store.Insert(u"bad", u"", u"", u"", u"", u"", u"", 0, 1, &id), -1);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(s.store.Insert(u"good", u"", u"", u"", u"", u"", u"", 0, 1, &id), 0);
    ASSERT_EQ(s.store.Commit(), 0);
    EXPECT_EQ(s.Count("book"), 1);
}

// The new headword makes the index row "boom", which the trigger refuses. Text, level and index
// rows must all return to their old state, and since the caller still commits, anything
// half-changed would end up in the file.
TEST(CSQLIOEditTest, FailedUpdateKeepsTheOldEntryAndItsIndex)
{
    CEditStore s(0, kRefuseBoomIndex);
    int id = -1;
    ASSERT_EQ(s.store.Insert(u"before", u"old", u"", u"", u"", u"", u"", 2, 1 | 16, &id), 0);
    ASSERT_EQ(s.store.Begin(), 0);
    EXPECT_EQ(s.store.Update(id, u"boom", u"new", u"", u"", u"", u"", u"", 3, 1 | 16), -1);
    ASSERT_EQ(s.store.Commit(), 0);
    char16_t head[32], meaning[32];
    int nLevel = 0;
    ASSERT_EQ(s.store.Read(id, head, 32, meaning, 32, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                           &nLevel), 0);
    EXPECT_EQ(std::u16string(head), u"before");
    EXPECT_EQ(std::u16string(meaning), u"old");
    EXPECT_EQ(nLevel, 2);
    EXPECT_EQ(s.IndexRows(id), (Words{u"1:before", u"16:before"}));
    EXPECT_EQ(s.store.Search(u"before", 0, 0, nullptr), 1);
}

TEST(CSQLIOEditTest, InsertManyKeepsTheGoodEntriesOfABatch)
{
    // With 1 and 4 in the index mask, searches of those kinds use the index rows, so "second",
    // which is in no entry column, can be found by its start and by its end.
    CEditStore s(1 | 4, kRefuseBoomIndex);
    // Extra rows are given as plain words: the one with attribute 4 is reversed by the store and
    // reads back as "dnoces".
    const SQL_INDEX_ROW extraOk[] = {{1, u"", u"second"}, {4, u"", u"second"}};
    const SQL_INDEX_ROW extraBoom[] = {{1, u"", u"boom"}};
    SQL_ENTRY entries[3];
    entries[0].headword = u"first";
    entries[0].meaning = u"[0:10]\r\n";
    entries[0].searchMask = 1 | 4;
    entries[0].pExtra = extraOk;
    entries[0].nExtra = 2;
    entries[1].headword = u"broken";
    entries[1].searchMask = 1;
    entries[1].pExtra = extraBoom;
    entries[1].nExtra = 1;
    entries[2].headword = u"third";
    entries[2].level = 4;
    entries[2].searchMask = 1;
    int ids[3] = {0, 0, 0};
    // The result counts the entries stored, and ids keeps the positions of the input, with -1 for
    // the one that failed.
    EXPECT_EQ(s.store.InsertMany(entries, 3, ids), 2);
    EXPECT_GT(ids[0], 0);
    EXPECT_EQ(ids[1], -1);
    EXPECT_GT(ids[2], ids[0]);
    EXPECT_EQ(s.Count("book"), 2);
    EXPECT_EQ(s.IndexRows(ids[0]), (Words{u"1:first", u"1:second", u"4:dnoces", u"4:tsrif"}));
    EXPECT_EQ(s.store.Search(u"sec", 1, 0, nullptr), 1);
    EXPECT_EQ(s.store.Search(u"ond", 4, 0, nullptr), 1);
    EXPECT_EQ(s.store.Search(u"broken", 0, 0, nullptr), 0);

    // Inside the caller's transaction the batch is part of it.
    ASSERT_EQ(s.store.Begin(), 0);
    // Stores "third" a second time: equal headwords are allowed and make separate entries.
    EXPECT_EQ(s.store.InsertMany(entries + 2, 1, nullptr), 1);
    ASSERT_EQ(s.store.Commit(), 0);
    EXPECT_EQ(s.Count("book"), 3);
    // A null array gives 0 here, whereas InsertAll answers -1.
    EXPECT_EQ(s.store.InsertMany(nullptr, 3, nullptr), 0);

    // Large batches go in groups; a failing entry costs only itself.
    std::vector<std::u16string> words(150);
    std::vector<SQL_ENTRY> many(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        // One differing character, from U+4E00 up, keeps the words distinct while all share the
        // start "bulk" that the search below counts.
        words[i] = u"bulk" + std::u16string(1, char16_t(0x4E00 + i));
        many[i].headword = words[i];
        many[i].searchMask = 1;
    }
    // Placed well inside the batch, so that entries on both sides of the failure must survive: 150
    // - 1 = 149.
    many[100].pExtra = extraBoom;
    many[100].nExtra = 1;
    std::vector<int> manyIds(many.size(), 0);
    EXPECT_EQ(s.store.InsertMany(many.data(), int(many.size()), manyIds.data()), 149);
    EXPECT_EQ(manyIds[100], -1);
    EXPECT_GT(manyIds[101], manyIds[99]);
    EXPECT_EQ(s.store.Search(u"bulk", 1, 0, nullptr), 149);
    // "first" has 4 rows, "third" one for each of its two copies, and each stored bulk word one:
    // 155. A row left over from entry 100 would make it 156.
    EXPECT_EQ(s.Count("altindex"), 4 + 2 + 149);   // first, third twice, the bulk
    EXPECT_EQ(s.store.InsertMany(entries, 0, nullptr), 0);
}

}  // namespace
