// CSQLIOBulk.cpp -- writing entries into a store that is thrown away whole
// when anything fails (an index built under a temporary name): no savepoint
// per entry or group, so SQLite keeps no copy of each page an entry
// touches. The caller's transaction is then the only unit: after a failure
// it must not be committed.
#include "userdict/CSQLIO.h"

int CSQLIO::InsertAll(const SQL_ENTRY* pEntries, int n)
{
    SyncTransaction();
    if (!m_bOpen || !m_bInTransaction || (!pEntries && n > 0) || n < 0)
        return -1;
    for (int i = 0; i < n; ++i) {
        int64_t nId = -1;
        if (!InsertRows(pEntries[i], &nId))
            return -1;
    }
    return n;
}
