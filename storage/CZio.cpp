// CZio.cpp -- opening a book file, telling its form from its first bytes and
// name, and handing out pages. The compressed forms live in ZioEbzip,
// ZioEpwing, ZioEbxac and ZioSebxa; plain files are read directly.
// Recognition order: "EBZip" at offset 0; "SSEDINFO" at offset 0; for a
// name not ending in "START", the EPWING header test; for a START file, the
// EBXA-C areas on page 1; otherwise the file is plain.
#include "storage/CZio.h"

#include <cstring>
#include <filesystem>
#include <sys/types.h>
#include <zlib.h>

#include "storage/EbzipLayout.h"
#include "storage/FileFind.h"
#include "storage/ZioEbxac.h"
#include "storage/ZioEbzip.h"
#include "storage/ZioEpwing.h"
#include "storage/ZioIo.h"
#include "storage/ZioSebxa.h"

namespace {

constexpr size_t kProbeSize = 32;
constexpr char kSebxaMagic[] = "SSEDINFO";

// 1 when the file name, without a CD-ROM suffix, ends in "START".
int EndsInStart(const std::filesystem::path& path)
{
    std::string name = StripCdromSuffix(path.filename().string());
    if (name.size() < 5)
        return 0;
    return SameBookName(name.substr(name.size() - 5), "START");
}

}  // namespace

CZio::CZio() = default;

CZio::~CZio()
{
    zClose();
}

int CZio::zOpen(const std::filesystem::path& path, int ver)
{
    // A failed open leaves the reader closed, so later reads give no page
    // instead of working on a half-prepared record.
    int nResult = Open(path, ver);
    if (nResult != 0)
        zClose();
    return nResult;
}

int CZio::Open(const std::filesystem::path& path, int ver)
{
    zClose();
    m_info.page = 1;
    std::filesystem::path found = ResolvePathNoCase(path);
    if (found.empty())
        found = path;
    m_szPath = found;
    m_info.file.reset(std::fopen(found.c_str(), "rb"));
    if (!m_info.file)
        return -1;
    uint8_t head[kProbeSize];
    size_t nHead = ZioReadOn(m_info.file.get(), head, sizeof head);
    if (fseeko(m_info.file.get(), 0, SEEK_END) != 0)
        return -1;
    off_t nSize = ftello(m_info.file.get());
    if (nHead < kProbeSize || nSize < 0)
        return -1;
    m_info.fileSize = int64_t(nSize);
    m_info.slotPage.fill(0);
    m_info.nCurSlot = 0;

    if (std::memcmp(head, ebzip::kMagic, ebzip::kMagicSize) == 0) {
        if (ZioEbzipOpen(m_info, head) != 0)
            return -1;
    } else if (std::memcmp(head, kSebxaMagic, 8) == 0) {
        m_info.type = kZioSebxa;
        m_szPath = found.parent_path();
        if (ZioSebxaOpen(m_info, found.parent_path()) != 0)
            return -1;
    } else if (!EndsInStart(found)) {
        if (ZioEpwingTest(head, m_info.fileSize))
            ZioEpwingOpen(m_info, head, ver);
    } else {
        ZioEbxacOpen(m_info);
    }
    if (m_info.type == kZioPlain)
        m_info.orgSize = m_info.fileSize;
    return zSeek(1);
}

int CZio::zSeek(uint32_t page)
{
    if (page == 0 || !m_info.file)
        return -1;
    if (m_info.type == kZioPlain &&
        fseeko(m_info.file.get(), off_t(int64_t(page - 1) * kZioPageSize), SEEK_SET) != 0)
        return -1;
    m_info.page = page;
    return 0;
}

int CZio::zRead(uint8_t* pBuffer)
{
    if (!pBuffer)
        return 0;
    if (m_info.page == 0 || !m_info.file)
        return ZioNoPage(pBuffer);
    int n = ReadPage(pBuffer);
    if (n > 0)
        ++m_info.page;
    return n;
}

int CZio::ReadPage(uint8_t* pBuffer)
{
    switch (m_info.type) {
    case kZioPlain: {
        size_t n = ZioReadOn(m_info.file.get(), pBuffer, kZioPageSize);
        if (n == 0)
            return 0;
        std::memset(pBuffer + n, 0, kZioPageSize - n);
        return int(n);
    }
    case kZioEbzip:
        return ZioEbzipRead(m_info, pBuffer);
    case kZioSebxa:
        return ZioSebxaRead(m_info, pBuffer);
    case kZioEpwing45:
    case kZioEpwing6:
        return ZioEpwingRead(m_info, pBuffer);
    case kZioEbxac:
        return ZioEbxacRead(m_info, pBuffer);
    default:
        return ZioNoPage(pBuffer);
    }
}

void CZio::zClose()
{
    m_info = ZIO_Info{};
    m_szPath.clear();
}

ZIO_Info* CZio::zGetInfo()
{
    return &m_info;
}

int64_t CZio::zGetSize() const
{
    return m_info.orgSize;
}

int CZio::zVerifyCRC()
{
    if (m_info.type != kZioEbzip)
        return -2;
    if (zSeek(1) != 0)
        return -1;
    uint8_t page[kZioPageSize];
    uLong adler = adler32(0L, Z_NULL, 0);
    uint64_t nLeft = uint64_t(m_info.orgSize);
    while (nLeft > 0) {
        if (zRead(page) < 1)
            return -1;
        uInt n = nLeft < kZioPageSize ? uInt(nLeft) : uInt(kZioPageSize);
        adler = adler32(adler, page, n);
        nLeft -= n;
    }
    return uint32_t(adler) == m_info.crc ? 0 : -1;
}
