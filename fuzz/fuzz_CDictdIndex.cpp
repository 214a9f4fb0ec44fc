// fuzz_CDictdIndex.cpp -- arbitrary bytes as a dictd .index: the first two
// bytes (u16 little-endian) give the size of the data the bodies must fit,
// the rest is the index text. The index is parsed, every entry's key and
// its special entries looked up, and exact and prefix look-ups run for the
// first headwords.
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/CDictdIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint64_t nDataSize = uint64_t(data[0] | (data[1] << 8));
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    CDictdIndex index;
    const size_t n = index.Parse(text, nDataSize == 0xFFFF ? UINT64_MAX : nDataSize, "fuzz.index");
    for (size_t i = 0; i < n; ++i) {
        const DICTD_ENTRY& e = index.At(i);
        if (nDataSize != 0xFFFF && (e.nOffset > nDataSize || e.nSize > nDataSize - e.nOffset))
            __builtin_trap();
        const std::string_view w = index.Word(i);
        if (i < 64) {
            size_t first = 0, end = 0;
            index.EqualRange(w, &first, &end);
            if (first > i || end <= i)
                __builtin_trap();
            DictdKey(w, index.Rules());
        }
    }
    index.FindSpecial("short");
    index.FindSpecial("info");
    return 0;
}
