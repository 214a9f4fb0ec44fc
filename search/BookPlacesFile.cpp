// BookPlacesFile.cpp -- where a book's headwords lead, on disk beside the
// book's headword index, so a process that reads that index maps this too
// instead of walking the book's index pages again.
// Layout (integers little-endian):
//   0   8   "QXPLACE1"
//   8   4   stamp length S
//   12  S   stamp (the book file's size and modification time)
//   ..      zero bytes up to a multiple of 4
//   ..  4   record count R
//   ..  4   pool units P
//   ..  20R records, sorted by headword: headword offset u32, length u32,
//           text page u32, heading page u32, text offset i16, heading
//           offset i16 (the in-memory RECORD of a little-endian machine)
//   ..  2P  headword pool (UTF-16LE)
// A file whose stamp differs or whose size is not exactly this is not
// taken. Records are taken as they are: one running outside the pool reads
// the part inside it, records out of order give wrong places, never a read
// outside the file.
#include "match/IndexFileIo.h"
#include "search/CBookPlaces.h"

#include <bit>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'P', 'L', 'A', 'C', 'E', '1'};
constexpr size_t kFixedHead = 12;    // magic, stamp length
constexpr size_t kCounts = 8;
constexpr size_t kRecord = 20;

}  // namespace

int CBookPlaces::Save(const std::filesystem::path& path, const std::string& stamp) const
{
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    if (m_pImage || stamp.size() > 0xFFFF || m_poolView.size() > 0xFFFFFFFFu || m_nRecords > 0xFFFFFFFFu)
        return 0;
    std::string out(kMagic, sizeof(kMagic));
    PutIndex32(out, uint32_t(stamp.size()));
    out += stamp;
    out.resize(AlignIndex4(out.size()), '\0');
    PutIndex32(out, uint32_t(m_nRecords));
    PutIndex32(out, uint32_t(m_poolView.size()));
    out.append(reinterpret_cast<const char*>(m_pRecords), m_nRecords * kRecord);
    out.append(reinterpret_cast<const char*>(m_poolView.data()), m_poolView.size() * 2);
    return WriteIndexFile(path, out);
}

int CBookPlaces::Load(const std::filesystem::path& path, const std::string& stamp)
{
    size_t nSize = 0;
    std::shared_ptr<const char> image = MapIndexFile(path, kFixedHead, &nSize);
    if (!image)
        return 0;
    return Take(std::move(image), nSize, stamp);
}

int CBookPlaces::LoadBytes(const std::string& bytes, const std::string& stamp)
{
    return Take(CopyIndexImage(bytes), bytes.size(), stamp);
}

int CBookPlaces::Take(std::shared_ptr<const char> pImage, size_t nSize, const std::string& stamp)
{
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    const char* p = pImage.get();
    size_t at = IndexCountsAt(p, nSize, kMagic, kFixedHead, 8, stamp, kCounts);
    if (at == 0)
        return 0;
    const uint32_t nRecords = GetIndex32(p + at);
    const uint32_t nPool = GetIndex32(p + at + 4);
    at += kCounts;
    if (uint64_t(nSize - at) != uint64_t(nRecords) * kRecord + uint64_t(nPool) * 2)
        return 0;
    m_pool.clear();
    m_records.clear();
    m_last.clear();
    m_pRecords = reinterpret_cast<const RECORD*>(p + at);
    m_nRecords = nRecords;
    m_poolView = std::u16string_view(reinterpret_cast<const char16_t*>(p + at + size_t(nRecords) * kRecord), nPool);
    m_pImage = std::move(pImage);
    return 1;
}
