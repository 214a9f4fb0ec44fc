// MDictEncoding.h -- conversions between the encodings of MDict keys and
// records (UTF-8, UTF-16LE, GBK, BIG5; kMDictEnc* of CMDictHeader.h) and the
// UTF-8 that the reader hands out. Stateless; thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The nBytes at p, in the file's encoding, as UTF-8 in *pOut (replaced).
// UTF-16 pairs become one character; a lone surrogate is encoded alone;
// GBK and BIG5 pairs without a character are dropped.
void MDictTextToUtf8(int nEncoding, const uint8_t* p, size_t nBytes, std::string* pOut);

// A UTF-8 query in the file's encoding, for ordering against its keys
// (UTF-16 files: at most the first 255 bytes of the query). Characters the
// encoding lacks are dropped.
std::string MDictQueryToFile(int nEncoding, const std::string& query);
