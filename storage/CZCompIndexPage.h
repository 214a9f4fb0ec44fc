// CZCompIndexPage.h -- what the EBZip compressor reads from a book's index
// page (page 1 of its text file): the page ranges of index areas to leave
// uncompressed, and the removal of the compressed-text entries of an EBXA-C
// START file whose content is written out uncompressed.
// Free functions; they read pages through the caller's open block reader
// and move its page position.
#pragma once
#include <cstdint>

#include "storage/CZComp.h"

class CZio;

namespace zcompindex {

// Collects into pRanges (room for kZCompMaxRanges) the ranges that the optimize
// flags (kZCompKeep*) select from page 1 of pReader; returns their count.
// A page that cannot be read adds nothing.
int CollectKeepRanges(CZio* pReader, int nOptimize, ZCOMP_Range* pRanges);

// true when pages first .. first + nPages - 1 meet one of the ranges.
bool OverlapsRange(const ZCOMP_Range* pRanges, int nRanges, uint32_t nFirst, uint32_t nPages);

// Removes from an index page (2048 bytes) every entry whose id is 0x21
// (compressed text) or 0x22 (its location table): the entries after each
// removed one, and the display record after the last, move up by 16 bytes
// and the count drops by one. An implausible count leaves the page alone.
void RemoveCompressedAreas(uint8_t* pPage);

}  // namespace zcompindex
