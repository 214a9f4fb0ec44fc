// fuzz_TagLexer.cpp -- any bytes as one tag of tagged entry text, read by the
// tag lexer both as book text (bytes) and as UTF-16 text (byte pairs). A
// name the lexer finds must lie inside the tag, and every field must be
// read without touching a unit past it (the input is copied to buffers of
// its exact size so that the sanitizer sees any read beyond).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "html/TagLexer.h"

namespace {

void Check(const TAG_TOKEN& t, size_t n)
{
    if (t.nName > n || t.nNameLen > n - t.nName)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    Check(LexTag(bytes.data(), bytes.size()), bytes.size());
    std::vector<char16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    Check(LexTag(units.data(), units.size()), units.size());
    return 0;
}
