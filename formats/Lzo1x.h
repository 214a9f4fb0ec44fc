// Lzo1x.h -- decompression of LZO1X streams (the LZO blocks of MDict files).
// Stateless; thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>

// Decompresses the LZO1X stream of nIn bytes at pIn into pOut, which holds
// room for nOut bytes. Every read and write is checked against its buffer
// and every match against the bytes already written, so damaged input fails
// and never reads or writes outside them. Returns the number of bytes
// written when the stream ends with its end marker exactly at the end of
// the input; -1 otherwise (damaged or truncated stream, output larger than
// nOut, bytes after the end marker).
long Lzo1xDecompress(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nOut);
