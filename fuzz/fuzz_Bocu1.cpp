// fuzz_Bocu1.cpp -- arbitrary bytes as BOCU-1 text. The decoder with a
// capacity and the one without must agree on every prefix they both write,
// and neither may write past its capacity.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/Bocu1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t nConsumed = 0;
    const std::u16string all = Bocu1ToU16String(data, size, &nConsumed);
    if (nConsumed > size)
        std::abort();
    for (size_t nCap : {size_t(1), size_t(2), size_t(7), all.size() + 1}) {
        std::vector<char16_t> out(nCap + 1, 0xFFFF);
        const size_t n = Bocu1ToUtf16(out.data(), nCap, data, size);
        if (n >= nCap || out[n] != 0 || out[nCap] != 0xFFFF || all.compare(0, n, out.data(), n) != 0)
            std::abort();
        if (nCap == all.size() + 1 && n != all.size())
            std::abort();
    }
    return 0;
}
