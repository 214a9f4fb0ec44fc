// IndexNames.cpp -- lookup in the index-id name table. The table itself is
// generated (IndexNamesTable.inc, from tools/gen_index_names.py) because the
// names are Shift_JIS bytes.
#include "reader/IndexNames.h"

#include <iterator>

#include "reader/IndexNamesTable.inc"

static const INDEX_NAME_ROW* FindIn(const INDEX_NAME_ROW* pBegin, const INDEX_NAME_ROW* pEnd, unsigned id)
{
    for (const INDEX_NAME_ROW* p = pBegin; p != pEnd; ++p)
        if (id >= p->first && id <= p->last)
            return p;
    return nullptr;
}

const INDEX_NAME_ROW* FindIndexName(unsigned id, int bEB)
{
    if (bEB) {
        if (const INDEX_NAME_ROW* p = FindIn(std::begin(kEBOnlyRows), std::end(kEBOnlyRows), id))
            return p;
    }
    // Single ids come before the range rows in kMainRows.
    return FindIn(std::begin(kMainRows), std::end(kMainRows), id);
}

const char* IndexName(unsigned id, int bEB)
{
    const INDEX_NAME_ROW* p = FindIndexName(id, bEB);
    return p ? p->szName : "";
}

int IndexCategory(unsigned id, int bEB)
{
    const INDEX_NAME_ROW* p = FindIndexName(id, bEB);
    return p ? p->nCategory : kIndexCategoryNone;
}

int IndexKind(unsigned id, int bEB)
{
    const INDEX_NAME_ROW* p = FindIndexName(id, bEB);
    return p ? p->nKind : 0;
}
