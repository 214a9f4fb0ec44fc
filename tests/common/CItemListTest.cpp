// CItemListTest.cpp -- the hit array and the side lists with their pools.
// The side records here stand for those of the formats: a pooled record of
// four words (as a user dictionary's), one of eleven words whose pool word is
// not the first (as PDIC's), and two without a pool (as StarDict's and
// MDict's, the second with 64-bit words).
#include "common/CItemList.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// Slot numbers, one per record type below. A slot keeps its own records and pool, so the tests can
// fill several in one list without mixing them.
constexpr int kPooled = 5;
constexpr int kLong = 4;
constexpr int kPlain = 6;
constexpr int kWide = 7;

// Four 32-bit words, 16 bytes, the same size as PLAIN_REC; the test of refused types relies on
// that.
struct POOLED_REC
{
    uint32_t bookNo = 0;
    uint32_t rowId = 0;
    // Counted from the start of the pool handed in with the record; once appended, from the start
    // of the slot's joined pool.
    uint32_t poolOffset = 0;
    uint32_t length = 0;
};

// The pool word has three words before it, so AppendSide must find it through the member pointer
// rather than at a fixed place.
struct LONG_REC
{
    uint32_t w[3] = {};
    uint32_t poolOffset = 0;     // word 3
    uint32_t rest[7] = {};
};

struct PLAIN_REC
{
    uint32_t w[4] = {};
};

struct WIDE_REC
{
    uint32_t a = 0, b = 0;
    uint64_t c = 0, d = 0;
};

// Leaves bookNo and length at 0; the tests find the end of a text by its closing zero byte.
POOLED_REC UserRec(uint32_t rowId, uint32_t poolOffset)
{
    POOLED_REC r{};
    r.rowId = rowId;
    r.poolOffset = poolOffset;
    return r;
}

LONG_REC PDicRec(uint32_t page, uint32_t poolOffset)
{
    LONG_REC r{};
    r.w[0] = page;
    r.poolOffset = poolOffset;
    return r;
}

// The result is the slot's record total after the call, not the number just added: two appends of
// two records give 2, then 4.
int AppendUser(CItemList& list, const POOLED_REC* recs, int n, const uint8_t* pool, int poolSize)
{
    return list.AppendSide(kPooled, recs, n, pool, poolSize, &POOLED_REC::poolOffset);
}

TEST(CItemListTest, SecondUserBlockPointsIntoJoinedPool)
{
    CItemList list;
    const POOLED_REC first[] = {UserRec(7, 0), UserRec(8, 4)};
    // "abc" and its zero take bytes 0 to 3, so the second text starts at 4; "defgh" and its zero
    // fill the rest up to 10.
    const uint8_t pool1[10] = {'a', 'b', 'c', 0, 'd', 'e', 'f', 'g', 'h', 0};
    const POOLED_REC second[] = {UserRec(9, 0), UserRec(10, 3)};
    const uint8_t pool2[6] = {'x', 'y', 0, 'z', 'w', 0};
    EXPECT_EQ(AppendUser(list, first, 2, pool1, 10), 2);
    EXPECT_EQ(AppendUser(list, second, 2, pool2, 6), 4);
    ASSERT_EQ(list.GetSidePoolSize(kPooled), 16);
    const POOLED_REC* recs = list.GetSide<POOLED_REC>(kPooled);
    ASSERT_NE(recs, nullptr);
    const char* pool = reinterpret_cast<const char*>(list.GetSidePool(kPooled));
    // The second block's offsets 0 and 3 move up by the 10 bytes already in the pool, to 10 and
    // 13; the first block's stay.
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
    const LONG_REC first[] = {PDicRec(1, 2)};
    const LONG_REC second[] = {PDicRec(2, 1)};
    const uint8_t pool[5] = {1, 2, 3, 4, 5};
    list.AppendSide(kLong, first, 1, pool, 5, &LONG_REC::poolOffset);
    // Takes just the first 3 bytes of pool, so the joined pool is 5 + 3 = 8 and the record's
    // offset 1 becomes 5 + 1 = 6.
    EXPECT_EQ(list.AppendSide(kLong, second, 1, pool, 3, &LONG_REC::poolOffset), 2);
    EXPECT_EQ(list.GetSidePoolSize(kLong), 8);
    const LONG_REC* recs = list.GetSide<LONG_REC>(kLong);
    ASSERT_NE(recs, nullptr);
    EXPECT_EQ(recs[0].poolOffset, 2u);
    EXPECT_EQ(recs[1].poolOffset, 6u);
    // Still the page passed in: a shift applied to the first word instead would give 7.
    EXPECT_EQ(recs[1].w[0], 2u);
    EXPECT_EQ(list.GetSideCount(kPooled), 0) << "each slot is a list of its own";
    EXPECT_EQ(list.GetSidePoolSize(kPooled), 0);
}

TEST(CItemListTest, BadAppendsChangeNothing)
{
    struct Case { const char* szName; int n; bool bNullRecords; int poolSize; bool bNullPool; };
    // In the first two rows the null pool goes with size 0, so the count or the record pointer
    // alone is at fault.
    const Case kCases[] = {
        {"negative count", -1, false, 0, true},
        {"records missing", 2, true, 0, true},
        {"pool size negative", 1, false, -4, false},
        {"pool missing", 1, false, 4, true},
    };
    const POOLED_REC recs[2] = {UserRec(1, 0), UserRec(2, 0)};
    const uint8_t pool[4] = {};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        CItemList list;
        // One good append first, so that a refused call which emptied the list would show as well
        // as one which added to it.
        AppendUser(list, recs, 1, pool, 4);
        EXPECT_EQ(AppendUser(list, c.bNullRecords ? nullptr : recs, c.n, c.bNullPool ? nullptr : pool,
                             c.poolSize), 1);
        EXPECT_EQ(list.GetSidePoolSize(kPooled), 4);
    }
}

TEST(CItemListTest, ASlotTakesRecordsOfOneTypeOnly)
{
    CItemList list;
    const POOLED_REC u[] = {UserRec(3, 0)};
    const PLAIN_REC s[] = {{{1, 2, 3, 4}}};
    const uint8_t pool[2] = {'a', 0};
    EXPECT_EQ(AppendUser(list, u, 1, pool, 2), 1);
    // Both types are 16 bytes, so comparing record sizes could not tell them apart. The returned 1
    // is the unchanged total.
    EXPECT_EQ(list.AppendSide(kPooled, s, 1), 1) << "records of another type are refused";
    EXPECT_EQ(list.GetSide<PLAIN_REC>(kPooled), nullptr);
    ASSERT_NE(list.GetSide<POOLED_REC>(kPooled), nullptr);
    EXPECT_EQ(list.GetSide<POOLED_REC>(kPooled)[0].rowId, 3u);
    EXPECT_EQ(list.GetSidePoolSize(kPooled), 2);
    EXPECT_EQ(list.GetSide<POOLED_REC>(kPlain), nullptr) << "a slot never filled";
    EXPECT_EQ(list.GetSideCount(kPlain), 0);
    EXPECT_EQ(list.GetSidePool(kPlain), nullptr);
}

TEST(CItemListTest, SetCountKeepsLeadingRecords)
{
    CItemList list;
    ASSERT_EQ(list.SetCount(3), 3);
    for (int i = 0; i < 3; ++i) {
        list.GetHits()[i].text.page = uint32_t(100 + i);
        // 300 and above do not fit in 8 bits: 301 cut to a byte would read back as 45.
        list.GetHits()[i].dictNo = uint16_t(300 + i);
    }
    EXPECT_EQ(list.SetCount(5), 5);
    EXPECT_EQ(list.GetHits()[2].text.page, 102u);
    // Growing from 3 to 5 keeps hits 0 to 2 and adds hits 3 and 4, which start out not valid.
    EXPECT_EQ(list.GetHits()[4].valid, 0);
    EXPECT_EQ(list.SetCount(2), 2);
    EXPECT_EQ(list.GetHits()[1].text.page, 101u);
    EXPECT_EQ(list.GetHits()[1].dictNo, 301) << "dictionary numbers above 255 are kept";
    EXPECT_EQ(list.SetCount(0), 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHits(), nullptr);
    // A negative count gives an empty list, the same as 0.
    EXPECT_EQ(list.SetCount(-3), 0);
}

TEST(CItemListTest, ClearEmptiesEveryList)
{
    CItemList list;
    const POOLED_REC u[] = {UserRec(1, 0)};
    const LONG_REC p[] = {PDicRec(1, 0)};
    const PLAIN_REC s[] = {{{1, 2, 3, 4}}};
    const WIDE_REC m[] = {{1, 2, 3, 4}, {7, 8, 9, 11}};
    const uint8_t pool[2] = {'a', 0};
    list.SetCount(4);
    AppendUser(list, u, 1, pool, 2);
    list.AppendSide(kLong, p, 1, pool, 2, &LONG_REC::poolOffset);
    EXPECT_EQ(list.AppendSide(kPlain, s, 1), 1);
    EXPECT_EQ(list.AppendSide(kWide, m, 2), 2);
    ASSERT_NE(list.GetSide<WIDE_REC>(kWide), nullptr);
    // The last word of the second record, right only if records are stored at their full size with
    // 64-bit words intact.
    EXPECT_EQ(list.GetSide<WIDE_REC>(kWide)[1].d, 11u);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHits(), nullptr);
    for (int nSlot : {kPooled, kLong, kPlain, kWide}) {
        SCOPED_TRACE(nSlot);
        EXPECT_EQ(list.GetSideCount(nSlot), 0);
        EXPECT_EQ(list.GetSidePoolSize(nSlot), 0);
        EXPECT_EQ(list.GetSidePool(nSlot), nullptr);
    }
    EXPECT_EQ(list.GetSide<POOLED_REC>(kPooled), nullptr);
    EXPECT_EQ(list.GetSide<WIDE_REC>(kWide), nullptr);
    // A list cleared takes new records without offsets from the old pool.
    AppendUser(list, u, 1, pool, 2);
    // The pool held 2 bytes before Clear; a size left over from it would make this offset 2.
    EXPECT_EQ(list.GetSide<POOLED_REC>(kPooled)[0].poolOffset, 0u);
}

}  // namespace
