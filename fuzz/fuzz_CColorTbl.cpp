// fuzz_CColorTbl.cpp -- the color.dat parser over arbitrary bytes, then a
// look-up of a name taken from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include "library/CColorTbl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CColorTbl tbl;
    tbl.ParseText(reinterpret_cast<const char*>(data), size);
    if (tbl.GetCount() > int(CColorTbl::kMaxColors))
        __builtin_trap();
    std::string name(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
    int r, g, b;
    tbl.LookupColor(name.c_str(), r, g, b);
    return 0;
}
