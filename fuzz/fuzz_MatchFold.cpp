// fuzz_MatchFold.cpp -- folding of arbitrary text at every set of levels.
// The first byte picks the levels; the rest is read as UTF-8 and, pair by
// pair, as UTF-16 units. Traps when folding twice changes the result of
// case folding alone (it must be stable) or when the output is not bounded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match/MatchFold.h"

namespace {

void Check(bool b)
{
    if (!b)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 16)
        return 0;
    int nLevels = data[0] & kFoldAll;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string f = FoldUtf8(text, nLevels);
    Check(f.size() <= 4 * 3 * kMaxFoldInput * 3);
    std::u16string units;
    for (size_t i = 1; i + 1 < size; i += 2)
        units += char16_t(data[i] | data[i + 1] << 8);
    std::u16string u = FoldText(units, nLevels);
    Check(u.size() <= 18 * kMaxFoldInput);
    std::u16string c1 = FoldText(units, kFoldCase);
    if (c1.size() < kMaxFoldInput)
        Check(FoldText(c1, kFoldCase) == c1);
    return 0;
}
