// SuggestIndexFile.cpp -- the "did you mean" index on disk beside the folded
// headword index, so a search that finds nothing maps it instead of
// building it from every headword.
// Layout (integers little-endian):
//   0   8   "QXSUGG01"
//   8   4   folding levels
//   12  4   stamp length S
//   16  S   stamp (the source file's size and modification time)
//   ..      zero bytes up to a multiple of 4
//   ..  4   word count W
//   ..  4   hash shift: a variant's bucket is its hash shifted right by
//           this many bits (4 to 22)
//   ..  4   bucket starts B: 2^(32 - shift) + 1
//   ..  4   bucket entries I
//   ..  4   folded pool units F
//   ..  4   shown pool units N
//   ..  16W word records: folded offset u32, shown offset u32, folded
//           length u16, shown length u16, count u32 (the in-memory WORD of
//           a little-endian machine, so a mapping is used as it lies)
//   ..  4B  bucket starts (u32): bucket b lists entries [start b, start b+1)
//   ..  4I  entries: word ids (u32)
//   ..  2F  folded pool (UTF-16LE)
//   ..  2N  shown pool (UTF-16LE)
// A file whose levels or stamp differ or whose size is not exactly this is
// not taken. The records and starts are taken as they are and kept in
// bounds when read: a bucket is cut at the entries' end, an id past the
// words is skipped, a word running outside its pool is cut at the pool's
// end. Such a file gives wrong suggestions, never a read outside it.
#include "match/CSuggestIndex.h"
#include "match/IndexFileIo.h"

#include <bit>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'S', 'U', 'G', 'G', '0', '1'};
constexpr size_t kFixedHead = 16;    // magic, levels, stamp length
constexpr size_t kCounts = 24;
constexpr size_t kWord = 16;

}  // namespace

int CSuggestIndex::Save(const std::filesystem::path& path, const std::string& stamp) const
{
    // Only a finished index of this machine's byte order, whose file can be
    // mapped as it lies.
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    if (!m_bFinished || m_nStart < 2 || m_pImage || stamp.size() > 0xFFFF)
        return 0;
    std::string out(kMagic, sizeof(kMagic));
    PutIndex32(out, uint32_t(m_nFold));
    PutIndex32(out, uint32_t(stamp.size()));
    out += stamp;
    out.resize(AlignIndex4(out.size()), '\0');
    PutIndex32(out, uint32_t(m_nWords));
    PutIndex32(out, uint32_t(m_nShift));
    PutIndex32(out, uint32_t(m_nStart));
    PutIndex32(out, uint32_t(m_nIds));
    PutIndex32(out, uint32_t(m_foldedView.size()));
    PutIndex32(out, uint32_t(m_shownView.size()));
    out.append(reinterpret_cast<const char*>(m_pWords), m_nWords * kWord);
    out.append(reinterpret_cast<const char*>(m_pStart), m_nStart * 4);
    out.append(reinterpret_cast<const char*>(m_pIds), m_nIds * 4);
    out.append(reinterpret_cast<const char*>(m_foldedView.data()), m_foldedView.size() * 2);
    out.append(reinterpret_cast<const char*>(m_shownView.data()), m_shownView.size() * 2);
    return WriteIndexFile(path, out);
}

int CSuggestIndex::Load(const std::filesystem::path& path, const std::string& stamp)
{
    size_t nSize = 0;
    std::shared_ptr<const char> image = MapIndexFile(path, kFixedHead, &nSize);
    if (!image)
        return 0;
    return Take(std::move(image), nSize, stamp);
}

int CSuggestIndex::LoadBytes(const std::string& bytes, const std::string& stamp)
{
    return Take(CopyIndexImage(bytes), bytes.size(), stamp);
}

int CSuggestIndex::Take(std::shared_ptr<const char> pImage, size_t nSize, const std::string& stamp)
{
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    const char* p = pImage.get();
    size_t at = IndexCountsAt(p, nSize, kMagic, kFixedHead, 12, stamp, kCounts);
    if (at == 0 || int(GetIndex32(p + 8)) != m_nFold)
        return 0;
    const uint32_t nWords = GetIndex32(p + at);
    const uint32_t nShift = GetIndex32(p + at + 4);
    const uint32_t nStart = GetIndex32(p + at + 8);
    const uint32_t nIds = GetIndex32(p + at + 12);
    const uint32_t nFolded = GetIndex32(p + at + 16);
    const uint32_t nShown = GetIndex32(p + at + 20);
    at += kCounts;
    if (nShift < 4 || nShift > 22 || nStart != (uint32_t(1) << (32 - nShift)) + 1)
        return 0;
    const uint64_t nNeed = uint64_t(nWords) * kWord + uint64_t(nStart) * 4 + uint64_t(nIds) * 4 +
                           uint64_t(nFolded) * 2 + uint64_t(nShown) * 2;
    if (nSize - at != nNeed)
        return 0;
    const char* pWords = p + at;
    const char* pStart = pWords + size_t(nWords) * kWord;
    const char* pIds = pStart + size_t(nStart) * 4;
    const char* pFolded = pIds + size_t(nIds) * 4;
    const char* pShown = pFolded + size_t(nFolded) * 2;
    m_foldedPool.clear();
    m_shownPool.clear();
    m_words.clear();
    m_start.clear();
    m_ids.clear();
    m_pWords = reinterpret_cast<const WORD*>(pWords);
    m_nWords = nWords;
    m_pStart = reinterpret_cast<const uint32_t*>(pStart);
    m_nStart = nStart;
    m_pIds = reinterpret_cast<const uint32_t*>(pIds);
    m_nIds = nIds;
    m_foldedView = std::u16string_view(reinterpret_cast<const char16_t*>(pFolded), nFolded);
    m_shownView = std::u16string_view(reinterpret_cast<const char16_t*>(pShown), nShown);
    m_nShift = int(nShift);
    m_pImage = std::move(pImage);
    m_nImage = nSize;
    m_bFinished = 1;
    return 1;
}
