// CEBHitStore.h -- the hits a book reader collects during one search: an
// array of hit records that grows by doubling, the sorted index of the
// valid hits after a search pass is finished, the condition marks of AND
// and NOT passes, the hit limit and the flags the orchestration reads.
// Owns its arrays. The stop flag may be set from any thread; everything
// else belongs to the thread that runs the search.
// Invariants: count <= appended; the sorted index, when it exists, points
// at valid records only and is ordered by text address, then heading.
// Running out of memory is not thrown: the store marks itself, ends the
// scan (AddHit gives -1) and the search answers with no hits.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"
#include "common/CItemList.h"

class CEBHitStore
{
public:
    static constexpr int kFirstCapacity = 1000;
    static constexpr int kDefaultMaxHits = 100000;
    static constexpr int kIncrementalHits = 50;

    CEBHitStore();
    virtual ~CEBHitStore();

    // Adds a hit (mode 0) or changes the mark of the hits with this text
    // address (mode 1: cond - 1 -> cond; mode 2: cond -> cond - 1). Returns
    // the hit count, or -1 when the scan must stop: the limit was reached
    // (the truncated flag is set) or memory ran out.
    int AddHit(const ADDRPTR& text, const ADDRPTR& head, int cond, int mode);
    // Marks every record valid and, unless bKeepOrder (or an incremental
    // search of more than 50 hits), sorts them and marks repeated text
    // addresses invalid; builds the sorted index of the valid ones.
    void FinishHits(int bKeepOrder);
    // Copies the finished hits whose mark is nLastCond into pList from nStart
    // on (nStart 0 empties the list first) and empties the store (the flags
    // stay until ClearHits). Returns
    // their number; 0 when there is no finished search or the list cannot
    // grow.
    int DeliverHits(CItemList* pList, int nStart, int nLastCond);
    // The number of finished hits whose mark is nLastCond.
    int CountMarked(int nLastCond) const;
    // Empties the store (capacity back to 1000 records) and clears the stop,
    // truncated and out-of-memory flags.
    void ClearHits();
    // Drops the records but keeps the flags: the answer after running out
    // of memory.
    void DropHits();

    // Records in the order they were appended (FillHeadings writes headings).
    int GetAppended() const { return int(m_hits.size()); }
    HIT_ITEM& Record(int n) { return m_hits[size_t(n)]; }
    // Usable hits: after finishing, the valid ones.
    int GetCount() const { return m_nCount; }
    // Finished hit n in sorted order (n < GetCount()), or nullptr.
    const HIT_ITEM* GetSorted(int n) const;
    bool HasSorted() const { return m_bSorted; }

    // Settings. Limits below 1 are refused.
    void SetMaxHits(int n);
    int GetMaxHits() const { return m_nMaxHits; }
    void SetIncremental(int b) { m_bIncremental = b ? 1 : 0; }
    int IsIncremental() const { return m_bIncremental; }

    int IsTruncated() const { return m_bTruncated; }
    int IsOutOfMemory() const { return m_bNoMemory; }
    void Stop() { m_nStop.store(1); }
    int IsStopped() const { return m_nStop.load(std::memory_order_relaxed) != 0; }

private:
    int FindText(const ADDRPTR& text) const;

    std::vector<HIT_ITEM> m_hits;
    std::vector<uint32_t> m_sorted;   // record numbers of the valid hits, sorted
    bool m_bSorted = false;
    bool m_bByText = false;           // the sorted index is in text order (not kept order)
    int m_nCount = 0;
    int m_nMaxHits = kDefaultMaxHits;
    int m_bIncremental = 0;
    int m_bTruncated = 0;
    int m_bNoMemory = 0;
    std::atomic<uint16_t> m_nStop{0};
};
