// fuzz_DslToTaggedText.cpp -- arbitrary bytes as a DSL card body (UTF-16
// units, little-endian) converted to tagged text without a capacity and
// into buffers of a few capacities; the bounded text must be a prefix of
// the whole one, within its capacity and terminated.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/DslText.h"
#include "html/DslCardHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string card(size / 2, u'\0');
    for (size_t i = 0; i < card.size(); ++i)
        card[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    const std::u16string full = DslToTaggedText(card);
    for (size_t nCap : {size_t(1), size_t(17), size_t(64), size_t(1000)}) {
        std::vector<char16_t> out(nCap + 1, u'#');
        const size_t n = DslToTaggedText(card, out.data(), nCap);
        if (out[nCap] != u'#' || n >= nCap || out[n] != 0 || full.compare(0, n, out.data(), n) != 0)
            std::abort();
    }
    return 0;
}
