// CEnginePool.h -- engines opened on one group, lent out one request at a
// time, so that requests that only read (searches, entries, files) run at
// once on as many threads as there are engines. An engine is not
// thread-safe, but engines of their own share nothing: each has its own
// hit list, current entry and buffers.
// Changes of the dictionary list are made by Change, which waits until
// every engine is back, makes the change on each of them in turn and lends
// none meanwhile, so every engine holds the same list before and after.
// The engines are borrowed: the caller creates and opens them and keeps
// them alive longer than the pool.
// Safe from any thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quillex {
class Dictionary;
}

class CEnginePool
{
public:
    explicit CEnginePool(std::vector<Quillex::Dictionary*> engines);
    virtual ~CEnginePool();
    CEnginePool(const CEnginePool&) = delete;
    CEnginePool& operator=(const CEnginePool&) = delete;

    size_t Size() const { return m_engines.size(); }

    // Lends a free engine (engine nWanted when >= 0), waiting for one; its
    // index. Give it back with Release.
    int Acquire(int nWanted = -1);
    void Release(int nEngine);
    Quillex::Dictionary& Engine(int nEngine) { return *m_engines[size_t(nEngine)]->pDict; }
    // A note kept with engine nEngine for whoever holds it (the search its
    // hit list holds).
    std::string& Note(int nEngine) { return m_engines[size_t(nEngine)]->note; }

    // Runs fn on every engine in turn (fn(engine, index)), none lent
    // meanwhile.
    void Change(const std::function<void(Quillex::Dictionary&, int)>& fn);
    // Calls fn on every engine now, lent or not: only for the calls an
    // engine takes from another thread while it works (Stop, getPercent).
    void ForEachNow(const std::function<void(Quillex::Dictionary&, int)>& fn);

private:
    // Lends engine nEngine when it is free and no change runs.
    bool TryLend(int nEngine);

    struct ENGINE
    {
        Quillex::Dictionary* pDict = nullptr;   // borrowed
        std::atomic<bool> bLent{false};
        std::string note;                       // the holder's alone
    };
    std::vector<std::unique_ptr<ENGINE>> m_engines;
    std::atomic<bool> m_bChanging{false};
    std::atomic<int> m_nLent{0};
    std::atomic<int> m_nWaiting{0};          // threads asleep for want of an engine
    std::mutex m_mutex;                      // with m_changed: the sleeping of those threads
    std::condition_variable m_changed;
    std::mutex m_changeMutex;                // one change at a time
};

// An engine of the pool for the life of the object.
class CEngineLease
{
public:
    explicit CEngineLease(CEnginePool& pool, int nWanted = -1) : m_pool(pool), m_nEngine(pool.Acquire(nWanted)) {}
    virtual ~CEngineLease() { m_pool.Release(m_nEngine); }
    CEngineLease(const CEngineLease&) = delete;
    CEngineLease& operator=(const CEngineLease&) = delete;

    Quillex::Dictionary& operator*() const { return m_pool.Engine(m_nEngine); }
    Quillex::Dictionary* operator->() const { return &m_pool.Engine(m_nEngine); }
    int Index() const { return m_nEngine; }
    std::string& Note() const { return m_pool.Note(m_nEngine); }

private:
    CEnginePool& m_pool;
    int m_nEngine;
};
