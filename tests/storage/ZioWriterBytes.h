// ZioWriterBytes.h -- byte helpers shared by the test-side writers of the
// compressed book forms (ZioWriters.cpp, ZioWritersEpwing.cpp): big-endian
// fields put at a position the caller has already sized, and appending.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qxtest::ziowriter {

constexpr size_t kPage = 2048;

inline void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    v[at] = uint8_t(x >> 8);
    v[at + 1] = uint8_t(x);
}

inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (24 - 8 * i));
}

inline void Append(std::vector<uint8_t>& v, const std::vector<uint8_t>& more)
{
    v.insert(v.end(), more.begin(), more.end());
}

}  // namespace qxtest::ziowriter
