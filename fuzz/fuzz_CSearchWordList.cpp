// fuzz_CSearchWordList.cpp -- query parsing over arbitrary queries. Byte 0
// chooses the mode (bit 0 single word, bit 1 unaccented) and the default
// method (bits 2-4); the rest is the query as UTF-16LE units, then the same
// bytes as romaji. Traps when a word list breaks its limits or the romaji
// output overruns its capacity.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "search/CSearchWordList.h"
#include "search/RomajiToKana.h"

namespace {

void Check(bool b)
{
    if (!b)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int bSingle = data[0] & 1;
    int bUnaccented = (data[0] >> 1) & 1;
    int nMethod = (data[0] >> 2) & 7;
    std::u16string q;
    for (size_t i = 1; i + 1 < size; i += 2)
        q += char16_t(data[i] | (data[i + 1] << 8));
    CSearchWordList list(q.c_str(), 1, bUnaccented, bSingle, nMethod);
    Check(list.GetCount() >= 0 && list.GetCount() <= CSearchWordList::kMaxWords);
    Check(list.GetQuery().size() <= size_t(CSearchWordList::kMaxQuery));
    for (int n = 0; n < list.GetCount(); ++n) {
        const QUERY_WORD* w = list.GetWord(n);
        Check(w != nullptr);
        Check(w->op == '|' || w->op == '&' || w->op == '^');
        Check(n > 0 || w->op == '|');
        Check(w->method >= 0 && w->method <= 7);
        Check(w->text.size() <= 2 * size_t(CSearchWordList::kMaxQuery));
        Check(w->text8.size() <= 2 * w->text.size());
        Check(w->text.find(char16_t(0)) == std::u16string::npos);
    }

    std::string romaji(reinterpret_cast<const char*>(data + 1), size - 1);
    int nCap = 1 + data[0] % 80;
    std::vector<char> out(size_t(nCap) + 8, '\x55');
    int r = RomajiToKana(romaji.c_str(), out.data(), nCap);
    Check(r == 0 || r == 1);
    Check(std::memchr(out.data(), 0, size_t(nCap)) != nullptr);
    for (size_t i = size_t(nCap); i < out.size(); ++i)
        Check(out[i] == '\x55');
    return 0;
}
