// fuzz_CZioEbxac.cpp -- arbitrary bytes as an EBXA-C "START" file.
#include "fuzz_CZioCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzzio::ReadAll(fuzzzio::Write("START", data, size), 0);
    return 0;
}
