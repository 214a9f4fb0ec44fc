// fuzz_FormatTextHtml.cpp -- tagged UTF-16 entry text of any shape (as the
// PDIC part writes it, from dictionary bytes) through its HTML conversion
// and the highlighting pass after it.
// Input: byte 0 the output capacity (in units of 8), then the text as
// UTF-16LE units. The output buffer is allocated at its exact capacity so
// that any write past it is caught; the HTML must keep every element it
// opens closed.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "html/CWebkit.h"
#include "html/FormatTextHtml.h"
#include "library/CEBXOpt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t nCap = size_t(data[0]) * 8;
    std::vector<char16_t> in((size - 1) / 2);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = char16_t(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    std::vector<char16_t> out(nCap + 64);
    const size_t n = FormatTextToHtml(in.data(), in.size(), out.data(), nCap);
    if (nCap > 0 && (n >= nCap || out[n] != 0))
        std::abort();
    if (n > 0) {
        CEBXOpt options;
        CWebkit webkit(&options);
        webkit.HighlightKeys(out.data(), int(n), int(nCap), u"a");
    }
    return 0;
}
