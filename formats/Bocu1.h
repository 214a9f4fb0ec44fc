// Bocu1.h -- decoding of BOCU-1 text (Binary Ordered Compression for
// Unicode, Unicode Technical Note 6) into UTF-16, as PDIC dictionaries of
// the Unicode generation store their headwords and texts.
//
// The decoder keeps its state (the previous code point) per call: it starts
// at the ASCII state and is reset where the encoding says so (after a C0
// control other than space, and at the reset byte 0xFF). It never reads
// past nIn bytes and stops early at a 0 byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Decodes at most nIn bytes of pIn into pOut. Stops at a 0 byte, at a
// malformed or truncated sequence, or when a character would not fit in
// nCap - 1 units (a character above U+FFFF takes two units and is written
// whole or not at all). The output is terminated when nCap > 0. Returns the
// number of units written, terminator excluded.
size_t Bocu1ToUtf16(char16_t* pOut, size_t nCap, const uint8_t* pIn, size_t nIn);

// The same into a string, without a capacity limit; nConsumed, when given,
// receives the number of input bytes decoded (a stop at a malformed sequence
// leaves it short of nIn).
std::u16string Bocu1ToU16String(const uint8_t* pIn, size_t nIn, size_t* pnConsumed = nullptr);
