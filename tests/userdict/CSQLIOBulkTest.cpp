// CSQLIOBulkTest.cpp -- InsertAll: entries with their index rows written in
// the caller's transaction, refused without one.
#include <gtest/gtest.h>

#include <string>

#include "support/Fixtures.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"

namespace {

// Creates a database file, fills two entries and hands them to InsertAll before and after Begin,
// then commits and looks them up by keyword and by id. The first entry also carries an index row
// of its own through pExtra.
TEST(CSQLIOInsertAll, WritesInTheCallersTransactionOnly)
{
    qxtest::CTempDir dir;
    const std::u16string path = ToU16Path(dir.Path() / "bulk.ebd");
    CSQLIO db;
    SQL_HEADER h;
    h.indexmask = 1;
    ASSERT_EQ(db.CreateDB(path.c_str(), &h), 0);
    ASSERT_EQ(db.Open(path.c_str()), 0);
    const SQL_INDEX_ROW extra[] = {{1, u"", u"colour"}};
    SQL_ENTRY entries[2];
    entries[0].headword = u"colo(u)r";
    entries[0].meaning = u"[0:10]\r\n";
    entries[0].keyword = u"color";
    entries[0].searchMask = 1;
    entries[0].pExtra = extra;
    entries[0].nExtra = 1;
    entries[1].headword = u"cat";
    entries[1].meaning = u"[10:5]\r\n";
    entries[1].keyword = u"cat";
    entries[1].searchMask = 1;

    EXPECT_EQ(db.InsertAll(entries, 2), -1);   // no transaction
    ASSERT_EQ(db.Begin(), 0);
    EXPECT_EQ(db.InsertAll(entries, 2), 2);
    EXPECT_EQ(db.InsertAll(nullptr, 1), -1);
    ASSERT_EQ(db.Commit(), 0);
    int nTruncated = 0;
    // "colour" is the word of the extra row, and "CAT" differs from its keyword in case only. A
    // count of exactly 1 also shows that the call refused before Begin stored nothing, since its
    // entries would be found twice.
    for (const char16_t* q : {u"color", u"colour", u"CAT"})
        EXPECT_EQ(db.Search(q, 0, 0, &nTruncated), 1) << Utf16ToUtf8(q);
    SQL_ROW row;
    ASSERT_EQ(db.ReadEntry(1, &row), 0);
    EXPECT_EQ(row.headword, u"colo(u)r");
    EXPECT_EQ(row.meaning, u"[0:10]\r\n");
}

}  // namespace
