// FormatProgress.h -- hands the book reader's stop flag to a format's
// full-text scan. The formats test a stop flag of their own type after
// each progress report; this relay reports to the caller's callback and
// then copies the reader's flag into the format's. Lives on the stack of
// one search; borrows the callback's context and the reader's flag.
#pragma once
#include <atomic>

#include "common/SharedTypes.h"

template <typename TFlag>
struct FORMAT_PROGRESS
{
    EB_PROGRESS pfnProgress = nullptr;      // the caller's callback, or null
    void* pContext = nullptr;
    const std::atomic<int>* pStop = nullptr;    // the reader's flag (borrowed)
    std::atomic<TFlag> abort{};             // the flag the format scan tests

    FORMAT_PROGRESS(EB_PROGRESS pfn, void* pCtx, const std::atomic<int>& stop)
        : pfnProgress(pfn), pContext(pCtx), pStop(&stop), abort(TFlag(stop.load() != 0))
    {
    }

    // The callback to give the format, with this relay as its context.
    static void Relay(void* pSelf, int nHits, int nTotal, int nDone)
    {
        auto* p = static_cast<FORMAT_PROGRESS*>(pSelf);
        if (p->pfnProgress)
            p->pfnProgress(p->pContext, nHits, nTotal, nDone);
        if (p->pStop->load() != 0)
            p->abort.store(TFlag(1));
    }
};
