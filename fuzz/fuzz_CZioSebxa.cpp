// fuzz_CZioSebxa.cpp -- arbitrary bytes as the two files of an S-EBXA book:
// once as the data file "DATA.DAT" behind a fixed index file listing it,
// once as the index file "BOOK.IDX" itself.
#include <cstring>
#include <vector>

#include "fuzz_CZioCommon.h"

namespace {

// Index file with one component "DATA.DAT", id 0x00, pages 2 to 129.
std::vector<uint8_t> FixedIndex()
{
    std::vector<uint8_t> v(128 + 48, 0);
    std::memcpy(v.data(), "SSEDINFO", 8);
    v[77] = 1;
    uint8_t* rec = v.data() + 128;
    rec[7] = 2;
    rec[11] = 129;
    std::memcpy(rec + 17, "DATA.DAT", 8);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> index = FixedIndex();
    fuzzzio::Write("DATA.DAT", data, size);
    fuzzzio::ReadAll(fuzzzio::Write("FIXED.IDX", index.data(), index.size()), 0);
    fuzzzio::ReadAll(fuzzzio::Write("BOOK.IDX", data, size), 0);
    return 0;
}
