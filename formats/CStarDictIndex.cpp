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
// .idx.ebi layout (written by this reader beside the index; the .syn gets
// the same as .syn.ebi), little-endian:
//   4   "QXSP"
//   u32 entries per page (CStarDictWordList::kPage)
//   u32 entries in the index
//   u32 index bytes the entries were read from
//   u32 per page: byte offset of the page's first entry in the index
//   u32 per page: the key of that entry's word (CStarDictWordList::PageKey)
// It is mapped and used in place only when it is not older than the index,
// its numbers agree with the index (entries at most wordcount, the same
// bytes) and its pages pass CStarDictWordList::Adopt's checks; otherwise
// the index is walked again and the file rewritten.
#include "formats/CStarDictIndex.h"

#include "storage/CFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "storage/GzipWhole.h"

namespace {

constexpr size_t kEbiHead = 16;
// Indexes up to this size have their offset files checked through the
// mapping rather than read through a descriptor.
constexpr size_t kPeekThroughFile = 256 * 1024;
constexpr char kEbiMagic[4] = {'Q', 'X', 'S', 'P'};

uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLE32(uint8_t* q, uint32_t v)
{
    q[0] = uint8_t(v);
    q[1] = uint8_t(v >> 8);
    q[2] = uint8_t(v >> 16);
    q[3] = uint8_t(v >> 24);
}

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
    // The plain index when there is one; the gzipped one only when not.
    const bool bPlain = m_map.Open(idxPath) == 1;
    if (bPlain) {
        m_p = m_map.Data();
        m_n = m_map.Size();
    } else {
        std::error_code ec;
        if (std::filesystem::exists(idxPath, ec))
            return 0;   // there, but empty or unreadable
        if (!InflateGzipFile(idxGzPath, kGzipWholeLimit, m_inflated))
            return 0;
        m_p = m_inflated.data();
        m_n = m_inflated.size();
    }
    if (m_n != nIdxFileSize) {
        char sz[160];
        if (m_n < nIdxFileSize)
            std::snprintf(sz, sizeof sz, "truncated: %zu of %u bytes; the last headwords are missing", m_n,
                          nIdxFileSize);
        else
            std::snprintf(sz, sizeof sz, "longer than stated: %zu of %u bytes; the headwords past byte %u are not read",
                          m_n, nIdxFileSize, nIdxFileSize);
        m_sWarning = sz;
    }
    if (m_n > nIdxFileSize)
        m_n = nIdxFileSize;
    if (!LoadOffsetFile(ebiPath, bPlain ? idxPath : idxGzPath, nWordCount)) {
        if (m_list.Build(m_p, m_n, m_nTail, nWordCount) == 0) {
            Close();
            return 0;
        }
        WriteOffsetFile(ebiPath);
    }
    return 1;
}

int CStarDictIndex::LoadList(const std::filesystem::path& path, const std::filesystem::path& ebiPath, size_t nTail,
                             uint32_t nMax)
{
    Close();
    m_nTail = nTail;
    if (!m_map.Open(path))
        return 0;
    m_p = m_map.Data();
    m_n = m_map.Size();
    if (m_n > UINT32_MAX)
        m_n = UINT32_MAX;   // the page offsets are 32-bit
    if (!LoadOffsetFile(ebiPath, path, nMax)) {
        if (m_list.Build(m_p, m_n, m_nTail, nMax) == 0) {
            Close();
            return 0;
        }
        if (!ebiPath.empty())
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
    m_sWarning.clear();
}

int CStarDictIndex::LoadOffsetFile(const std::filesystem::path& ebiPath, const std::filesystem::path& sourcePath,
                                   uint32_t nWordCount)
{
    // The file is mapped and used in place, so it holds the host's numbers
    // only on little-endian hosts; elsewhere the index is walked.
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    // An offset file older than the index it describes is not trusted. A
    // mapped index's time is the one its mapping saw.
    struct timespec src{};
    if (m_map.Data()) {
        src = m_map.ModTime();
    } else {
        struct stat st{};
        if (::stat(sourcePath.c_str(), &st) != 0)
            return 0;
        src = st.st_mtim;
    }
    if (!m_ebiMap.Open(ebiPath))
        return 0;
    const struct timespec& ebi = m_ebiMap.ModTime();
    if (ebi.tv_sec < src.tv_sec || (ebi.tv_sec == src.tv_sec && ebi.tv_nsec < src.tv_nsec) ||
        m_ebiMap.Size() < kEbiHead)
        return Refuse();
    const uint8_t* h = m_ebiMap.Data();
    const uint32_t nCount = LE32(h + 8);
    const uint64_t nPages = (uint64_t(nCount) + CStarDictWordList::kPage - 1) / CStarDictWordList::kPage;
    if (std::memcmp(h, kEbiMagic, 4) != 0 || LE32(h + 4) != CStarDictWordList::kPage || nCount == 0 ||
        nCount > nWordCount || LE32(h + 12) != m_n || m_ebiMap.Size() != kEbiHead + nPages * 8)
        return Refuse();
    const auto* pPages = reinterpret_cast<const uint32_t*>(h + kEbiHead);
    // The checks read a large index through a descriptor, leaving its
    // mapping untouched; a small one through the mapping, which a few
    // faults bring in whole (fewer than the reads would be, and the lookup
    // that follows reads there anyway).
    const bool bPeekFile = m_inflated.empty() && m_n > kPeekThroughFile;
    const int fd = bPeekFile ? ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    m_bFromEbi = m_list.Adopt(m_p, m_n, m_nTail, pPages, pPages + nPages, nCount, fd) == 1;
    if (fd >= 0)
        ::close(fd);
    if (!m_bFromEbi)
        m_ebiMap.Close();
    return m_bFromEbi;
}

int CStarDictIndex::Refuse()
{
    m_ebiMap.Close();
    return 0;
}

void CStarDictIndex::WriteOffsetFile(const std::filesystem::path& ebiPath)
{
    const uint32_t* pPages = m_list.Pages();
    const uint32_t* pKeys = m_list.PageKeys();
    const size_t nPages = m_list.PageCount();
    std::vector<uint8_t> raw(kEbiHead + nPages * 8);
    std::memcpy(raw.data(), kEbiMagic, 4);
    PutLE32(raw.data() + 4, CStarDictWordList::kPage);
    PutLE32(raw.data() + 8, m_list.Count());
    PutLE32(raw.data() + 12, uint32_t(m_n));
    for (size_t i = 0; i < nPages; ++i) {
        PutLE32(raw.data() + kEbiHead + i * 4, pPages[i]);
        PutLE32(raw.data() + kEbiHead + (nPages + i) * 4, pKeys[i]);
    }
    // Written under a name of this writer's own and renamed over the old
    // file: another program may have the old one mapped (cut in place, its
    // pages would fault), or be writing a table of its own at the same time.
    const std::filesystem::path temp = UniqueTempName(ebiPath);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return;  // a read-only folder: the table stays in memory only
    size_t nDone = 0;
    while (nDone < raw.size()) {
        const ssize_t nPut = ::write(fd, raw.data() + nDone, raw.size() - nDone);
        if (nPut <= 0)
            break;
        nDone += size_t(nPut);
    }
    const bool bWritten = ::close(fd) == 0 && nDone == raw.size();
    m_bWroteEbi = bWritten && ::rename(temp.c_str(), ebiPath.c_str()) == 0;
    if (!m_bWroteEbi)
        ::unlink(temp.c_str());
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
