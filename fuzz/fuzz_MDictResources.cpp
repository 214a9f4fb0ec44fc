// fuzz_MDictResources.cpp -- resource references of MDict entry texts from
// arbitrary bytes: the text is searched for references and rewritten, by
// file name alone and with a URL prefix, and every name found must be a
// single safe file name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/MDictResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const char* szPrefix : {"", "file:///data/files/001/"}) {
        std::string text = input;
        for (const MDictResourceRef& ref : MDictFindResources(&text, szPrefix)) {
            if (ref.sFile.empty() || ref.sFile.find('/') != std::string::npos ||
                ref.sFile.find('\\') != std::string::npos || ref.sFile == "..")
                std::abort();
            (void)MDictUrlName(ref.sFile);
        }
    }
    return 0;
}
