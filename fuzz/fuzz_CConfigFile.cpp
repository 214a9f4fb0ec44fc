// fuzz_CConfigFile.cpp -- arbitrary bytes as the tool's configuration file.
// Every problem names a line of the input, and each value kept is one the
// parser accepts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/CConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CConfigFile config;
    config.Parse(text, "/home/u");
    size_t nLines = 1;
    for (char c : text)
        nLines += c == '\n';
    for (const CONFIG_PROBLEM& p : config.Problems())
        if (p.nLine < 1 || size_t(p.nLine) > nLines)
            std::abort();
    for (const std::string& f : config.Folders())
        if (f.empty() || f[0] != '/')
            std::abort();
    if (config.Fold() < -1 || config.Fold() > 1)
        std::abort();
    return 0;
}
