// Ripemd128.h -- the RIPEMD-128 message digest (Dobbertin, Bosselaers and
// Preneel, 1996). MDict files key the scrambling of their key block
// information with it; no library the project uses carries this digest.
// Stateless and thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kRipemd128Size = 16;

// Writes the 16-byte digest of the nSize bytes at p to pOut.
void Ripemd128(const uint8_t* p, size_t nSize, uint8_t pOut[kRipemd128Size]);
