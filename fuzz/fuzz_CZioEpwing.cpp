// fuzz_CZioEpwing.cpp -- arbitrary bytes as an EPWING compressed text file
// "HONMON", opened as version 4/5 and as version 6.
#include "fuzz_CZioCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::path path = fuzzzio::Write("HONMON", data, size);
    fuzzzio::ReadAll(path, 4);
    fuzzzio::ReadAll(path, 6);
    return 0;
}
