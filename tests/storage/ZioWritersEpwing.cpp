// ZioWritersEpwing.cpp -- test-side writer of EPWING Huffman-compressed
// text (versions 4/5 and 6). The tree is built with the format's own
// quadratic rule so that the reader's faster construction is checked
// against it; pages are tokenized greedily (long, word, then byte leaves).
#include "storage/ZioWriters.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "storage/ZioWriterBytes.h"

namespace qxtest {

namespace {

using namespace ziowriter;

// Encodes pages as an EPWING Huffman text file. WriteEpwing turns the pages into leaf numbers,
// counts them, has BuildTreeByRule join the leaves into a tree, takes the bit strings from
// AssignCodes, and writes header, page index, frequency table and coded pages. Leaf numbers run
// through long values, words, the 256 single bytes and the end mark, and this one numbering ties
// tokens, counts, frequencies and codes together. The order of joins decides the codes, so tie
// handling is part of the format here.
struct HNode
{
    // Indexes into the node vector, not pointers, so they stay valid when push_back moves the
    // nodes.
    int left = -1, right = -1;
    // Zero means the node takes no part: a leaf that was never used, or a node already joined
    // under a branch.
    uint64_t freq = 0;
    int leaf = -1;      // leaf number in file order; -1 for a branch
};

// The format's rule, quadratic on purpose: selection sort by frequency
// (first highest to the front), then join the two lightest (the node found
// last wins a tie) until one node is left. Returns the root.
int BuildTreeByRule(std::vector<HNode>& nodes)
{
    const size_t n = nodes.size();
    // Swapping is not a stable sort, and that matters: two nodes of weight 1 followed by one of 5
    // come out with the two light ones exchanged. A library sort could order equals differently
    // and so change the codes.
    for (size_t i = 0; i + 1 < n; ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < n; ++j)
            if (nodes[j].freq > nodes[best].freq)
                best = j;
        std::swap(nodes[i], nodes[best]);
    }
    int root = -1;
    for (;;) {
        int a = -1, b = -1;
        // Less-or-equal makes the last of equal nodes win. For weights 5, 2, 1 the first join
        // takes 1 and 2 into a branch of 3, the next takes 3 and 5 into the root of 8.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].freq != 0 && (a < 0 || nodes[i].freq <= nodes[size_t(a)].freq))
                a = int(i);
        for (size_t i = 0; i < nodes.size(); ++i)
            if (int(i) != a && nodes[i].freq != 0 && (b < 0 || nodes[i].freq <= nodes[size_t(b)].freq))
                b = int(i);
        // One node is left. If just a single leaf had a weight, no join took place and that leaf
        // is the root, with an empty code.
        if (b < 0) {
            if (root < 0)
                root = a;
            return root;
        }
        HNode br;
        br.left = a;
        br.right = b;
        br.freq = nodes[size_t(a)].freq + nodes[size_t(b)].freq;
        // Takes both children out of later rounds; the sum above has to be formed first.
        nodes[size_t(a)].freq = 0;
        nodes[size_t(b)].freq = 0;
        nodes.push_back(br);
        root = int(nodes.size() - 1);
    }
}

void AssignCodes(const std::vector<HNode>& nodes, int at, std::string& path, std::vector<std::string>& codes)
{
    const HNode& node = nodes[size_t(at)];
    if (node.leaf >= 0) {
        codes[size_t(node.leaf)] = path;
        return;
    }
    // The lighter child, on the left, gets 1. With weights 5, 2, 1 the codes are 0, 10 and 11.
    // Leaves of weight zero are not in the tree and keep an empty string.
    path.push_back('1');
    AssignCodes(nodes, node.left, path, codes);
    path.back() = '0';
    AssignCodes(nodes, node.right, path, codes);
    path.pop_back();
}

struct BitWriter
{
    std::vector<uint8_t> bytes;
    int nBits = 0;
    void Put(const std::string& code)
    {
        for (char c : code) {
            // Bits fill a byte from the top, so 101 gives 0xA0, and unused low bits of the last
            // byte stay zero.
            if (nBits % 8 == 0)
                bytes.push_back(0);
            if (c == '1')
                bytes.back() |= uint8_t(0x80 >> (nBits % 8));
            ++nBits;
        }
    }
};

}  // namespace

std::vector<uint8_t> WriteEpwing(const EpwingText& text)
{
    const bool bV6 = text.version == 6;
    std::vector<std::array<uint8_t, 2>> words = text.wordValues;
    // Version 6 gets exactly 1024 word leaves; unused places are filled with FF FF.
    if (bV6)
        words.resize(1024, std::array<uint8_t, 2>{0xFF, 0xFF});
    const size_t nLong = bV6 ? text.longValues.size() : 0;
    const size_t nWord = words.size();
    const size_t nLeaves = nLong + nWord + 256 + 1;
    // With 2 long values and 1024 words, words start at leaf 2, bytes at 1026, and the end mark is
    // 1282.
    const size_t nFirstWord = nLong, nFirstByte = nLong + nWord, nEnd = nLeaves - 1;
    std::map<uint32_t, size_t> longAt;
    std::map<uint32_t, size_t> wordAt;
    // Goes backwards so that for a repeated value the lowest leaf number is stored last and wins.
    // The word map does the same, so the filler words share one used leaf.
    for (size_t i = nLong; i-- > 0;) {
        const auto& v = text.longValues[i];
        longAt[(uint32_t(v[0]) << 24) | (uint32_t(v[1]) << 16) | (uint32_t(v[2]) << 8) | v[3]] = i;
    }
    for (size_t i = nWord; i-- > 0;)
        wordAt[(uint32_t(words[i][0]) << 8) | words[i][1]] = nFirstWord + i;

    // Tokenize every coded page: longest leaf first, then end of text.
    std::vector<std::vector<size_t>> tokens(text.pages.size());
    std::vector<uint64_t> counts(nLeaves, 0);
    for (size_t p = 0; p < text.pages.size(); ++p) {
        // Plain pages are listed by number from 1 and are not tokenized, so they add nothing to
        // the counts.
        if (bV6 && text.plainPages.count(uint32_t(p + 1)))
            continue;
        const Page& page = text.pages[p];
        size_t nLen = kPage;
        // Trailing zeros are dropped and the end mark stands for them; a page of zeros becomes the
        // end mark alone.
        while (nLen > 0 && page[nLen - 1] == 0)
            --nLen;
        for (size_t i = 0; i < nLen;) {
            if (i + 4 <= nLen) {
                auto it = longAt.find((uint32_t(page[i]) << 24) | (uint32_t(page[i + 1]) << 16) |
                                      (uint32_t(page[i + 2]) << 8) | page[i + 3]);
                if (it != longAt.end()) {
                    tokens[p].push_back(it->second);
                    i += 4;
                    continue;
                }
            }
            if (i + 2 <= nLen) {
                auto it = wordAt.find((uint32_t(page[i]) << 8) | page[i + 1]);
                if (it != wordAt.end()) {
                    tokens[p].push_back(it->second);
                    i += 2;
                    continue;
                }
            }
            tokens[p].push_back(nFirstByte + page[i]);
            ++i;
        }
        // A page whose last byte is not zero fills all 2048 bytes and gets no end mark.
        if (nLen < kPage)
            tokens[p].push_back(nEnd);
        for (size_t t : tokens[p])
            ++counts[t];
    }
    std::vector<HNode> nodes(nLeaves);
    for (size_t i = 0; i < nLeaves; ++i) {
        nodes[i].leaf = int(i);
        // The table field has 16 bits, so the tree must be built from the capped value, the only
        // one a reader can see.
        nodes[i].freq = std::min<uint64_t>(counts[i], 0xFFFF);
    }
    // The frequency table has no field for the end mark, so its weight is fixed at 1 whatever its
    // count. This also ensures the tree has at least one node.
    nodes[nEnd].freq = 1;
    // Copied in leaf order now, because BuildTreeByRule reorders the nodes and sets their weights
    // to zero.
    std::vector<uint16_t> freq(nLeaves);
    for (size_t i = 0; i < nLeaves; ++i)
        freq[i] = uint16_t(nodes[i].freq);
    int root = BuildTreeByRule(nodes);
    std::vector<std::string> codes(nLeaves);
    std::string path;
    AssignCodes(nodes, root, path, codes);

    // Header, page index, frequency table, then the pages.
    const size_t nRecords = (text.pages.size() + 15) / 16;
    // A record covers 16 pages in 36 bytes: a 4-byte base and sixteen 2-byte offsets.
    const uint32_t nIndexLoc = 32, nIndexLen = uint32_t(nRecords * 36);
    const uint32_t nFreqLoc = nIndexLoc + nIndexLen;
    const uint32_t nFreqLen = uint32_t(nLong * 6 + nWord * 4 + 512);
    std::vector<uint8_t> out(nFreqLoc + nFreqLen, 0);
    Put32(out, 0, nIndexLoc);
    Put32(out, 4, nIndexLen);
    Put32(out, 8, nFreqLoc);
    Put32(out, 12, nFreqLen);
    Put32(out, 16, nFreqLoc + nFreqLen);
    size_t at = nFreqLoc;
    for (size_t i = 0; i < nLong; ++i, at += 6) {
        std::memcpy(out.data() + at, text.longValues[i].data(), 4);
        Put16(out, at + 4, freq[i]);
    }
    for (size_t i = 0; i < nWord; ++i, at += 4) {
        std::memcpy(out.data() + at, words[i].data(), 2);
        Put16(out, at + 2, freq[nFirstWord + i]);
    }
    for (size_t i = 0; i < 256; ++i, at += 2)
        Put16(out, at, freq[nFirstByte + i]);
    for (size_t r = 0; r < nRecords; ++r) {
        const size_t rec = nIndexLoc + r * 36;
        // A missing group gets just its base mark; its pages are not written, though their tokens
        // were counted above.
        if (text.missingGroups.count(uint32_t(r))) {
            Put32(out, rec, 0xFFFFFFFFu);
            continue;
        }
        const uint32_t nBase = uint32_t(out.size());
        Put32(out, rec, nBase);
        for (size_t k = 0; k < 16 && r * 16 + k < text.pages.size(); ++k) {
            const size_t p = r * 16 + k;
            // Offsets count from the group's base, and the mode byte is included: after one plain
            // page the next offset is 2049.
            Put16(out, rec + 4 + 2 * k, uint32_t(out.size()) - nBase);
            if (bV6 && text.plainPages.count(uint32_t(p + 1))) {
                out.push_back(1);
                Append(out, text.pages[p]);
                continue;
            }
            if (bV6)
                out.push_back(0);
            // A new writer for the page, so its code starts on a byte boundary, where the offset
            // can point.
            BitWriter bits;
            for (size_t t : tokens[p])
                bits.Put(codes[t]);
            Append(out, bits.bytes);
        }
    }
    return out;
}

}  // namespace qxtest
