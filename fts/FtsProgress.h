// FtsProgress.h -- the progress counters and the abort flag of an index
// build, written by the building thread and read or set by any other.
// Each field is read and written atomically; nothing else is locked.
#pragma once
#include <atomic>

struct FTS_PROGRESS
{
    std::atomic<int> nTotal{0};
    std::atomic<int> nDone{0};
    std::atomic<bool> bAbort{false};

    // Starts a phase of nTotalUnits units (done first, so that a reader
    // never sees the old done against the new total).
    void Begin(int nTotalUnits)
    {
        nDone.store(0);
        nTotal.store(nTotalUnits);
    }
    // done * 100 / total, 0 while the total is below 1, never above 100.
    int Percent() const
    {
        const int nT = nTotal.load();
        const int nD = nDone.load();
        if (nT < 1 || nD < 1)
            return 0;
        return nD >= nT ? 100 : int(int64_t(nD) * 100 / nT);
    }
};
