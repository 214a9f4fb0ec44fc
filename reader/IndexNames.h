// IndexNames.h -- the names of the index ids of a subbook's index table,
// with each id's category and index kind, for area labels and the book
// information dump. The table is constant; callable from any thread.
#pragma once
#include <cstdint>

// Categories of an index id.
enum : int
{
    kIndexCategoryNone = 0,
    kIndexCategoryText = 1,
    kIndexCategoryIndex = 2,
    kIndexCategoryData = 3,
    kIndexCategoryComplex = 4,
    kIndexCategoryFont = 5,
};

// One row: ids first..last share the name (Shift_JIS), category and kind.
struct INDEX_NAME_ROW
{
    unsigned first;
    unsigned last;
    const char* szName;
    int nCategory;
    int nKind;        // index rows: 1-4; 0 otherwise
};

// The row naming id: for an EB-family book (bEB not 0) the EB-only rows are
// looked in first, then the rows of all books, single ids before ranges.
// nullptr when no row matches.
const INDEX_NAME_ROW* FindIndexName(unsigned id, int bEB);
// The name of id, or "" when no row matches.
const char* IndexName(unsigned id, int bEB);
// Category and index kind of id; 0 when no row matches.
int IndexCategory(unsigned id, int bEB);
int IndexKind(unsigned id, int bEB);
