// fuzz_HunspellAffix.cpp -- a Hunspell affix file of arbitrary bytes, then
// the stem forms of a few words by its rules. The first line of the input
// is the word (UTF-8), the rest the file. Traps when the forms pass their
// bound or hold an empty one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/CHunspellAffix.h"
#include "text/PathText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t nl = all.find('\n');
    const std::string_view word = nl == std::string_view::npos ? all : all.substr(0, nl);
    CHunspellAffix affix;
    if (!affix.Parse(nl == std::string_view::npos ? std::string_view() : all.substr(nl + 1)))
        return 0;
    for (const std::u16string& w : {Utf8ToUtf16(word.substr(0, 64)), std::u16string(u"HÄUSER"), std::u16string(u"cats")}) {
        for (int bCase : {0, 1}) {
            std::vector<std::u16string> forms;
            if (!affix.Candidates(w, bCase, forms))
                continue;
            if (forms.size() > CHunspellAffix::kMaxCandidates)
                __builtin_trap();
            for (const std::u16string& f : forms)
                if (f.empty())
                    __builtin_trap();
        }
    }
    return 0;
}
