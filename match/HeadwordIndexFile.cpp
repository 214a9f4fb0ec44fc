// HeadwordIndexFile.cpp -- the folded headword index on disk, so a large
// dictionary is folded once, not at every start.
// Layout (integers little-endian):
//   0   8   "QXFOLD01"
//   8   4   folding levels
//   12  4   stamp length S
//   16  S   stamp (the source file's size and modification time)
//   ..  4   key count K
//   ..  4   key pool bytes P
//   ..  4   headword pool units H
//   ..  12K key records: key offset u32, headword offset u32, key length
//           u16, headword length u16
//   ..  P   key pool (UTF-8 folded keys)
//   ..  2H  headword pool (UTF-16LE)
// A file whose levels or stamp differ, whose records run outside the
// pools, or whose keys are out of order is not taken.
#include "match/CHeadwordIndex.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "text/PathText.h"

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'F', 'O', 'L', 'D', '0', '1'};
constexpr size_t kRecord = 12;

void Put32(std::string& out, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        out += char((n >> (8 * i)) & 0xFF);
}

void Put16(std::string& out, uint16_t n)
{
    out += char(n & 0xFF);
    out += char(n >> 8);
}

struct CReader
{
    const std::string& s;
    size_t nAt = 0;
    bool Get32(uint32_t& n)
    {
        if (s.size() - nAt < 4)
            return false;
        n = 0;
        for (int i = 0; i < 4; ++i)
            n |= uint32_t(static_cast<unsigned char>(s[nAt + size_t(i)])) << (8 * i);
        nAt += 4;
        return true;
    }
    uint16_t Get16At(size_t at) const
    {
        return uint16_t(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
    }
    uint32_t Get32At(size_t at) const
    {
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= uint32_t(static_cast<unsigned char>(s[at + size_t(i)])) << (8 * i);
        return n;
    }
};

}  // namespace

int CHeadwordIndex::Save(const std::filesystem::path& path, const std::string& stamp) const
{
    std::string out(kMagic, sizeof(kMagic));
    Put32(out, uint32_t(m_nFold));
    Put32(out, uint32_t(stamp.size()));
    out += stamp;
    Put32(out, uint32_t(m_keys.size()));
    Put32(out, uint32_t(m_keyPool.size()));
    Put32(out, uint32_t(m_headPool.size()));
    out.reserve(out.size() + m_keys.size() * kRecord + m_keyPool.size() + 2 * m_headPool.size());
    for (const KEY& k : m_keys) {
        Put32(out, k.nKey);
        Put32(out, k.nHead);
        Put16(out, k.nKeyLen);
        Put16(out, k.nHeadLen);
    }
    out += m_keyPool;
    for (char16_t c : m_headPool)
        Put16(out, uint16_t(c));
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            return 0;
        f.write(out.data(), std::streamsize(out.size()));
        if (!f.good()) {
            f.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return 0;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return 0;
    }
    return 1;
}

int CHeadwordIndex::Load(const std::filesystem::path& path, const std::string& stamp, int bSuggest)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return 0;
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return 0;
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return LoadBytes(bytes, stamp, bSuggest);
}

int CHeadwordIndex::LoadBytes(const std::string& bytes, const std::string& stamp, int bSuggest)
{
    CReader r{bytes};
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return 0;
    r.nAt = sizeof(kMagic);
    uint32_t nFold = 0, nStamp = 0, nKeys = 0, nKeyPool = 0, nHeadPool = 0;
    if (!r.Get32(nFold) || int(nFold) != m_nFold || !r.Get32(nStamp) || bytes.size() - r.nAt < nStamp ||
        bytes.compare(r.nAt, nStamp, stamp) != 0 || nStamp != stamp.size())
        return 0;
    r.nAt += nStamp;
    if (!r.Get32(nKeys) || !r.Get32(nKeyPool) || !r.Get32(nHeadPool))
        return 0;
    const uint64_t nNeed = uint64_t(nKeys) * kRecord + nKeyPool + uint64_t(nHeadPool) * 2;
    if (bytes.size() - r.nAt != nNeed)
        return 0;
    std::vector<KEY> keys(nKeys);
    size_t at = r.nAt;
    for (KEY& k : keys) {
        k.nKey = r.Get32At(at);
        k.nHead = r.Get32At(at + 4);
        k.nKeyLen = r.Get16At(at + 8);
        k.nHeadLen = r.Get16At(at + 10);
        at += kRecord;
        if (uint64_t(k.nKey) + k.nKeyLen > nKeyPool || uint64_t(k.nHead) + k.nHeadLen > nHeadPool)
            return 0;
    }
    std::string keyPool = bytes.substr(at, nKeyPool);
    at += nKeyPool;
    std::u16string headPool(nHeadPool, u'\0');
    for (size_t i = 0; i < nHeadPool; ++i, at += 2)
        headPool[i] = char16_t(r.Get16At(at));
    for (size_t i = 1; i < keys.size(); ++i) {
        std::string_view a(keyPool.data() + keys[i - 1].nKey, keys[i - 1].nKeyLen);
        std::string_view b(keyPool.data() + keys[i].nKey, keys[i].nKeyLen);
        if (b < a)
            return 0;
    }
    m_keys = std::move(keys);
    m_keyPool = std::move(keyPool);
    m_headPool = std::move(headPool);
    m_bAsciiFromOther = 0;
    for (const KEY& k : m_keys) {
        std::string_view key = KeyOf(k);
        std::u16string_view head = HeadOf(k);
        if (std::all_of(key.begin(), key.end(), [](char c) { return (c & 0x80) == 0; }) &&
            std::any_of(head.begin(), head.end(), [](char16_t c) { return c >= 0x80; })) {
            m_bAsciiFromOther = 1;
            break;
        }
    }
    m_pSuggest.reset();
    if (bSuggest)
        BuildSuggestions();
    return 1;
}
