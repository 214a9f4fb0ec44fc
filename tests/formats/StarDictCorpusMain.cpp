// StarDictCorpusMain.cpp -- writes the fuzz seeds of fuzz_CStarDict and
// fuzz_Dictzip: small dictionaries packed as the StarDict target reads its
// input (each file preceded by its u16 little-endian length: .ifo, .idx,
// .dict, .syn) and dictzip, gzip and plain data files.
// Usage: stardict_make_corpus <tests/data folder>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/StarDictBuilder.h"
#include "storage/DictzipWriter.h"
#include "support/Fixtures.h"

namespace {

using namespace std::string_literals;

// Makes seed files by writing small dictionaries to a temporary folder, reading their four files
// back and joining them, and by packing one generated text in several ways. The parts carry no
// names, so their fixed order tells them apart. A part's length is stored in 16 bits, so parts
// must stay below 65536 bytes. Pack reads the plain .idx and .dict names, so its options must
// leave bIdxGz and bDictzip off.
void PutPart(std::vector<uint8_t>& out, const std::vector<uint8_t>& part)
{
    out.push_back(uint8_t(part.size()));
    out.push_back(uint8_t(part.size() >> 8));
    out.insert(out.end(), part.begin(), part.end());
}

std::vector<uint8_t> Pack(const std::vector<qxtest::StarDictEntry>& entries, const qxtest::StarDictOptions& opt)
{
    // Each call has its own folder, so the base name d can be used again and no .syn file is left
    // over from another dictionary.
    qxtest::CTempDir dir;
    qxtest::WriteStarDict(dir.Path(), "d", entries, opt);
    std::vector<uint8_t> out;
    for (const char* szExt : {".ifo", ".idx", ".dict", ".syn"})
        PutPart(out, qxtest::ReadFileBytes(dir.Path() / ("d"s + szExt)));
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tests/data folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // The s suffix keeps the zeros inside the records; a plain literal would end at the first one.
    // Each field starts with its type letter. The W field has a four-byte length, high byte first,
    // so 0 0 0 3 covers abc and the m field follows.
    const std::vector<qxtest::StarDictEntry> words = {
        {"apple", "mA fruit.\nRed & green.\0"s}, {"Apply", "tə'plaɪ\0mto use\0"s}, {"bar", "h<b onclick=x>bar</b>\0"s},
        {"cat", "x<rref>cat.png</rref> and <rref>cat.wav</rref>\0"s}, {"dog", "rimg:dog.jpg\nsnd:dog.ogg\0"s},
        {"eel", "n<wordgroup><word>eel</word><word>anguilla</word></wordgroup>\0"s},
        {"fig", "W\0\0\0\3abcmfig\0"s},
    };
    qxtest::StarDictOptions syn;
    syn.synonyms = {{"aple", "apple"}, {"Katze", "cat"}};
    qxtest::StarDictOptions same;
    // With the types named in the .ifo file, the records leave out the type letters. The last
    // field also needs no closing zero, so "ei\0first" is a t field followed by an m field.
    same.szSameTypeSequence = "tm";
    qxtest::StarDictOptions wide;
    wide.nOffsetBits = 64;
    qxtest::WriteFileBytes(root / "stardict/typed.bin", Pack(words, {}));
    qxtest::WriteFileBytes(root / "stardict/synonyms.bin", Pack(words, syn));
    qxtest::WriteFileBytes(root / "stardict/sametypes.bin",
                           Pack({{"a", "ei\0first"s}, {"b", "bi:\0second"s}}, same));
    qxtest::WriteFileBytes(root / "stardict/offsets64.bin", Pack(words, wide));

    std::vector<uint8_t> text;
    // The lines add up to 8890 bytes, so chunks of 1000 make nine and chunks of 2000 make five,
    // each time with a shorter last one.
    for (int i = 0; i < 300; ++i) {
        const std::string line = "line " + std::to_string(i) + ": the quick brown fox\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    qxtest::DictzipOptions small;
    small.nChunkLength = 1000;
    qxtest::DictzipOptions named{2000, "data.txt", "a comment", true};
    qxtest::WriteFileBytes(root / "dictzip/chunked.dz", qxtest::MakeDictzip(text, small));
    qxtest::WriteFileBytes(root / "dictzip/named.dz", qxtest::MakeDictzip(text, named));
    qxtest::WriteFileBytes(root / "dictzip/gzip.gz", qxtest::MakeGzip(text));
    qxtest::WriteFileBytes(root / "dictzip/plain.txt", std::vector<uint8_t>(text.begin(), text.begin() + 200));
    return 0;
}
