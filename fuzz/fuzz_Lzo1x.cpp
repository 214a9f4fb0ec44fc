// fuzz_Lzo1x.cpp -- arbitrary bytes as an LZO1X stream. The first byte picks
// the room given for the output; the decoder must stay inside it, return a
// size no larger than it, and decode the same way into more room.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/Lzo1x.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t nCap = size_t(data[0]) * 64;
    std::vector<uint8_t> out(nCap + 8, 0xA5);
    const long n = Lzo1xDecompress(data + 1, size - 1, out.data(), nCap);
    if (n > long(nCap))
        std::abort();
    for (size_t i = nCap; i < out.size(); ++i)
        if (out[i] != 0xA5)
            std::abort();
    if (n >= 0) {
        std::vector<uint8_t> big(nCap + 4096);
        if (Lzo1xDecompress(data + 1, size - 1, big.data(), big.size()) != n ||
            std::memcmp(big.data(), out.data(), size_t(n)) != 0)
            std::abort();
    }
    return 0;
}
