// MakeMDictCorpus.cpp -- writes the fuzz corpus of the MDict reader
// (tests/data/mdict) with the test tree's builder. Each file is prefixed
// with the fuzz target's mode byte. Usage: mdict_corpus <folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "support/MDictBuilder.h"

using qxtest::MDictBuildEntry;
using qxtest::MDictBuildOptions;

namespace {

// Writes a small set of MDict files that differ in version, compression, encoding and kind, each
// behind one leading mode byte: 1 for the .mdx files and 3 for the .mdd file. Write builds a
// dictionary in memory, puts the mode byte in front and stores the result in the folder from the
// command line. The options in main are changed step by step between calls, so the order of the
// calls decides what each file contains.
void Write(const std::filesystem::path& folder, const char* szName, uint8_t nMode,
           const std::vector<MDictBuildEntry>& entries, const MDictBuildOptions& opt)
{
    std::vector<uint8_t> bytes = {nMode};
    const std::vector<uint8_t> file = qxtest::BuildMDict(entries, opt);
    bytes.insert(bytes.end(), file.begin(), file.end());
    qxtest::WriteFileBytes(folder / szName, bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mdict_corpus <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The entries bring in style marks, a link to another entry, an image and the phonetic font,
    // so that one word list reaches several paths of the formatter.
    const std::vector<MDictBuildEntry> words = {
        {"a", "<b>a</b> `1`letter`2`"}, {"a b", "x"}, {"ab-c", "@@@LINK=a"}, {"abc", "<img src=\"a.png\">"},
        {"Zebra", "<font face=\"Kingsoft Phonetic Plain\">5zi:brE</font>"}};
    MDictBuildOptions opt;
    opt.nKeysPerBlock = 2;
    opt.nRecordBlockBytes = 16;
    opt.nCompression = 0;
    opt.sExtraAttributes = "Format=\"Text\" StyleSheet=\"1&#10;&lt;i&gt;&#10;&lt;/i&gt;&#10;2&#10;[&#10;]\"";
    Write(folder, "v20-stored.mdx", 1, words, opt);
    opt.nCompression = 2;
    opt.bScramble = true;
    Write(folder, "v20-zlib-scrambled.mdx", 1, words, opt);
    // The same options object serves three files, so scrambling must be switched off again; the
    // block limits and the style sheet carry over on purpose or not at all.
    opt.bScramble = false;
    opt.nCompression = 1;
    opt.sEncoding = "UTF-16";
    Write(folder, "v20-lzo-utf16.mdx", 1, words, opt);
    // A fresh object, so the attributes and block limits set above do not reach this file.
    MDictBuildOptions v1;
    v1.dVersion = 1.2;
    v1.nCompression = 0;
    v1.nKeysPerBlock = 3;
    Write(folder, "v12-stored.mdx", 1, words, v1);
    MDictBuildOptions gbk;
    gbk.sEncoding = "GBK";
    gbk.nCompression = 0;
    // With sorting off, the entries are listed in byte order by hand: 0x61 comes before 0xD6.
    gbk.bSort = false;
    Write(folder, "v20-gbk.mdx", 1, {{"a", "1"}, {"\xD6\xD0\xCE\xC4", "\xD6\xD0 2"}}, gbk);
    MDictBuildOptions mdd;
    mdd.bMdd = true;
    mdd.nCompression = 0;
    // The explicit length of 6 keeps the two zero bytes, which a plain C string would lose.
    Write(folder, "v20-stored.mdd", 3, {{"\\a.png", std::string("\x89PNG\0\0", 6)}, {"\\b\\c.wav", "RIFF"}}, mdd);
    return 0;
}
