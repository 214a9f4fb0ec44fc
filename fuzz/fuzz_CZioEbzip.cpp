// fuzz_CZioEbzip.cpp -- arbitrary bytes as an EBZip book file "HONMON.ebz"
// (also reaching the plain, S-EBXA and version-6 EPWING forms by content).
#include "fuzz_CZioCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzzio::ReadAll(fuzzzio::Write("HONMON.ebz", data, size), 0);
    return 0;
}
