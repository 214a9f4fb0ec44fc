// ZioIo.h -- file access and cache-slot helpers shared by the block reader
// and its compressed forms. Offsets are 64-bit; a read reports how many bytes
// it delivered, so callers check lengths instead of trusting the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "storage/ZioInfo.h"

// Bytes read at nOffset into p (at most n); 0 when the seek fails.
size_t ZioReadAt(std::FILE* pFile, int64_t nOffset, void* p, size_t n);
// Bytes read at the current position (at most n).
size_t ZioReadOn(std::FILE* pFile, void* p, size_t n);

uint16_t ZioBE16(const uint8_t* p);
uint32_t ZioBE32(const uint8_t* p);

// Allocates the 16 slot buffers of nSize bytes each (sliceSize = nSize).
void ZioAllocSlots(ZIO_Info& info, int32_t nSize);
// Takes the slot after the current one (wrapping 15 -> 0) for a cache miss,
// makes it current and empties it. Returns its number.
int ZioTakeSlot(ZIO_Info& info);
// Marks slot nSlot as holding nPage (and nBase) and copies the 2048 bytes at
// nInSlot out of it. Returns 2048.
int ZioDeliver(ZIO_Info& info, int nSlot, size_t nInSlot, uint8_t* pOut, uint32_t nBase = 0);
// The no-page result: zero-filled page, 0.
int ZioNoPage(uint8_t* pOut);
