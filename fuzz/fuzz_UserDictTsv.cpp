// fuzz_UserDictTsv.cpp -- TSV lines of the quillex tool's userdict import
// from arbitrary bytes: every line is parsed, and a line that parses must
// be written back as the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/UserDictTsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t nPos = 0; nPos <= text.size();) {
        size_t nEnd = text.find('\n', nPos);
        if (nEnd == std::string_view::npos)
            nEnd = text.size();
        const std::string_view line = text.substr(nPos, nEnd - nPos);
        TSV_ENTRY e;
        if (ParseTsvLine(line, e).empty()) {
            std::string back = FormatTsvLine(e);
            back.pop_back();
            // The keyword of the headword is written empty: the only change.
            TSV_ENTRY again;
            if (!ParseTsvLine(back, again).empty() || FormatTsvLine(again) != back + "\n")
                std::abort();
            if (e.keyword != e.headword && back != line)
                std::abort();
        }
        nPos = nEnd + 1;
    }
    return 0;
}
