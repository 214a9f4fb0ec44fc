// fuzz_SuggestIndexFile.cpp -- the "did you mean" index file over arbitrary
// bytes. The stamp is fixed; a file that loads is asked for suggestions of
// short and long queries, so a record, bucket start or id that points
// outside the file would be read past.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match/CSuggestIndex.h"
#include "match/MatchFold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CSuggestIndex index(kFoldDefault);
    if (!index.LoadBytes(bytes, "1:2"))
        return 0;
    for (const char16_t* q : {u"abc", u"receive", u"a", u"internationalization"})
        index.Suggest(q, 100);
    return 0;
}
