// CItemListTest.cpp -- the hit array and the side lists with their pools.
#include "common/CItemList.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// Checks that records appended in blocks to one list keep pointing at their own bytes once the
// pools are joined. Two small builders make records holding an id or page and a pool offset; the
// tests append them, then read counts, pool sizes and rebased offsets back through the getters.
// Other tests cover the hit array, whose length is set directly, refused appends and clearing.
// Every test works on a fresh list, so no state passes between them.
USER_HIT UserRec(uint32_t rowId, uint32_t poolOffset)
{
    // Value-initialised, so fields not set here are zero and tests can rely on them.
    USER_HIT r{};
    r.rowId = rowId;
    r.poolOffset = poolOffset;
    return r;
}

PDIC_HIT PDicRec(uint32_t page, uint32_t poolOffset)
{
    // nHeadOffs is the field that the list rebases on append; nIndex must come back as it was
    // given.
    PDIC_HIT r{};
    r.nIndex = page;
    r.nHeadOffs = poolOffset;
    return r;
}

TEST(CItemListTest, SecondUserBlockPointsIntoJoinedPool)
{
    CItemList list;
    const USER_HIT first[] = {UserRec(7, 0), UserRec(8, 4)};
    // Offsets 0 and 4 in the first block are the starts of "abc" and "defgh": three letters and a
    // terminator take four bytes.
    const uint8_t pool1[10] = {'a', 'b', 'c', 0, 'd', 'e', 'f', 'g', 'h', 0};
    const USER_HIT second[] = {UserRec(9, 0), UserRec(10, 3)};
    const uint8_t pool2[6] = {'x', 'y', 0, 'z', 'w', 0};
    EXPECT_EQ(list.AppendUser(first, 2, pool1, 10), 2);
    // The return value is the total record count after the append, 2 + 2, not the number just
    // added.
    EXPECT_EQ(list.AppendUser(second, 2, pool2, 6), 4);
    // An assertion rather than an expectation, because the loop below reads text through offsets
    // into this pool.
    ASSERT_EQ(list.GetUserPoolSize(), 16);
    // Both pointers are fetched after the last append, so the test does not depend on them
    // surviving one.
    const USER_HIT* recs = list.GetUser();
    const char* pool = reinterpret_cast<const char*>(list.GetUserPool());
    // The second block's offsets 0 and 3 move up by the 10 bytes already in the pool, giving 10
    // and 13.
    const uint32_t expect[] = {0, 4, 10, 13};
    const char* text[] = {"abc", "defgh", "xy", "zw"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recs[i].poolOffset, expect[i]);
        EXPECT_STREQ(pool + recs[i].poolOffset, text[i]);
        EXPECT_EQ(recs[i].rowId, uint32_t(7 + i));
    }
}

TEST(CItemListTest, PDicBlocksShiftTheirPoolWordOnly)
{
    CItemList list;
    const PDIC_HIT first[] = {PDicRec(1, 2)};
    const PDIC_HIT second[] = {PDicRec(2, 1)};
    const uint8_t pool[5] = {1, 2, 3, 4, 5};
    list.AppendPDic(first, 1, pool, 5);
    // Passes 3 of the 5 bytes, so the pool becomes 5 + 3 = 8 and the record's offset becomes 1 + 5
    // = 6.
    EXPECT_EQ(list.AppendPDic(second, 1, pool, 3), 2);
    EXPECT_EQ(list.GetPDicPoolSize(), 8);
    EXPECT_EQ(list.GetPDic()[0].nHeadOffs, 2u);
    EXPECT_EQ(list.GetPDic()[1].nHeadOffs, 6u);
    // A shift applied to the wrong field would turn this 2 into 7.
    EXPECT_EQ(list.GetPDic()[1].nIndex, 2u);
}

TEST(CItemListTest, BadAppendsChangeNothing)
{
    struct Case { const char* szName; int n; bool bNullRecords; int poolSize; bool bNullPool; };
    // Each row breaks one argument and keeps the others acceptable, so a failure points at a
    // single check.
    const Case kCases[] = {
        {"negative count", -1, false, 0, true},
        {"records missing", 2, true, 0, true},
        {"pool size negative", 1, false, -4, false},
        {"pool missing", 1, false, 4, true},
    };
    const USER_HIT recs[2] = {UserRec(1, 0), UserRec(2, 0)};
    const uint8_t pool[4] = {};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CItemList list;
        // One good record with a 4-byte pool goes in first; a refused append must return that old
        // count, 1, and leave the 4 bytes alone.
        list.AppendUser(recs, 1, pool, 4);
        EXPECT_EQ(list.AppendUser(c.bNullRecords ? nullptr : recs, c.n, c.bNullPool ? nullptr : pool,
                                  c.poolSize), 1);
        EXPECT_EQ(list.GetUserPoolSize(), 4);
    }
}

TEST(CItemListTest, SetCountKeepsLeadingRecords)
{
    CItemList list;
    ASSERT_EQ(list.SetCount(3), 3);
    // Marks each record with its index so that a later resize shows whether records moved.
    for (int i = 0; i < 3; ++i) {
        list.GetHits()[i].text.page = uint32_t(100 + i);
        list.GetHits()[i].dictNo = uint16_t(300 + i);
    }
    EXPECT_EQ(list.SetCount(5), 5);
    EXPECT_EQ(list.GetHits()[2].text.page, 102u);
    // Records gained by growing from 3 to 5 start out zeroed.
    EXPECT_EQ(list.GetHits()[4].valid, 0);
    EXPECT_EQ(list.SetCount(2), 2);
    EXPECT_EQ(list.GetHits()[1].text.page, 101u);
    // Cut to 8 bits, 301 would come back as 45.
    EXPECT_EQ(list.GetHits()[1].dictNo, 301) << "dictionary numbers above 255 are kept";
    EXPECT_EQ(list.SetCount(0), 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHits(), nullptr);
    // A negative count is treated as 0 instead of being used as a size.
    EXPECT_EQ(list.SetCount(-3), 0);
}

TEST(CItemListTest, ClearEmptiesEveryList)
{
    CItemList list;
    const USER_HIT u[] = {UserRec(1, 0)};
    const PDIC_HIT p[] = {PDicRec(1, 0)};
    const STAR_HIT s[] = {{1, 2, 3, 4}};
    const MDICT_HIT m[] = {{1, 2, 3, 4}, {7, 8, 9, 11}};
    const uint8_t pool[2] = {'a', 0};
    list.SetCount(4);
    list.AppendUser(u, 1, pool, 2);
    list.AppendPDic(p, 1, pool, 2);
    EXPECT_EQ(list.AppendStar(s, 1), 1);
    EXPECT_EQ(list.AppendMDict(m, 2), 2);
    // Record 1 carries 11 in its last field, which tells it apart from the other values in the
    // row.
    EXPECT_EQ(list.GetMDict()[1].recordOffset, 11u);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHits(), nullptr);
    EXPECT_EQ(list.GetUserCount(), 0);
    EXPECT_EQ(list.GetUserPoolSize(), 0);
    EXPECT_EQ(list.GetPDicCount(), 0);
    EXPECT_EQ(list.GetPDicPoolSize(), 0);
    EXPECT_EQ(list.GetStarCount(), 0);
    EXPECT_EQ(list.GetMDictCount(), 0);
    EXPECT_EQ(list.GetUser(), nullptr);
    EXPECT_EQ(list.GetMDict(), nullptr);
    // A list cleared takes new records without offsets from the old pool.
    list.AppendUser(u, 1, pool, 2);
    // Had the old pool size of 2 survived the clear, this offset would be 2.
    EXPECT_EQ(list.GetUser()[0].poolOffset, 0u);
}

}  // namespace
