// CEnginePool.cpp -- lending engines and changing all of them together.
// A change waits for the engines lent before it and holds back every new
// lending until it is done, so it cannot wait forever behind readers.
#include "CEnginePool.h"

CEnginePool::CEnginePool(std::vector<Quillex::Dictionary*> engines)
{
    for (Quillex::Dictionary* p : engines)
        m_engines.push_back(ENGINE{p, false, {}});
}

CEnginePool::~CEnginePool() = default;

int CEnginePool::Acquire(int nWanted)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (nWanted >= int(m_engines.size()))
        nWanted = 0;
    for (;;) {
        if (!m_bChanging) {
            if (nWanted >= 0 && !m_engines[size_t(nWanted)].bLent) {
                m_engines[size_t(nWanted)].bLent = true;
                ++m_nLent;
                return nWanted;
            }
            if (nWanted < 0)
                for (size_t i = 0; i < m_engines.size(); ++i)
                    if (!m_engines[i].bLent) {
                        m_engines[i].bLent = true;
                        ++m_nLent;
                        return int(i);
                    }
        }
        m_changed.wait(lock);
    }
}

void CEnginePool::Release(int nEngine)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_engines[size_t(nEngine)].bLent = false;
        --m_nLent;
    }
    m_changed.notify_all();
}

void CEnginePool::Change(const std::function<void(Quillex::Dictionary&, int)>& fn)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_bChanging; });
    m_bChanging = true;
    m_changed.wait(lock, [this] { return m_nLent == 0; });
    for (size_t i = 0; i < m_engines.size(); ++i) {
        // The hit lists and notes of the old list mean nothing any more.
        m_engines[i].note.clear();
        fn(*m_engines[i].pDict, int(i));
    }
    m_bChanging = false;
    lock.unlock();
    m_changed.notify_all();
}

void CEnginePool::ForEachNow(const std::function<void(Quillex::Dictionary&, int)>& fn)
{
    for (size_t i = 0; i < m_engines.size(); ++i)
        fn(*m_engines[i].pDict, int(i));
}
