// fuzz_CWebkit.cpp -- tagged entry text of any shape through the page
// builder and the highlighting pass.
// Input: byte 0 chooses the modes (area kind, continuous, WIKIP, EB book,
// single-byte book, link address), byte 1 the output capacity, byte 2 the
// query; the rest is the tagged text. Output buffers are allocated at their
// exact capacity so that any write past them is caught.
#include <cstdint>
#include <cstring>
#include <vector>

#include "html/CWebkit.h"
#include "library/CEBXOpt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int kAreaKinds[] = {0, 0, 5, 14, 16, 17, 0x91, 238};
    static const char16_t* const kQueries[] = {u"a", u"ab*cd", u"\"x & y\"", u"caf\u00E9", u"&", u"*", u"'",
                                               u"\u3042-"};
    if (size < 3)
        return 0;
    const uint8_t modes = data[0];
    const size_t nCap = data[1] == 0xFF ? 65536 : size_t(data[1]) * 8;
    const char16_t* szQuery = kQueries[data[2] % (sizeof kQueries / sizeof kQueries[0])];
    const char* pText = reinterpret_cast<const char*>(data + 3);
    const int nText = int(size - 3);

    CEBXOpt options;
    options.bContinuous = (modes >> 3) & 1;
    options.bWikipedia = (modes >> 4) & 1;
    CWebkit webkit(&options);
    WEBKIT_BOOK book;
    book.nDictNo = 1;
    book.nType = (modes >> 5) & 1 ? kDictTypeEB : kDictTypeEPWING;
    book.bSingleByte = (modes >> 6) & 1;
    book.szDir = options.bWikipedia ? "WIKIP" : "FUZZ";

    std::vector<char16_t> out(nCap);
    ADDRPTR link;
    int n = webkit.ConvertBook(book, kAreaKinds[modes & 7], pText, nText, out.data(), int(nCap),
                               (modes >> 7) ? &link : nullptr, nullptr, nullptr);
    if (n > 0)
        webkit.HighlightKeys(out.data(), n, int(nCap), szQuery);
    return 0;
}
