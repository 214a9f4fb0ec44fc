// CGb2312Table.h -- GB 2312 characters of EB-family books to Unicode: 94 x 94
// cells of 32 bits (the Unicode value in the low 16 bits, 0 = empty) indexed
// by row and cell, both counted from 0xA1. Starts filled for rows A1-A3
// (symbols) and B0-F7 (hanzi); the gaiji map loader may overwrite cells.
#pragma once
#include <cstdint>

class CGb2312Table
{
public:
    static constexpr int kSize = 94;

    CGb2312Table();
    virtual ~CGb2312Table() = default;

    // The value of the EUC-CN code (both bytes with bit 7 set); 0 when the
    // row or cell lies outside 0xA1-0xFE or the cell is empty.
    uint32_t Lookup(uint16_t code) const;
    // Cell by 0-based row and cell: its value, 0 when out of range.
    uint32_t Get(int row, int cell) const;
    // Replaces a cell; 1, or 0 when out of range.
    int Set(int row, int cell, uint32_t value);
    // Restores the generated contents.
    void Reset();

private:
    uint32_t m_cells[kSize * kSize];
};
