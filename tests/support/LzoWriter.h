// LzoWriter.h -- a small LZO1X compressor for the test tree: the LZO blocks
// of the MDict files it writes and the round trips of the decoder's tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qxtest {

// Compresses data into an LZO1X stream that ends with the end marker.
// Greedy matching over a hash of 4 bytes; matches use the 3-byte-or-longer
// forms at any distance up to 49151 bytes, so the stream holds literal runs
// of every length, short runs carried in match bits, long length extensions
// and near and far matches.
std::vector<uint8_t> LzoCompress(const std::vector<uint8_t>& data);

}  // namespace qxtest
