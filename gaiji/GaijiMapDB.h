// GaijiMapDB.h -- the gaiji map cache file "GaijiMap.db": the parsed maps
// in a binary form of the engine's own, so that map files are parsed only
// when they are new or changed. Pure: bytes in, records out, and back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gaiji/GaijiRecords.h"

// Results of ReadGaijiDB.
constexpr int kGaijiDBLoaded = 1;
constexpr int kGaijiDBDamaged = 0;   // not a cache file, or its counts overrun it

// Reads a whole cache file into records (valid, lists sorted by code),
// appended to out only when the whole file checks out; a damaged file adds
// nothing. Third-kind entries of code 0xA1A1 and above of the loaded maps
// go to the GB 2312 sink.
int ReadGaijiDB(const uint8_t* pData, size_t nSize, std::vector<std::unique_ptr<GAIJI_MAP>>& out,
                const GB2312_SINK& sink);
// The cache file image of the valid records, in their order.
std::vector<uint8_t> WriteGaijiDB(const std::vector<std::unique_ptr<GAIJI_MAP>>& maps);
