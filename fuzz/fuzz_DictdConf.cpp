// fuzz_DictdConf.cpp -- arbitrary bytes as a dictd.conf: parsed (every file
// it includes reads as the input itself), and every access rule it gives
// checked against an IPv4 and an IPv6 address.
#include <cstdint>
#include <string>

#include "cli/DictdConf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DICTD_CONF conf = ParseDictdConf(text, "fuzz.conf", [&](const std::string&, std::string* pText) {
        *pText = text;
        return true;
    });
    DictdAccessAllows(conf.access, "127.0.0.1");
    DictdAccessAllows(conf.access, "::1");
    return 0;
}
