// CEnginePool.cpp -- lending engines and changing all of them together.
// Lending takes no lock while an engine is free: a thread first tries the
// engine it had last (its memory is still in that core's caches), then any
// other, each by one compare-and-swap of the engine's flag; only when none
// is free does it sleep on the pool's condition. A change raises its flag
// (no new lending starts), waits for the engines lent before it, and holds
// every new lending back until it is done, so it cannot wait forever
// behind readers.
#include "CEnginePool.h"

#include <thread>

CEnginePool::CEnginePool(std::vector<Quillex::Dictionary*> engines)
{
    for (Quillex::Dictionary* p : engines) {
        auto e = std::make_unique<ENGINE>();
        e->pDict = p;
        m_engines.push_back(std::move(e));
    }
}

CEnginePool::~CEnginePool() = default;

bool CEnginePool::TryLend(int nEngine)
{
    bool bFree = false;
    if (!m_engines[size_t(nEngine)]->bLent.compare_exchange_strong(bFree, true))
        return false;
    // A change may have begun since the flag was read: give it back.
    m_nLent.fetch_add(1);
    if (m_bChanging.load()) {
        Release(nEngine);
        return false;
    }
    return true;
}

int CEnginePool::Acquire(int nWanted)
{
    thread_local const CEnginePool* pLastPool = nullptr;
    thread_local int nLast = -1;
    const int nCount = int(m_engines.size());
    if (nWanted >= nCount)
        nWanted = 0;
    for (;;) {
        if (!m_bChanging.load()) {
            if (nWanted >= 0) {
                if (TryLend(nWanted))
                    return nWanted;
            } else {
                const int nFirst = pLastPool == this && nLast >= 0 && nLast < nCount ? nLast : 0;
                for (int k = 0; k < nCount; ++k) {
                    const int i = (nFirst + k) % nCount;
                    if (TryLend(i)) {
                        pLastPool = this;
                        nLast = i;
                        return i;
                    }
                }
            }
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_nWaiting;
        // Woken by every release and by the end of a change; the timeout
        // covers a release that came between the last try and the wait.
        m_changed.wait_for(lock, std::chrono::milliseconds(5));
        --m_nWaiting;
    }
}

void CEnginePool::Release(int nEngine)
{
    m_engines[size_t(nEngine)]->bLent.store(false);
    m_nLent.fetch_sub(1);
    if (m_nWaiting.load() > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    }
}

void CEnginePool::Change(const std::function<void(Quillex::Dictionary&, int)>& fn)
{
    std::lock_guard<std::mutex> one(m_changeMutex);
    m_bChanging.store(true);
    while (m_nLent.load() > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (size_t i = 0; i < m_engines.size(); ++i) {
        // The hit lists and notes of the old list mean nothing any more.
        m_engines[i]->note.clear();
        fn(*m_engines[i]->pDict, int(i));
    }
    m_bChanging.store(false);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

void CEnginePool::ForEachNow(const std::function<void(Quillex::Dictionary&, int)>& fn)
{
    for (size_t i = 0; i < m_engines.size(); ++i)
        fn(*m_engines[i]->pDict, int(i));
}
