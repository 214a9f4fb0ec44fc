// ZioEbzip.h -- the EBZip form of the block reader: header at open, slices
// through the page cache at read time. Layout: storage/EbzipLayout.h.
#pragma once
#include <cstdint>

#include "storage/ZioInfo.h"

// Takes mode, level, sizes and checksum from the 22-byte header and
// allocates the slot buffers. 0 on success; -1 for a level above 5.
int ZioEbzipOpen(ZIO_Info& info, const uint8_t* pHeader);
// Page info.page into pOut: 2048, or 0 (no page).
int ZioEbzipRead(ZIO_Info& info, uint8_t* pOut);
