// fuzz_Dictzip.cpp -- arbitrary bytes as a dictzip data file "data.dict.dz":
// the gzip header, the chunk table and the chunks, read through dzOpen and
// dzRead and through CDictzip accepting plain data, over ranges at the
// start, across the middle, at the end and just past it.
#include <algorithm>
#include <cstdint>

#include "FuzzTempFile.h"
#include "storage/CDictzip.h"
#include "storage/Dictzip.h"

namespace {

void ReadRanges(CDictzip& dz)
{
    const uint64_t n = std::min<uint64_t>(dz.Size(), uint64_t(1) << 24);
    uint8_t buf[70000];
    const uint64_t kRanges[][2] = {
        {0, 1}, {0, std::min<uint64_t>(n, sizeof buf)}, {n / 2, 100}, {n > 10 ? n - 10 : 0, 10}, {n, 1}, {n / 3, 65536},
    };
    for (const auto& r : kRanges)
        if (r[1] <= sizeof buf)
            dz.Read(r[0], size_t(r[1]), buf);
    dz.Read(0, sizeof buf, buf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto path = qxfuzz::TempFolder("fuzz_Dictzip") / "data.dict.dz";
    if (!qxfuzz::WriteFile(path, data, size))
        return 0;
    DICTZIP state;
    if (dzOpen(path, &state) == 0) {
        dzRead(&state, 0, 16);
        dzRead(&state, 60000, 10000);
        dzRead(&state, uint64_t(1) << 40, 1u << 30);
    }
    dzClose(&state);
    CDictzip dz;
    if (dz.Open(path, 1))
        ReadRanges(dz);
    return 0;
}
