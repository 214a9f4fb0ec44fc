// fuzz_HeadwordIndexFile.cpp -- the folded headword index file over
// arbitrary bytes. The stamp is fixed; a file that loads is searched, so a
// record that points outside its pools would be read past.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match/CHeadwordIndex.h"
#include "match/CMatchPattern.h"
#include "match/MatchFold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CHeadwordIndex index(kFoldDefault);
    if (!index.LoadBytes(bytes, "1:2", 1))
        return 0;
    index.Find(u"a", 1, 0);
    CMatchPattern p;
    if (p.Compile(CMatchPattern::kGlob, u"*", kFoldDefault))
        index.Match(p, 0, nullptr);
    index.FindStem("a", 0);
    PLACED_HEADWORDS placed;
    index.FindPlaced(u"ab", 64, placed);
    index.MayHaveOtherTextFor(u"strasse");
    index.Find(u"zzz", 0, 0);
    if (index.Suggestions())
        index.Suggestions()->Suggest(u"abc");
    return 0;
}
