// fuzz_CParseTag.cpp -- the markup tokenizer over arbitrary bytes (the first
// byte chooses whether blanks are skipped). Traps when an element lies
// outside the text, takes no bytes, or the elements do not tile the text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/CParseTag.h"

namespace {

void Check(bool b)
{
    if (!b)
        __builtin_trap();
}

bool Inside(int32_t nPos, int32_t nLen, int32_t nSize)
{
    return nPos >= 0 && nLen >= 0 && nPos <= nSize && nLen <= nSize - nPos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    int bSkip = data[0] & 1;
    std::vector<char> text(data + 1, data + size);
    int32_t nSize = int32_t(text.size());
    CParseTag parser;
    parser.SetSkipSpace(bSkip);
    parser.SetText(text.data(), nSize);
    TAG_INFO info;
    int32_t nConsumed = 0;
    for (int n; (n = parser.Next(&info)) != -1; ) {
        Check(n > 0 && n <= nSize);
        Check(info.nKind >= kTagStart && info.nKind <= kTagText);
        Check(Inside(info.nStart, info.nLength, nSize));
        for (const TAG_ATTR& a : info.attr) {
            Check(Inside(a.nName, a.nNameLen, nSize));
            Check(Inside(a.nValue, a.nValueLen, nSize));
        }
        nConsumed += n;
        Check(nConsumed <= nSize);
        if (!bSkip)
            Check(info.nKind == kTagText ? info.nStart == nConsumed - n : info.nStart > nConsumed - n);
    }
    if (!bSkip)
        Check(nConsumed == nSize);
    return 0;
}
