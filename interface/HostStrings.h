// HostStrings.h -- helpers of the public class's implementation files:
// engine results to host strings, and zero-filled output buffers with a
// capacity in characters and room for one more NUL.
#pragma once
#include <string>
#include <vector>

namespace Quillex {

// A null engine result becomes the empty string.
inline std::u16string FromEngine(const char16_t* p)
{
    return p ? std::u16string(p) : std::u16string();
}

struct OutBuf
{
    explicit OutBuf(int cap) : v(size_t(cap) + 1, 0), nCap(cap) {}
    char16_t* data() { return v.data(); }
    std::u16string str() const { return std::u16string(v.data()); }
    std::vector<char16_t> v;
    int nCap;
};

}  // namespace Quillex
