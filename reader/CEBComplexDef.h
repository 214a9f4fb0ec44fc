// CEBComplexDef.h -- the two definitions a book keeps about its searches:
// the complex-search groups (areas of id 0xFF), turned into the reader's
// complex areas when a group is selected, and the ten search names of the
// area 0x16.
// Borrows a view of the open book, which outlives it. One thread at a time.
#pragma once
#include <cstdint>

class CBookView;

class CEBComplexDef
{
public:
    static constexpr int kSearchNames = 10;
    static constexpr int kNameSize = 33;

    explicit CEBComplexDef(CBookView* pBook);
    virtual ~CEBComplexDef();

    // Rebuilds the reader's complex areas from complex group nGroup: per
    // group of its definition a title record (id 0, label "--" and the
    // title) and one record per condition. Returns the number of records,
    // 0 when nGroup is out of range.
    int SelectComplexGroup(int nGroup);
    // Reads the search names of the area 0x16 (all empty without it).
    void ReadSearchNames();
    // Search name n (0-9), Shift_JIS, NUL-terminated; "" outside the range.
    const char* GetSearchName(int n) const;

private:
    CBookView* m_pBook;      // borrowed: the open book
    char m_names[kSearchNames][kNameSize] = {};
};
