// StarDictBuilder.cpp -- the StarDict writer of the test tree. Records are
// stored back to back in entry order; numbers are big-endian.
#include "formats/StarDictBuilder.h"

#include <algorithm>
#include <cstring>

#include "storage/DictzipWriter.h"
#include "support/Fixtures.h"

namespace qxtest {

namespace {

// Writes a StarDict dictionary as an .ifo text, an index, the joined records and, when there are
// synonyms, a .syn list. WriteStarDict sorts the entries first, then makes both the index and the
// data from that one sorted list. The offsets in the index are running sums of record sizes, so
// they are right only because both follow the same order. StarDictLess sorts headwords and
// synonyms alike.
void PutBE(std::vector<uint8_t>& out, uint64_t v, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        out.push_back(uint8_t(v >> (8 * i)));
}

int FoldCompare(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes are compared as unsigned values. With a signed char, UTF-8 bytes above 0x7F would
        // sort before the ASCII letters.
        int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca - cb;
    }
    // When one word begins the other, the shorter comes first.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

bool StarDictLess(const std::string& a, const std::string& b)
{
    const int d = FoldCompare(a, b);
    // Words that differ in case alone are put in byte order, so Apple comes before apple and two
    // different words never count as equal.
    return d != 0 ? d < 0 : a < b;
}

std::vector<uint8_t> MakeStarDictIdx(const std::vector<StarDictEntry>& entries, uint32_t nOffsetBits)
{
    std::vector<uint8_t> idx;
    uint64_t nOffset = 0;
    for (const StarDictEntry& e : entries) {
        idx.insert(idx.end(), e.szWord.begin(), e.szWord.end());
        idx.push_back(0);
        // The offset takes 8 bytes for 64-bit dictionaries and 4 otherwise, while the size takes 4
        // in both. Records of 10 and 5 bytes get the offsets 0 and 10.
        PutBE(idx, nOffset, nOffsetBits == 64 ? 8 : 4);
        PutBE(idx, e.record.size(), 4);
        nOffset += e.record.size();
    }
    return idx;
}

std::filesystem::path WriteStarDict(const std::filesystem::path& folder, const std::string& base,
                                    std::vector<StarDictEntry> entries, const StarDictOptions& opt)
{
    // Equal headwords keep the order in which they were given. The list is a copy, so the caller's
    // own stays as it was.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const StarDictEntry& a, const StarDictEntry& b) { return StarDictLess(a.szWord, b.szWord); });
    const std::vector<uint8_t> idx = MakeStarDictIdx(entries, opt.nOffsetBits);
    std::vector<uint8_t> dict;
    for (const StarDictEntry& e : entries)
        dict.insert(dict.end(), e.record.begin(), e.record.end());

    std::string ifo = "StarDict's dict ifo file\nversion=3.0.0\n";
    ifo += "bookname=" + opt.szBookName + "\n";
    ifo += "wordcount=" + std::to_string(entries.size()) + "\n";
    // This is the size of the unpacked index, even when the index is written as .idx.gz.
    ifo += "idxfilesize=" + std::to_string(idx.size()) + "\n";
    if (!opt.szSameTypeSequence.empty())
        ifo += "sametypesequence=" + opt.szSameTypeSequence + "\n";
    if (opt.nOffsetBits == 64)
        ifo += "idxoffsetbits=64\n";
    if (!opt.synonyms.empty())
        ifo += "synwordcount=" + std::to_string(opt.synonyms.size()) + "\n";
    WriteFileBytes(folder / (base + ".ifo"), std::vector<uint8_t>(ifo.begin(), ifo.end()));
    if (opt.bIdxGz)
        WriteFileBytes(folder / (base + ".idx.gz"), MakeGzip(idx));
    else
        WriteFileBytes(folder / (base + ".idx"), idx);
    if (opt.bDictzip)
        WriteFileBytes(folder / (base + ".dict.dz"), MakeDictzip(dict));
    else
        WriteFileBytes(folder / (base + ".dict"), dict);
    if (!opt.synonyms.empty()) {
        auto syn = opt.synonyms;
        std::stable_sort(syn.begin(), syn.end(),
                         [](const auto& a, const auto& b) { return StarDictLess(a.first, b.first); });
        std::vector<uint8_t> bytes;
        for (const auto& s : syn) {
            // The number stored is the headword's place in the sorted list, so this must come
            // after the sort. With repeated headwords the last one wins, and a headword that is
            // not in the list leaves 0.
            uint32_t nIndex = 0;
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].szWord == s.second)
                    nIndex = uint32_t(i);
            bytes.insert(bytes.end(), s.first.begin(), s.first.end());
            bytes.push_back(0);
            PutBE(bytes, nIndex, 4);
        }
        WriteFileBytes(folder / (base + ".syn"), bytes);
    }
    return folder / (base + ".ifo");
}

}  // namespace qxtest
