// MDictBuilder.cpp -- the writer side of the MDict layout read by
// formats/CMDictHeader.cpp, CMDictKeyIndex.cpp and CMDictRecordIndex.cpp.
#include "support/MDictBuilder.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include <zlib.h>

#include "formats/Ripemd128.h"
#include "support/LzoWriter.h"

namespace qxtest {

namespace {

// Builds a complete MDict file in memory, and random entries to fill it. BuildMDict sorts the
// entries, writes the header, and then prepares the records before the keys, because each key is
// stored with the offset of its record in the joined, unpacked record data. Block packs each piece
// and adds its type and checksum. The sections are appended only after their blocks are packed,
// since the section heads hold the packed sizes. Numbers are 8 bytes wide from version 2.0 on and
// 4 bytes below.
void PutBE(std::vector<uint8_t>& out, uint64_t v, int nWidth)
{
    for (int i = nWidth - 1; i >= 0; --i)
        out.push_back(uint8_t(v >> (8 * i)));
}

std::u16string ToUtf16(const std::string& s)
{
    std::u16string u;
    for (size_t i = 0; i < s.size();) {
        uint32_t c = uint8_t(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Removes the length marker of the lead byte: the mask is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four. The input has to be well-formed UTF-8, as only a sequence cut
        // off by the string's end is caught.
        if (n > 1)
            c &= (0xFFu >> (n + 1));
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k)
            c = (c << 6) | (uint8_t(s[i + size_t(k)]) & 0x3F);
        i += size_t(n);
        if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D DE00.
            c -= 0x10000;
            u += char16_t(0xD800 + (c >> 10));
            u += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            u += char16_t(c);
        }
    }
    return u;
}

// Text in the file's encoding: UTF-16LE bytes or the bytes as they are.
std::string Encode(const std::string& s, bool bUtf16)
{
    if (!bUtf16)
        return s;
    std::string out;
    for (char16_t c : ToUtf16(s)) {
        // Low byte first by explicit shifts, so the result does not depend on the host's byte
        // order.
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

std::vector<uint8_t> Block(const std::vector<uint8_t>& data, uint32_t nType)
{
    std::vector<uint8_t> out = {uint8_t(nType), 0, 0, 0};
    // The checksum covers the data before packing and is stored high byte first, after the four
    // type bytes.
    PutBE(out, adler32(adler32(0, nullptr, 0), data.data(), uInt(data.size())), 4);
    if (nType == 0) {
        out.insert(out.end(), data.begin(), data.end());
    } else if (nType == 1) {
        const std::vector<uint8_t> packed = LzoCompress(data);
        out.insert(out.end(), packed.begin(), packed.end());
    } else {
        // compressBound gives the worst case; compress2 then sets n to the real length, and only
        // that many bytes are copied.
        uLongf n = compressBound(uLong(data.size()));
        std::vector<uint8_t> packed(n);
        compress2(packed.data(), &n, data.data(), uLong(data.size()), 6);
        out.insert(out.end(), packed.begin(), packed.begin() + long(n));
    }
    return out;
}

void Scramble(std::vector<uint8_t>& b)
{
    // The key comes from the block's checksum in bytes 4 to 7. The first 8 bytes stay as they are,
    // so a reader can derive the same key. The buffer must hold at least those 8 bytes.
    uint8_t seed[8] = {b[4], b[5], b[6], b[7], 0x95, 0x36, 0, 0};
    uint8_t key[16];
    Ripemd128(seed, 8, key);
    uint8_t prev = 0x36;
    for (size_t i = 0; i + 8 < b.size(); ++i) {
        const uint8_t t = uint8_t(b[8 + i] ^ prev ^ uint8_t(i) ^ key[i % 16]);
        // Swaps the two halves of the byte, so 0x4A is stored as 0xA4. The stored byte then feeds
        // into the next one, so the bytes must be processed in order.
        b[8 + i] = uint8_t((t >> 4) | (t << 4));
        prev = b[8 + i];
    }
}

// Folds ASCII letters only; the bytes of multi-byte characters pass unchanged.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

}  // namespace

bool MDictBuildKeyLess(const std::string& a, const std::string& b)
{
    // Compares as unsigned bytes, so bytes from 0x80 sort after ASCII even where char is signed.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return uint8_t(Fold(x)) < uint8_t(Fold(y));
    });
}

bool MDictBuildStrippedKeyLess(const std::string& a, const std::string& b)
{
    // Keys that differ only in these characters, such as "a-b" and "ab", compare as equal, and the
    // stable sort in BuildMDict keeps their given order.
    auto Strip = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '-' && c != '.')
                out += c;
        return out;
    };
    return MDictBuildKeyLess(Strip(a), Strip(b));
}

std::vector<uint8_t> BuildMDict(std::vector<MDictBuildEntry> entries, const MDictBuildOptions& opt,
                                MDictBuildLayout* pLayout)
{
    MDictBuildLayout lay;
    const bool bV2 = opt.dVersion >= 2.0;
    const int nN = bV2 ? 8 : 4;
    const bool bUtf16 = opt.bMdd || opt.sEncoding == "UTF-16";
    // Bytes per code unit, which is also the size of the zero terminator after keys and text
    // records.
    const size_t nW = bUtf16 ? 2 : 1;
    if (opt.bSort)
        std::stable_sort(entries.begin(), entries.end(), [&](const MDictBuildEntry& a, const MDictBuildEntry& b) {
            return opt.bSortStripped ? MDictBuildStrippedKeyLess(a.sKey, b.sKey) : MDictBuildKeyLess(a.sKey, b.sKey);
        });

    // Header.
    char szVersion[16];
    std::snprintf(szVersion, sizeof szVersion, "%.1f", opt.dVersion);
    // A value of 0 or more goes into the header as given and does not affect whether the key
    // information is scrambled.
    const int nEncrypted = opt.nEncrypted >= 0 ? opt.nEncrypted : (opt.bScramble ? 2 : 0);
    std::string head = std::string(opt.bMdd ? "<Library_Data" : "<Dictionary") +
                       " GeneratedByEngineVersion=\"" + szVersion + "\" RequiredEngineVersion=\"" + szVersion +
                       "\" Encrypted=\"" + std::to_string(nEncrypted) + "\"" +
                       (opt.bMdd ? std::string() : " Encoding=\"" + opt.sEncoding + "\"") +
                       " Title=\"" + opt.sTitle + "\" " + opt.sExtraAttributes + "/>\r\n";
    // The header is UTF-16LE even when the keys and records are not. The two zero bytes added next
    // count in both its length and its checksum.
    std::string head16 = Encode(head, true);
    head16 += std::string(2, '\0');
    std::vector<uint8_t> out;
    PutBE(out, head16.size(), 4);
    out.insert(out.end(), head16.begin(), head16.end());
    const uLong nHeadSum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(head16.data()), uInt(head16.size()));
    // This checksum is stored low byte first, unlike those in Block and the key section.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(nHeadSum >> (8 * i)));

    // Records: offsets in the joined record data; blocks cut at nRecordBlockBytes.
    std::vector<std::string> recs;
    std::vector<uint64_t> offsets;
    uint64_t nRecTotal = 0;
    for (const MDictBuildEntry& e : entries) {
        // Data of an mdd file is kept raw, without a terminator. Otherwise the terminator counts:
        // the UTF-8 records "ab" and "c" take 3 and 2 bytes and get the offsets 0 and 3.
        std::string r = opt.bMdd ? e.sRecord : Encode(e.sRecord, bUtf16) + std::string(nW, '\0');
        offsets.push_back(nRecTotal);
        nRecTotal += r.size();
        recs.push_back(std::move(r));
    }
    std::vector<std::vector<uint8_t>> recBlocks;
    std::vector<size_t> recDecomp;
    std::vector<uint8_t> cur;
    for (size_t i = 0; i < recs.size(); ++i) {
        cur.insert(cur.end(), recs[i].begin(), recs[i].end());
        // Checked after a whole record is added, so a record is never split between blocks and a
        // block may exceed the limit. The last record closes the final block.
        if (cur.size() >= opt.nRecordBlockBytes || i + 1 == recs.size()) {
            recDecomp.push_back(cur.size());
            recBlocks.push_back(Block(cur, opt.nCompression));
            cur.clear();
        }
    }

    // Key blocks and their information.
    std::vector<std::vector<uint8_t>> keyBlocks;
    std::vector<uint8_t> info;
    // At least 1, because a step of 0 would keep the loop below from ending.
    const size_t nPer = std::max<size_t>(1, opt.nKeysPerBlock);
    for (size_t i = 0; i < entries.size(); i += nPer) {
        const size_t nEnd = std::min(entries.size(), i + nPer);
        std::vector<uint8_t> data;
        for (size_t k = i; k < nEnd; ++k) {
            PutBE(data, offsets[k], nN);
            const std::string key = Encode(entries[k].sKey, bUtf16);
            data.insert(data.end(), key.begin(), key.end());
            data.insert(data.end(), nW, 0);
        }
        keyBlocks.push_back(Block(data, opt.nCompression));
        PutBE(info, nEnd - i, nN);
        // The first and last key of the block; a block with one entry lists the same key twice.
        for (const std::string* pKey : {&entries[i].sKey, &entries[nEnd - 1].sKey}) {
            const std::string key = Encode(*pKey, bUtf16);
            // Length in code units without the terminator: "cat" in UTF-16 is 6 bytes but counts
            // as 3. Below version 2.0 the field is one byte, so keys there may have at most 255
            // units.
            PutBE(info, key.size() / nW, bV2 ? 2 : 1);
            info.insert(info.end(), key.begin(), key.end());
            if (bV2)
                info.insert(info.end(), nW, 0);
        }
        PutBE(info, keyBlocks.back().size(), nN);
        PutBE(info, data.size(), nN);
    }
    std::vector<uint8_t> infoStored = info;
    if (bV2) {
        // The key information is either stored or zlib-packed; with LZO chosen for the blocks it
        // still uses zlib. Scrambling has to come afterwards because it takes its key from the
        // block header made here.
        infoStored = Block(info, opt.nCompression == 0 ? 0 : 2);
        if (opt.bScramble)
            Scramble(infoStored);
    }
    size_t nKeyBlocksTotal = 0;
    for (auto& b : keyBlocks)
        nKeyBlocksTotal += b.size();

    lay.nKeySection = out.size();
    std::vector<uint8_t> keyHead;
    PutBE(keyHead, keyBlocks.size(), nN);
    PutBE(keyHead, entries.size(), nN);
    if (bV2)
        PutBE(keyHead, info.size(), nN);
    PutBE(keyHead, infoStored.size(), nN);
    PutBE(keyHead, nKeyBlocksTotal, nN);
    // Covers the five numbers before it, 40 bytes; the sum is computed before its own bytes are
    // appended.
    if (bV2)
        PutBE(keyHead, adler32(adler32(0, nullptr, 0), keyHead.data(), uInt(keyHead.size())), 4);
    out.insert(out.end(), keyHead.begin(), keyHead.end());
    lay.nKeyInfo = out.size();
    lay.nKeyInfoSize = infoStored.size();
    out.insert(out.end(), infoStored.begin(), infoStored.end());
    lay.nKeyBlocks = out.size();
    for (auto& b : keyBlocks) {
        lay.aKeyBlockSizes.push_back(b.size());
        out.insert(out.end(), b.begin(), b.end());
    }

    lay.nRecordSection = out.size();
    size_t nRecBlocksTotal = 0;
    for (auto& b : recBlocks)
        nRecBlocksTotal += b.size();
    PutBE(out, recBlocks.size(), nN);
    PutBE(out, entries.size(), nN);
    // Size of the table that follows, two numbers per block: three blocks in version 2.0 take 3 *
    // 2 * 8 = 48 bytes.
    PutBE(out, recBlocks.size() * 2 * size_t(nN), nN);
    PutBE(out, nRecBlocksTotal, nN);
    for (size_t i = 0; i < recBlocks.size(); ++i) {
        PutBE(out, recBlocks[i].size(), nN);
        PutBE(out, recDecomp[i], nN);
    }
    lay.nRecordBlocks = out.size();
    for (auto& b : recBlocks) {
        lay.aRecordBlockSizes.push_back(b.size());
        out.insert(out.end(), b.begin(), b.end());
    }
    if (pLayout)
        *pLayout = lay;
    return out;
}

std::vector<MDictBuildEntry> MakeRandomMDictEntries(size_t n, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    std::uniform_int_distribution<int> len(3, 12), letter(0, 25), rec(80, 400);
    std::set<std::string> words;
    // Repeated words are dropped by the set, so the loop runs until n different ones exist. The
    // set also returns them in ascending order.
    while (words.size() < n) {
        std::string w;
        const int nLen = len(rng);
        for (int i = 0; i < nLen; ++i)
            w += char('a' + letter(rng));
        words.insert(w);
    }
    std::vector<MDictBuildEntry> out;
    out.reserve(n);
    for (const std::string& w : words) {
        std::string r = "<b>" + w + "</b> ";
        const int nRec = rec(rng);
        // Adds whole phrases, so nRec is a minimum that the record may exceed by part of a phrase.
        while (int(r.size()) < nRec)
            r += "meaning of " + w + "; ";
        out.push_back({w, r});
    }
    return out;
}

}  // namespace qxtest
