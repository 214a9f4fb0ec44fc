// fuzz_HttpHead.cpp -- the web viewer's request head check over arbitrary
// bytes, with small and default limits: a head said whole lies within the
// bytes and the limits and ends with a blank line, and the check of a
// longer input never takes back a refusal of its beginning.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "cli/viewer/HttpHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* p = reinterpret_cast<const char*>(data);
    HTTP_HEAD_LIMITS small;
    small.nMaxRequestLine = 64;
    small.nMaxHeaders = 4;
    small.nMaxHeadBytes = 256;
    for (const HTTP_HEAD_LIMITS& limits : {HTTP_HEAD_LIMITS(), small}) {
        const HTTP_HEAD_CHECK whole = CheckHttpHead(p, size, limits);
        if (whole.state == HttpHeadState::Complete &&
            (whole.nHeadBytes > size || whole.nHeadBytes > limits.nMaxHeadBytes || whole.nHeadBytes < 4 ||
             std::memcmp(p + whole.nHeadBytes - 4, "\r\n\r\n", 4) != 0))
            std::abort();
        if (whole.state != HttpHeadState::Complete && whole.state != HttpHeadState::Incomplete &&
            !HttpHeadRefusal(whole.state))
            std::abort();
        const HTTP_HEAD_CHECK part = CheckHttpHead(p, size / 2, limits);
        if (part.state != HttpHeadState::Incomplete && part.state != whole.state)
            std::abort();
    }
    return 0;
}
