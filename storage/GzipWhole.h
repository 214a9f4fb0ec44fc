// GzipWhole.h -- inflating a whole gzip file into memory, for files that
// offer no random access (a .dict.dz without a chunk table, an .idx.gz).
// Owns nothing beyond the call. Concatenated gzip members are joined, as
// gzip -d does. The output is bounded by the caller's limit, so a forged or
// damaged file can never make us allocate more than that.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// Largest output a caller should allow when nothing better is known.
inline constexpr size_t kGzipWholeLimit = size_t(256) << 20;

// 1 and out = the uncompressed bytes when the file is gzip data whose
// uncompressed size is at most nLimit and whose every member is complete;
// otherwise 0 and out empty.
int InflateGzipFile(const std::filesystem::path& path, size_t nLimit, std::vector<uint8_t>& out);

// The same over bytes already in memory.
int InflateGzipBytes(const uint8_t* p, size_t n, size_t nLimit, std::vector<uint8_t>& out);
