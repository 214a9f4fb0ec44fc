// CBookFile.cpp -- opening a subbook's text file and reading its index table.
//
// Index table, at the index page of the text file (EB: page 1 of START;
// EPWING: page indexPage of HONMON; S-EBXA: page 1 of the .IDX file):
//   0   word    entry count, 1..255 (anything else refuses the file)
//   2   byte    book type
//   4   byte    treatment of the index creation information:
//               0 per entry validity flag, 1 meaningless, 2 all valid
//   16 + 16k    entry k:
//        0 byte   index id
//        2 long   first page (0: unused entry)
//        6 long   page count
//       10 byte   validity flag
//       11 3 bytes  index style
//   16 + 16n    16 bytes of display information
// The first 16 bytes and the display information are kept as they are.
// A table of more than 126 entries runs on into the following pages; those
// are read as well, and a table that runs past the end of the file is refused.
#include "reader/CBookFile.h"

#include <algorithm>

#include <cstring>

#include "reader/BookLayout.h"
#include "reader/IndexNames.h"
#include "storage/CZio.h"
#include "storage/FileFind.h"

using namespace BookLayout;

namespace {

uint32_t Long(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Pages the table of n entries covers (header, entries, display information).
constexpr int kTableMaxBytes = kIndexHeaderSize + kIndexEntrySize * kIndexMaxEntries + kDisplayInfoSize;
constexpr int kTableMaxPages = (kTableMaxBytes + kPageSize - 1) / kPageSize;

}  // namespace

CBookFile::CBookFile() = default;

CBookFile::~CBookFile()
{
    Close();
}

void CBookFile::Close()
{
    if (m_pZio)
        m_pZio->zClose();
    m_pZio.reset();
    m_nEntries = 0;
    m_nIterator = 0;
    m_nCachedPage = -1;
    m_szPath.clear();
}

int CBookFile::IsOpen() const
{
    return m_pZio != nullptr;
}

int CBookFile::Open(const std::filesystem::path& folder, const std::filesystem::path& name, int bEpwing,
                    uint32_t nIndexPage, int nBlockMode)
{
    Close();
    m_bEpwing = bEpwing ? 1 : 0;
    m_nBlockMode = nBlockMode;
    m_szFolder = folder;
    std::memset(m_header, 0, sizeof(m_header));
    std::memset(m_displayInfo, 0, sizeof(m_displayInfo));

    std::filesystem::path found = FindBookFile(folder, name.native());
    if (found.empty())
        return -1;
    m_pZio = std::make_unique<CZio>();
    if (m_pZio->zOpen(found, nBlockMode) != 0) {
        Close();
        return -1;
    }
    m_szPath = found;

    if (nIndexPage < 1)
        nIndexPage = 1;
    uint8_t table[kTableMaxPages * kPageSize] = {};
    if (m_pZio->zSeek(nIndexPage) != 0 || m_pZio->zRead(table) < 1) {
        Close();
        return -1;
    }
    std::memcpy(m_header, table, kHeaderSize);
    int nCount = table[kIndexCount] << 8 | table[kIndexCount + 1];
    if (nCount < 1 || nCount > kIndexMaxEntries) {
        Close();
        return -1;
    }
    const int nBytes = kIndexHeaderSize + kIndexEntrySize * nCount + kDisplayInfoSize;
    for (int nPage = 1; nPage * kPageSize < nBytes; ++nPage) {
        if (m_pZio->zRead(table + nPage * kPageSize) < 1) {
            Close();
            return -1;
        }
    }
    m_nBookType = table[kIndexBookType];
    if (!m_entries)
        m_entries = std::make_unique<INDEX_ENTRY[]>(kMaxEntries);
    for (int k = 0; k < nCount; ++k) {
        const uint8_t* p = table + kIndexHeaderSize + kIndexEntrySize * k;
        INDEX_ENTRY& e = m_entries[k];
        e = INDEX_ENTRY();
        e.id = p[kEntryId];
        e.firstPage = Long(p + kEntryFirstPage);
        e.pageCount = Long(p + kEntryPageCount);
        e.validity = p[kEntryValidity];
        std::memcpy(e.style, p + kEntryStyle, 3);
    }
    std::memcpy(m_displayInfo, table + kIndexHeaderSize + kIndexEntrySize * nCount, kDisplayInfoSize);
    m_nEntries = nCount;
    m_nCachedPage = -1;
    return 0;
}

const uint8_t* CBookFile::ReadBlock(uint32_t nPage)
{
    if (!m_pZio)
        return nullptr;
    if (m_nCachedPage == int64_t(nPage))
        return m_cache.get();
    m_nCachedPage = -1;
    if (!m_cache)
        m_cache = std::make_unique<uint8_t[]>(kBlockSize);
    if (m_pZio->zSeek(nPage) != 0 || m_pZio->zRead(m_cache.get()) < 1)
        return nullptr;
    m_nCachedPage = nPage;
    return m_cache.get();
}

uint32_t CBookFile::GetPageCount() const
{
    if (!m_pZio)
        return 0;
    int64_t nSize = m_pZio->zGetSize();
    if (nSize <= 0)
        return 0;
    return uint32_t(std::min<int64_t>((nSize + kBlockSize - 1) / kBlockSize, UINT32_MAX));
}

const INDEX_ENTRY* CBookFile::FirstEntry()
{
    m_nIterator = 0;
    return NextEntry();
}

const INDEX_ENTRY* CBookFile::NextEntry()
{
    while (m_nIterator < m_nEntries) {
        const INDEX_ENTRY* p = &m_entries[m_nIterator++];
        if (p->firstPage != 0)
            return p;
    }
    return nullptr;
}

const INDEX_ENTRY* CBookFile::FindEntry(uint8_t id) const
{
    for (int k = 0; k < m_nEntries; ++k)
        if (m_entries[k].id == id && m_entries[k].firstPage != 0)
            return &m_entries[k];
    return nullptr;
}

const char* CBookFile::IndexName(unsigned id) const
{
    return ::IndexName(id, !m_bEpwing);
}

const INDEX_ENTRY* CBookFile::GetEntry(int k) const
{
    return k >= 0 && k < m_nEntries ? &m_entries[k] : nullptr;
}
