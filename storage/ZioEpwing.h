// ZioEpwing.h -- EPWING Huffman-compressed text files (versions 4/5 and 6)
// in the block reader. The decoding tree is built at the first read.
#pragma once
#include <cstdint>

#include "storage/ZioInfo.h"

// 1 when the first 32 bytes hold a consistent header for a file of
// nFileSize bytes (index and frequency table back to back, ending inside
// the file, neither of length 0).
int ZioEpwingTest(const uint8_t* pHeader, int64_t nFileSize);
// Keeps the header words, sets the kind from ver (4 or 5: versions 4/5;
// anything else: version 6) and computes the content size.
void ZioEpwingOpen(ZIO_Info& info, const uint8_t* pHeader, int ver);
// Page info.page into pOut: 2048, or 0 (no page).
int ZioEpwingRead(ZIO_Info& info, uint8_t* pOut);
