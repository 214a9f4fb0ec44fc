// StarDictBuilder.cpp -- .idx entries: the word, a NUL, the record's 32-bit
// big-endian offset and size in the .dict; the .ifo names the counts.
#include "support/StarDictBuilder.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace qxtest {

namespace {

// Builds a dictionary in memory, then writes it out. The entries are sorted first, then one pass
// appends each text to the .dict bytes and notes its place in the .idx bytes; the .ifo comes last
// because it needs the final count and index size. Comparison folds A-Z only and treats bytes as
// unsigned, so UTF-8 sorts after ASCII.
int AsciiCaseCompare(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void PutBe32(std::string& out, uint32_t n)
{
    out += char(n >> 24);
    out += char(n >> 16);
    out += char(n >> 8);
    out += char(n);
}

}  // namespace

std::filesystem::path WriteStarDict(const std::filesystem::path& folder, const std::string& name,
                                    std::vector<STARDICT_BUILD_ENTRY> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        int c = AsciiCaseCompare(a.sWord, b.sWord);
        // Words equal but for case, such as "Cat" and "cat", fall back to raw bytes, so "Cat"
        // comes first.
        return c != 0 ? c < 0 : a.sWord < b.sWord;
    });
    std::string idx, dict;
    for (const auto& e : entries) {
        idx += e.sWord;
        idx += '\0';
        // The offset is taken before the text is appended: texts of 2 and 3 bytes start at 0 and
        // 2.
        PutBe32(idx, uint32_t(dict.size()));
        PutBe32(idx, uint32_t(e.sText.size()));
        dict += e.sText;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path ifo = folder / (name + ".ifo");
    std::ofstream(folder / (name + ".idx"), std::ios::binary) << idx;
    std::ofstream(folder / (name + ".dict"), std::ios::binary) << dict;
    std::ofstream f(ifo, std::ios::binary);
    // idxfilesize counts bytes: "cat" adds 3 + 1 + 8 = 12.
    f << "StarDict's dict ifo file\nversion=2.4.2\nbookname=" << name << "\nwordcount=" << entries.size()
      << "\nidxfilesize=" << idx.size() << "\nsametypesequence=m\n";
    return f ? ifo : std::filesystem::path();
}

}  // namespace qxtest
