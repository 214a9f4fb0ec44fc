// ZioEbxac.h -- the compressed START file of EBXA-C books in the block
// reader: text-area pages come from 4096-byte LZSS units, every other page
// is read plainly.
#pragma once
#include <cstdint>

#include "storage/ZioInfo.h"

// Tests page 1 for a compressed-data area and a location table; when both
// are there, makes the reader kind 5, loads the location table and returns
// 1. Otherwise 0 and the reader is left as it was.
int ZioEbxacOpen(ZIO_Info& info);
// Page info.page into pOut: 2048, or 0 (no page).
int ZioEbxacRead(ZIO_Info& info, uint8_t* pOut);
