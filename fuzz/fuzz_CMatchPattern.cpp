// fuzz_CMatchPattern.cpp -- the glob and regular-expression parser over
// arbitrary patterns. The first byte picks the kind (0 glob, else regex),
// the rest is the pattern in UTF-8. A pattern that compiles is run on the
// pattern's own text and on a fixed headword; one that fails must say why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match/CMatchPattern.h"
#include "match/MatchFold.h"
#include "text/PathText.h"

namespace {

void Check(bool b)
{
    if (!b)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    int nKind = data[0] == 0 ? CMatchPattern::kGlob : CMatchPattern::kRegex;
    std::u16string pattern = Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    CMatchPattern p;
    if (p.Compile(nKind, pattern, data[0] & kFoldAll) == 0) {
        Check(!p.Error().empty());
        Check(p.Matches(u"apple") == 0);
        return 0;
    }
    p.Matches(pattern);
    p.Matches(u"Übung ｶﾞｯｺｳ apple");
    // Every match starts with the literal prefix.
    std::string folded = Utf16ToUtf8(FoldText(pattern, p.FoldLevels()));
    if (nKind == CMatchPattern::kGlob && p.MatchesUtf8(folded))
        Check(folded.compare(0, p.LiteralPrefix().size(), p.LiteralPrefix()) == 0);
    return 0;
}
