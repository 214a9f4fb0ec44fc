// CEngineSet.h -- the engines of a server beside the one it opened first:
// that engine's group (a scan of folders included) is written to its group
// file, and each further engine opens the same file, so all of them hold
// one list. The pool (CEnginePool) lends them to requests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BookOptions.h"

namespace Quillex {
class Dictionary;
}

class CEngineSet
{
public:
    // d: the engine already open on the group (borrowed); nWanted engines in
    // all, 0 for one per core (at most 16); each gets bHighlight.
    CEngineSet(Quillex::Dictionary& d, const BOOK_OPTIONS& books, const BOOK_FOLDERS& folders, unsigned nWanted,
               bool bHighlight);
    // Finalizes the further engines without writing the group file (the
    // first engine's to write).
    virtual ~CEngineSet();
    CEngineSet(const CEngineSet&) = delete;
    CEngineSet& operator=(const CEngineSet&) = delete;

    // The first engine, then the further ones.
    const std::vector<Quillex::Dictionary*>& Engines() const { return m_pointers; }

    // What a process that runs engines on many threads must set before
    // its first engine opens: SQLite (the user and DSL dictionaries) would
    // count the memory it holds under one lock for the whole process on
    // every allocation.
    static void PrepareProcess();

private:
    std::vector<std::unique_ptr<Quillex::Dictionary>> m_engines;
    std::vector<Quillex::Dictionary*> m_pointers;
};
