// CStarDictIndex.cpp -- loading the .idx and its .ebi offset file.
//
// .idx layout: entries back to back, no header, sorted ASCII-case-blind:
//   word     UTF-8 bytes ending in 0x00
//   offset   u32 big-endian (u64 when idxoffsetbits=64): record start in
//            the uncompressed data
//   size     u32 big-endian: record length
// Only the first idxfilesize bytes are read; a file shorter than that is
// read as far as its last complete entry.
//
// .idx.ebi layout (written by this reader beside the index): exactly one
// u32 little-endian per entry, the byte offset of the entry within the
// index, in file order; no header. It is mapped and used in place only when
// it is not older than the index, holds exactly wordcount offsets and passes
// CStarDictWordList::Adopt's checks; otherwise the index is walked again and
// the file rewritten. An index holding fewer entries than wordcount gets
// no offset file, since it could never match.
#include "formats/CStarDictIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <system_error>

#include "storage/GzipWhole.h"

namespace {

constexpr size_t kEbiEntry = 4;

uint64_t ReadBE(const uint8_t* p, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

}  // namespace

int CStarDictIndex::Load(const std::filesystem::path& idxPath, const std::filesystem::path& idxGzPath,
                         const std::filesystem::path& ebiPath, uint32_t nWordCount, uint32_t nIdxFileSize,
                         uint32_t nOffsetBits)
{
    Close();
    if (nWordCount == 0 || nIdxFileSize == 0)
        return 0;
    m_nTail = nOffsetBits == 64 ? 12 : 8;
    std::error_code ec;
    const bool bPlain = std::filesystem::exists(idxPath, ec);
    if (bPlain) {
        if (!m_map.Open(idxPath))
            return 0;
        m_p = m_map.Data();
        m_n = m_map.Size();
    } else {
        if (!InflateGzipFile(idxGzPath, kGzipWholeLimit, m_inflated))
            return 0;
        m_p = m_inflated.data();
        m_n = m_inflated.size();
    }
    if (m_n > nIdxFileSize)
        m_n = nIdxFileSize;
    if (!LoadOffsetFile(ebiPath, bPlain ? idxPath : idxGzPath, nWordCount)) {
        if (m_list.Build(m_p, m_n, m_nTail, nWordCount) == 0) {
            Close();
            return 0;
        }
        if (m_list.Count() == nWordCount)
            WriteOffsetFile(ebiPath);
    }
    return 1;
}

void CStarDictIndex::Close()
{
    m_list.Clear();
    m_ebiMap.Close();
    m_map.Close();
    m_inflated.clear();
    m_inflated.shrink_to_fit();
    m_p = nullptr;
    m_n = 0;
    m_bFromEbi = false;
    m_bWroteEbi = false;
}

int CStarDictIndex::LoadOffsetFile(const std::filesystem::path& ebiPath, const std::filesystem::path& sourcePath,
                                   uint32_t nWordCount)
{
    // The file is mapped and used in place, so it holds the host's numbers
    // only on little-endian hosts; elsewhere the index is walked.
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    // An offset file older than the index it describes is not trusted.
    struct stat src{};
    struct stat ebi{};
    if (::stat(sourcePath.c_str(), &src) != 0 || ::stat(ebiPath.c_str(), &ebi) != 0 ||
        uint64_t(ebi.st_size) != uint64_t(nWordCount) * kEbiEntry ||
        ebi.st_mtim.tv_sec < src.st_mtim.tv_sec ||
        (ebi.st_mtim.tv_sec == src.st_mtim.tv_sec && ebi.st_mtim.tv_nsec < src.st_mtim.tv_nsec))
        return 0;
    if (!m_ebiMap.Open(ebiPath) || m_ebiMap.Size() != size_t(nWordCount) * kEbiEntry) {
        m_ebiMap.Close();
        return 0;
    }
    m_bFromEbi = m_list.Adopt(m_p, m_n, m_nTail, reinterpret_cast<const uint32_t*>(m_ebiMap.Data()),
                              nWordCount) == 1;
    if (!m_bFromEbi)
        m_ebiMap.Close();
    return m_bFromEbi;
}

void CStarDictIndex::WriteOffsetFile(const std::filesystem::path& ebiPath)
{
    const uint32_t* offsets = m_list.Offsets();
    std::vector<uint8_t> raw(size_t(m_list.Count()) * kEbiEntry);
    for (size_t i = 0; i < m_list.Count(); ++i) {
        uint8_t* q = raw.data() + i * kEbiEntry;
        q[0] = uint8_t(offsets[i]);
        q[1] = uint8_t(offsets[i] >> 8);
        q[2] = uint8_t(offsets[i] >> 16);
        q[3] = uint8_t(offsets[i] >> 24);
    }
    const int fd = ::open(ebiPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;  // a read-only folder: the table stays in memory only
    size_t nDone = 0;
    while (nDone < raw.size()) {
        const ssize_t nPut = ::write(fd, raw.data() + nDone, raw.size() - nDone);
        if (nPut <= 0)
            break;
        nDone += size_t(nPut);
    }
    m_bWroteEbi = ::close(fd) == 0 && nDone == raw.size();
}

int CStarDictIndex::Entry(uint32_t i, STARDICT_ENTRY* pEntry) const
{
    if (i >= m_list.Count() || !pEntry)
        return 0;
    pEntry->word = m_list.Word(i);
    pEntry->nIdxOffset = m_list.Offset(i);
    const uint8_t* t = reinterpret_cast<const uint8_t*>(pEntry->word.data()) + pEntry->word.size() + 1;
    const size_t nOffsetBytes = m_nTail - 4;
    pEntry->nDataOffset = ReadBE(t, nOffsetBytes);
    pEntry->nDataSize = uint32_t(ReadBE(t + nOffsetBytes, 4));
    return 1;
}
