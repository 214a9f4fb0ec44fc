// fuzz_CEBGroup.cpp -- the group file parser over arbitrary bytes: every
// line it accepts is formatted again as a save would write it, and the
// written line must fit the line limit and parse again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "library/CGroupFile.h"
#include "text/JCode.h"

static std::string ToUtf8(const std::u16string& s)
{
    std::string out(s.size() * 3, '\0');
    int n = Utf16ToUtf8(s.data(), int(s.size()), out.data());
    out.resize(n < 0 ? 0 : size_t(n));
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGroupFile file;
    file.Parse(std::string_view(reinterpret_cast<const char*>(data), size), u"/opt/app/");
    for (const GROUP_LINE& line : file.Lines()) {
        std::string text = CGroupFile::DictionaryLine(line.szPath.native(), line.nDocId, false,
                                                      line.szPath.native(), "DIR     ", ToUtf8(line.szAbbr));
        if (text.size() > CGroupFile::kMaxLine)
            __builtin_trap();
        CGroupFile again;
        again.Parse(CGroupFile::HeaderLine() + text, u"/opt/app/");
    }
    return 0;
}
