// CEBHitStoreTest.cpp -- the hit store of a book search: limits and the
// truncated flag, duplicates, AND and NOT passes, kept order and delivery
// into the hit list.
#include <thread>

#include <gtest/gtest.h>

#include "reader/CEBHitStore.h"
#include "common/CItemList.h"

namespace {

// The offset is narrowed to 16 bits, so callers must pass values that fit int16_t; the addresses
// here go no higher than 40.
ADDRPTR A(uint32_t page, int offs)
{
    ADDRPTR a;
    a.page = page;
    a.offs = int16_t(offs);
    return a;
}

// One pass of a search: the text pages it finds, its condition and mode.
struct PASS
{
    // Pages may repeat or come unsorted, which is how the cases exercise sorting and merging.
    std::vector<uint32_t> pages;
    // Number of the condition the pass stands for, counted from 0. A later ANDed word uses the
    // next number, while a NOT pass uses the number the hits have already reached.
    int cond;
    // 0 adds hits, 1 is an AND pass that raises matching hits to cond, 2 is a NOT pass that lowers
    // them again.
    int mode;
};

// Runs the passes (each finished unless an AND/NOT pass finds a sorted
// index) and delivers the hits marked nLast; returns their text pages.
std::vector<uint32_t> RunPasses(const std::vector<PASS>& passes, int nLast)
{
    CEBHitStore store;
    for (const PASS& p : passes) {
        // The heading gets offset 4 and the text offset 0, so the two addresses of a hit differ.
        for (uint32_t page : p.pages)
            store.AddHit(A(page, 0), A(page, 4), p.cond, p.mode);
        // An AND or NOT pass changes marks on hits already in the sorted index, so it adds nothing
        // that would need sorting. In the AND case, page 7 is found by the second word alone and
        // does not appear in the result.
        if (p.mode == 0 || !store.HasSorted())
            store.FinishHits(0);
    }
    CItemList list;
    // Delivery picks the hits whose mark equals nLast. With three ANDed words, page 1 stays at 0,
    // page 2 stops at 1, and pages 3 and 4 reach 2, so nLast 2 returns 3 and 4.
    int n = store.DeliverHits(&list, 0, nLast);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(list.GetHits()[i].text.page);
    EXPECT_EQ(store.GetCount(), 0) << "the store is emptied by the delivery";
    return out;
}

}  // namespace

TEST(CEBHitStore, Conditions)
{
    struct Case
    {
        const char* szName;
        std::vector<PASS> passes;
        int nLast;
        std::vector<uint32_t> expect;
    };
    // In "AND then NOT" the second pass raises pages 1, 2 and 3 to condition 1, then the NOT pass
    // lowers page 2, which leaves 1 and 3 for nLast 1.
    const Case kCases[] = {
        {"one pass, sorted", {{{9, 3, 5}, 0, 0}}, 0, {3, 5, 9}},
        {"same text address once", {{{4, 4, 2, 4}, 0, 0}}, 0, {2, 4}},
        {"AND keeps hits of both words", {{{1, 2, 3}, 0, 0}, {{3, 1, 7}, 1, 1}}, 1, {1, 3}},
        {"AND of a word found nowhere", {{{1, 2}, 0, 0}, {{}, 1, 1}}, 1, {}},
        {"NOT lowers hits of the current condition", {{{1, 2, 3}, 0, 0}, {{2}, 0, 2}}, 0, {1, 3}},
        {"AND then NOT", {{{1, 2, 3}, 0, 0}, {{1, 2, 3}, 1, 1}, {{2}, 1, 2}}, 1, {1, 3}},
        {"OR after a finished pass adds", {{{5}, 0, 0}, {{2, 5}, 0, 0}}, 0, {2, 5}},
        {"three words ANDed", {{{1, 2, 3, 4}, 0, 0}, {{2, 3, 4}, 1, 1}, {{3, 4, 9}, 2, 1}}, 2, {3, 4}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(RunPasses(c.passes, c.nLast), c.expect) << c.szName;
}

TEST(CEBHitStore, LimitsAndTruncation)
{
    struct Case
    {
        const char* szName;
        int nMaxHits;
        int bIncremental;
        int nAdded;
        int nCond;
        int nExpect;
        int bTruncated;
    };
    // A limit of n is reached by the n-th hit, which is refused: with 3, pages 1 and 2 stay. A
    // limit of 0 is not taken over, so the store keeps the one it had and accepts all ten.
    const Case kCases[] = {
        {"limit of 3 keeps two hits", 3, 0, 10, 0, 2, 1},
        {"limit not reached", 100, 0, 10, 0, 10, 0},
        {"limit refused below 1", 0, 0, 10, 0, 10, 0},
        {"incremental stops at 50", 100000, 1, 80, 0, 50, 1},
        {"later conditions are not limited", 3, 0, 10, 1, 10, 0},
    };
    for (const Case& c : kCases) {
        CEBHitStore store;
        store.SetMaxHits(c.nMaxHits);
        store.SetIncremental(c.bIncremental);
        // The text pages are distinct, so merging of duplicates cannot lower the count; a negative
        // result tells the caller to end its scan.
        for (int i = 0; i < c.nAdded; ++i)
            if (store.AddHit(A(uint32_t(i + 1), 0), A(1, 0), c.nCond, 0) < 0)
                break;
        store.FinishHits(0);
        EXPECT_EQ(store.GetCount(), c.nExpect) << c.szName;
        EXPECT_EQ(store.IsTruncated(), c.bTruncated) << c.szName;
        store.ClearHits();
        EXPECT_EQ(store.IsTruncated(), 0) << c.szName;
    }
}

// Hits are duplicates when page and offset of the text both agree. Text (7, 10) is added twice and
// ends up with heading (3, 20), the lower address, although (3, 40) came first; (7, 12) on the
// same page stays a separate hit.
TEST(CEBHitStore, DuplicateKeepsTheFirstHeading)
{
    CEBHitStore store;
    store.AddHit(A(7, 10), A(3, 40), 0, 0);
    store.AddHit(A(7, 10), A(3, 20), 0, 0);
    store.AddHit(A(7, 12), A(3, 30), 0, 0);
    store.FinishHits(0);
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetSorted(0)->head, A(3, 20));
    EXPECT_EQ(store.GetSorted(1)->text, A(7, 12));
}

TEST(CEBHitStore, KeptOrderKeepsEveryHit)
{
    CEBHitStore store;
    for (uint32_t page : {9u, 3u, 9u})
        store.AddHit(A(page, 0), A(page, 0), 0, 0);
    // The argument 1 keeps the order of adding and skips the merging, so page 9 remains twice.
    store.FinishHits(1);
    ASSERT_EQ(store.GetCount(), 3);
    EXPECT_EQ(store.GetSorted(0)->text.page, 9u);
    EXPECT_EQ(store.GetSorted(1)->text.page, 3u);
    // An AND pass still finds its hits without text order.
    store.AddHit(A(3, 0), A(3, 0), 1, 1);
    EXPECT_EQ(store.CountMarked(1), 1);
}

TEST(CEBHitStore, DeliveryAfterEarlierDictionaries)
{
    CItemList list;
    // Two entries stand for the hits of dictionaries searched before; a delivery starting at 2
    // must leave them alone and append behind them.
    list.SetCount(2);
    list.GetHits()[0].text.page = 100;
    CEBHitStore store;
    store.AddHit(A(5, 0), A(5, 2), 0, 0);
    store.AddHit(A(6, 0), A(6, 2), 0, 0);
    // AddHit alone does not make a hit deliverable; FinishHits has to run first. The same two hits
    // are then added again, and since equal text addresses merge, the later count is 2 whether or
    // not the first pair was still held.
    EXPECT_EQ(store.DeliverHits(&list, 2, 0), 0) << "nothing finished yet";
    store.AddHit(A(5, 0), A(5, 2), 0, 0);
    store.AddHit(A(6, 0), A(6, 2), 0, 0);
    store.FinishHits(0);
    ASSERT_EQ(store.DeliverHits(&list, 2, 0), 2);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetHits()[0].text.page, 100u);
    EXPECT_EQ(list.GetHits()[2].text, A(5, 0));
    EXPECT_EQ(list.GetHits()[3].head, A(6, 2));
    EXPECT_EQ(list.GetHits()[3].valid, 1);
    // Start 0 empties the list first.
    store.AddHit(A(8, 0), A(8, 0), 0, 0);
    store.FinishHits(0);
    EXPECT_EQ(store.DeliverHits(&list, 0, 0), 1);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(CEBHitStore, StopFromAnotherThread)
{
    CEBHitStore store;
    std::thread t([&store] { store.Stop(); });
    // Joining before the check makes the result definite. The flag stays set until ClearHits, so a
    // stop request is not lost when the stopping thread ends.
    t.join();
    EXPECT_TRUE(store.IsStopped());
    store.ClearHits();
    EXPECT_FALSE(store.IsStopped());
}

TEST(CEBHitStore, TruncatedFlagOutlivesTheDelivery)
{
    CEBHitStore store;
    store.SetMaxHits(2);
    store.AddHit(A(1, 0), A(1, 0), 0, 0);
    EXPECT_EQ(store.AddHit(A(2, 0), A(2, 0), 0, 0), -1);
    store.FinishHits(0);
    CItemList list;
    EXPECT_EQ(store.DeliverHits(&list, 0, 0), 1);
    // A caller can thus still report a cut result after the hits have moved to the list; ClearHits
    // is what resets the flag.
    EXPECT_EQ(store.IsTruncated(), 1);
}
