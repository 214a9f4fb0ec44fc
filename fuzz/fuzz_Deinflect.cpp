// fuzz_Deinflect.cpp -- Japanese and English deinflection of arbitrary
// words (UTF-8). Traps when a candidate is empty, is the word itself, or
// when the candidates are not bounded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match/Deinflect.h"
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
    if (size > 4096)
        return 0;
    std::u16string word = Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
    auto all = Deinflect(word);
    Check(all.size() <= 2 * kMaxDeinflections);
    for (const DEINFLECTION& d : all) {
        Check(!d.word.empty());
        Check(d.word != word || d.bStem);
        Check(!d.rule.empty());
    }
    return 0;
}
