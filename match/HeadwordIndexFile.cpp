// HeadwordIndexFile.cpp -- the folded headword index on disk, so a large
// dictionary is folded once, not at every start, and a lookup maps the file
// instead of reading it.
// Layout (integers little-endian):
//   0   8   "QXFOLD03"
//   8   4   folding levels
//   12  4   flags: bit 0 set when a headword with other characters than
//           ASCII folds to an ASCII key; bit 1 set when some headword came
//           without a place or was left out (a pool full)
//   16  4   stamp length S
//   20  S   stamp (the source file's size and modification time)
//   ..      zero bytes up to a multiple of 4
//   ..  4   key count K
//   ..  4   key pool bytes P
//   ..  4   headword pool units H
//   ..  4   hashes of ASCII keys of other text A
//   ..  20K key records: key offset u32, headword offset u32, key length
//           u16, headword length u16, place u64 as two u32, low half first
//           (where the dictionary keeps the entry, all ones for none; the
//           in-memory KEY of a little-endian machine, so a mapping is used
//           as it lies)
//   ..  4F  page keys, F = ceil(K / 32), of records 0, 32, 64 ...: the first
//           4 bytes of the record's key (the rest 0) as a big-endian
//           number, stored as u32
//   ..  4F  the offsets of those keys in the key pool, u32
//   ..  8A  the FNV-1a hashes (64 bits, low half u32 first) of the ASCII
//           keys that a headword with other characters than ASCII folds
//           to, ascending
//   ..  P   key pool: the UTF-8 folded keys in the records' order, each
//           followed by a 0xFF byte (no UTF-8 byte), walked from one
//           record's key to the next
//   ..      one zero byte when P is odd
//   ..  2H  headword pool (UTF-16LE)
// A file whose levels or stamp differ or whose size is not exactly this is
// not taken. The records are taken as they are: one that runs outside its
// pool is cut at the pool's end when it is read (an empty or shorter key or
// headword). The order of the keys is the writer's; a file out of order or
// with such records gives wrong answers, never a read outside the pools.
// A place is only handed back: the dictionary that reads it checks it
// (versions 02 and older had no places and are rebuilt).
#include "match/CHeadwordIndex.h"
#include "match/IndexFileIo.h"

#include <bit>
#include <cstring>

#include "text/PathText.h"

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'F', 'O', 'L', 'D', '0', '3'};
constexpr size_t kRecord = CHeadwordIndex::kRecordBytes;
constexpr size_t kFence = 8;    // a page key and its offset
constexpr size_t kCounts = 16;  // K, P, H, A
constexpr size_t kFixedHead = 20;     // magic, levels, flags, stamp length
constexpr uint32_t kFlagAsciiFromOther = 1;
constexpr uint32_t kFlagUnplaced = 2;

}  // namespace

size_t CHeadwordIndex::RecordsOffset(size_t nStamp)
{
    return AlignIndex4(kFixedHead + nStamp) + kCounts;
}

int CHeadwordIndex::Save(const std::filesystem::path& path, const std::string& stamp) const
{
    std::string out(kMagic, sizeof(kMagic));
    PutIndex32(out, uint32_t(m_nFold));
    PutIndex32(out, (m_bAsciiFromOther ? kFlagAsciiFromOther : 0) | (m_bUnplaced ? kFlagUnplaced : 0));
    PutIndex32(out, uint32_t(stamp.size()));
    out += stamp;
    out.resize(AlignIndex4(out.size()), '\0');
    PutIndex32(out, uint32_t(m_nKeys));
    PutIndex32(out, uint32_t(m_keyView.size()));
    PutIndex32(out, uint32_t(m_headView.size()));
    PutIndex32(out, uint32_t(m_nOtherHashes));
    out.reserve(out.size() + m_nKeys * kRecord + kFence * m_nFences + m_keyView.size() + 1 + 2 * m_headView.size());
    for (size_t i = 0; i < m_nKeys; ++i) {
        const KEY& k = m_pKeys[i];
        PutIndex32(out, k.nKey);
        PutIndex32(out, k.nHead);
        PutIndex16(out, k.nKeyLen);
        PutIndex16(out, k.nHeadLen);
        PutIndex32(out, k.nPlaceLow);
        PutIndex32(out, k.nPlaceHigh);
    }
    for (size_t i = 0; i < m_nFences; ++i)
        PutIndex32(out, m_pFenceKeys[i]);
    for (size_t i = 0; i < m_nFences; ++i)
        PutIndex32(out, m_pFenceAt[i]);
    for (size_t i = 0; i < 2 * m_nOtherHashes; ++i)
        PutIndex32(out, m_pOtherHashes[i]);
    out += m_keyView;
    if (m_keyView.size() & 1)
        out += '\0';
    for (char16_t c : m_headView)
        PutIndex16(out, uint16_t(c));
    return WriteIndexFile(path, out);
}

int CHeadwordIndex::Load(const std::filesystem::path& path, const std::string& stamp, int bSuggest)
{
    size_t nSize = 0;
    std::shared_ptr<const char> image = MapIndexFile(path, kFixedHead, &nSize);
    if (!image)
        return 0;
    return Take(std::move(image), nSize, stamp, bSuggest);
}

int CHeadwordIndex::LoadBytes(const std::string& bytes, const std::string& stamp, int bSuggest)
{
    return Take(CopyIndexImage(bytes), bytes.size(), stamp, bSuggest);
}

int CHeadwordIndex::Take(std::shared_ptr<const char> pImage, size_t nSize, const std::string& stamp,
                         int bSuggest)
{
    const char* p = pImage.get();
    size_t at = IndexCountsAt(p, nSize, kMagic, kFixedHead, 16, stamp, kCounts);
    if (at == 0 || int(GetIndex32(p + 8)) != m_nFold)
        return 0;
    const uint32_t nFlags = GetIndex32(p + 12);
    const uint32_t nKeys = GetIndex32(p + at);
    const uint32_t nKeyPool = GetIndex32(p + at + 4);
    const uint32_t nHeadPool = GetIndex32(p + at + 8);
    const uint32_t nHashes = GetIndex32(p + at + 12);
    at += kCounts;
    const size_t nFences = FenceCount(nKeys);
    const uint64_t nNeed = uint64_t(nKeys) * kRecord + kFence * uint64_t(nFences) + 8 * uint64_t(nHashes) + nKeyPool +
                           (nKeyPool & 1) + uint64_t(nHeadPool) * 2;
    if (nSize - at != nNeed)
        return 0;
    const char* pRecords = p + at;
    const char* pFences = pRecords + size_t(nKeys) * kRecord;
    const char* pHashes = pFences + kFence * nFences;
    const char* pKeyPool = pHashes + 8 * size_t(nHashes);
    const char* pHeadPool = pKeyPool + nKeyPool + (nKeyPool & 1);
    // The records are not walked here: a lookup touches a few of them, and
    // KeyOf and HeadOf keep each one inside its pool when it is read.
    m_keys.clear();
    m_keyPool.clear();
    m_headPool.clear();
    m_fences.clear();
    if constexpr (std::endian::native == std::endian::little) {
        m_pKeys = reinterpret_cast<const KEY*>(pRecords);
        m_pFenceKeys = reinterpret_cast<const uint32_t*>(pFences);
        m_pFenceAt = m_pFenceKeys + nFences;
        m_pOtherHashes = reinterpret_cast<const uint32_t*>(pHashes);
        m_headView = std::u16string_view(reinterpret_cast<const char16_t*>(pHeadPool), nHeadPool);
    } else {
        m_keys.resize(nKeys);
        for (size_t i = 0; i < nKeys; ++i) {
            const char* r = pRecords + i * kRecord;
            m_keys[i] = KEY{GetIndex32(r), GetIndex32(r + 4), GetIndex16(r + 8), GetIndex16(r + 10), GetIndex32(r + 12), GetIndex32(r + 16)};
        }
        m_headPool.resize(nHeadPool);
        for (size_t i = 0; i < nHeadPool; ++i)
            m_headPool[i] = char16_t(GetIndex16(pHeadPool + 2 * i));
        m_fences.resize(2 * nFences + 2 * size_t(nHashes));
        for (size_t i = 0; i < m_fences.size(); ++i)
            m_fences[i] = GetIndex32(pFences + 4 * i);
        m_pKeys = m_keys.data();
        m_pFenceKeys = m_fences.data();
        m_pFenceAt = m_fences.data() + nFences;
        m_pOtherHashes = m_fences.data() + 2 * nFences;
        m_headView = m_headPool;
    }
    m_nKeys = nKeys;
    m_nFences = nFences;
    m_nOtherHashes = nHashes;
    m_keyView = std::string_view(pKeyPool, nKeyPool);
    m_pImage = std::move(pImage);
    m_nImage = nSize;
    m_bAsciiFromOther = (nFlags & kFlagAsciiFromOther) ? 1 : 0;
    m_bUnplaced = (nFlags & kFlagUnplaced) ? 1 : 0;
    m_pSuggest.reset();
    if (bSuggest)
        BuildSuggestions();
    return 1;
}
