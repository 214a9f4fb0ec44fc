// ZioSebxa.cpp -- S-EBXA books (file kind 2).
//
// Index file: 128-byte header ("SSEDINFO" at 0, u8 component count at 77),
// then 48-byte component records:
//   0  2  not read          2  1  listing flag (0xFF: not in page 1)
//   3  1  index id          4  4  first page     8  4  last page
//   12 4  listing bytes     16 1  not read       17 31 data file name
//                                                      (Shift_JIS, NUL-ended)
// Data file: 64-byte header ("SSEDDATA" at 0, u16 block count B at 22),
// then B u32 block offsets at 64. Block j holds pages first + 16j to
// first + 16j + 15 and runs from offset j to offset j + 1 (the last block to
// the end of the file). A block: 2 bytes not read, u16 token count T, the
// fill byte, then T tokens b0 b1 b2: copy b1 mod 16 bytes from ring position
// (b0 * 16 + b1 div 16 + r) mod 4080, then the literal b2; the ring (4080
// bytes, filled with the fill byte) is written at r as the output grows.
// Integers are big-endian. Page 1 of the book is built here as an index page
// from the listed components.
#include "storage/ZioSebxa.h"

#include <cstring>
#include <sys/types.h>

#include "storage/FileFind.h"
#include "storage/ZioIo.h"
#include "text/JCode.h"
#include "text/PathText.h"

namespace {

constexpr size_t kInfoHeaderSize = 128;
constexpr size_t kCountOffset = 77;
constexpr size_t kRecordSize = 48;
constexpr size_t kNameOffset = 17;
constexpr size_t kNameSize = 31;
constexpr size_t kDataHeaderSize = 64;
constexpr size_t kBlockCountOffset = 22;
constexpr int32_t kBlockSize = 32768;
constexpr uint32_t kBlockPages = 16;
constexpr uint32_t kBlockMax = 65536;
constexpr size_t kTokensAt = 5;
constexpr size_t kRingSize = 4080;
constexpr size_t kEntriesAt = 16;
constexpr size_t kEntrySize = 16;

// Opens the data file and loads its offset table; 1 on success.
int PrepareComponent(ZIO_Component& c)
{
    if (c.bBroken || c.path.empty())
        return 0;
    if (c.file)
        return 1;
    c.bBroken = true;
    c.file.reset(std::fopen(c.path.c_str(), "rb"));
    if (!c.file)
        return 0;
    uint8_t head[kDataHeaderSize];
    if (ZioReadOn(c.file.get(), head, sizeof head) != sizeof head || std::memcmp(head, "SSEDDATA", 8) != 0)
        return 0;
    c.blockCount = ZioBE16(head + kBlockCountOffset);
    std::vector<uint8_t> table(size_t(c.blockCount) * 4);
    if (ZioReadOn(c.file.get(), table.data(), table.size()) != table.size())
        return 0;
    c.offsets.resize(c.blockCount);
    for (uint32_t j = 0; j < c.blockCount; ++j)
        c.offsets[j] = ZioBE32(table.data() + 4 * j);
    c.bBroken = false;
    return 1;
}

// Decodes the block in pIn (nIn bytes) into the 32768-byte pOut.
void DecodeBlock(const uint8_t* pIn, size_t nIn, uint8_t* pOut)
{
    std::memset(pOut, 0, kBlockSize);
    size_t nTokens = ZioBE16(pIn + 2);
    if (nTokens > (nIn - kTokensAt) / 3)
        nTokens = (nIn - kTokensAt) / 3;
    uint8_t ring[kRingSize];
    std::memset(ring, pIn[4], sizeof ring);
    size_t r = 0, nOut = 0;
    auto put = [&](uint8_t b) {
        ring[r] = b;
        r = (r + 1) % kRingSize;
        pOut[nOut++] = b;
    };
    for (size_t t = 0; t < nTokens; ++t) {
        const bool bLast = t + 1 == nTokens;
        const uint8_t* tok = pIn + kTokensAt + 3 * t;
        size_t q = size_t(tok[0]) * 16 + tok[1] / 16;
        size_t nLen = tok[1] % 16;
        for (size_t i = 0; i < nLen; ++i) {
            if (nOut == size_t(kBlockSize) || (bLast && nOut % kZioPageSize == 0))
                return;
            put(ring[(q + r) % kRingSize]);
        }
        if (nOut == size_t(kBlockSize) || (bLast && nOut % kZioPageSize == 0))
            return;
        put(tok[2]);
    }
}

// Fills slot nSlot with block j of c; 1 on success.
int LoadBlock(ZIO_Info& info, ZIO_Component& c, uint32_t j, int nSlot)
{
    if (!PrepareComponent(c) || j >= c.blockCount)
        return 0;
    uint64_t nStart = c.offsets[j];
    uint64_t nEnd = j + 1 < c.blockCount ? c.offsets[j + 1] : 0;
    if (j + 1 >= c.blockCount) {
        if (fseeko(c.file.get(), 0, SEEK_END) != 0)
            return 0;
        off_t nSize = ftello(c.file.get());
        if (nSize < 0)
            return 0;
        nEnd = uint64_t(nSize);
    }
    if (nStart >= nEnd || nEnd - nStart > kBlockMax)
        return 0;
    const size_t nLen = size_t(nEnd - nStart);
    if (nLen > info.blockBuf.size()) {
        info.nBlockCap = uint32_t((nLen / kZioPageSize + 1) * kZioPageSize);
        info.blockBuf.resize(info.nBlockCap);
    }
    if (nLen < kTokensAt || ZioReadAt(c.file.get(), int64_t(nStart), info.blockBuf.data(), nLen) != nLen)
        return 0;
    DecodeBlock(info.blockBuf.data(), nLen, info.slotBuf[size_t(nSlot)].data());
    return 1;
}

void BuildIndexPage(ZIO_Info& info)
{
    info.indexPage.assign(kZioPageSize, 0);
    const size_t nMax = (kZioPageSize - kEntriesAt) / kEntrySize;
    size_t nListed = 0;
    for (const ZIO_Component& c : info.components) {
        if (c.path.empty() || c.listFlag == 0xFF || nListed == nMax)
            continue;
        uint8_t* e = info.indexPage.data() + kEntriesAt + nListed * kEntrySize;
        e[0] = c.indexId;
        e[1] = 0;
        uint32_t nPages = c.indexId == 0xFF ? 1 : c.pageCount;
        for (int i = 0; i < 4; ++i) {
            e[2 + i] = uint8_t(c.firstPage >> (24 - 8 * i));
            e[6 + i] = uint8_t(nPages >> (24 - 8 * i));
        }
        std::memcpy(e + 10, c.listing, 4);
        ++nListed;
    }
    info.indexPage[0] = uint8_t(nListed >> 8);
    info.indexPage[1] = uint8_t(nListed);
}

}  // namespace

int ZioSebxaOpen(ZIO_Info& info, const std::filesystem::path& folder)
{
    ZioAllocSlots(info, kBlockSize);
    info.blockBuf.assign(kBlockSize, 0);
    info.nBlockCap = kBlockSize;
    uint8_t head[kInfoHeaderSize];
    if (ZioReadAt(info.file.get(), 0, head, sizeof head) != sizeof head)
        return -1;
    const size_t nCount = head[kCountOffset];
    for (size_t i = 0; i < nCount; ++i) {
        uint8_t rec[kRecordSize];
        if (ZioReadOn(info.file.get(), rec, sizeof rec) != sizeof rec)
            break;
        ZIO_Component c;
        c.listFlag = rec[2];
        c.indexId = rec[3];
        c.firstPage = ZioBE32(rec + 4);
        c.lastPage = ZioBE32(rec + 8);
        c.pageCount = c.lastPage >= c.firstPage ? c.lastPage - c.firstPage + 1 : 0;
        std::memcpy(c.listing, rec + 12, 4);
        size_t nName = 0;
        while (nName < kNameSize && rec[kNameOffset + nName] != 0)
            ++nName;
        c.name.assign(reinterpret_cast<const char*>(rec + kNameOffset), nName);
        char16_t wide[kNameSize + 1];
        int nWide = _mbstowcs(wide, c.name.c_str(), int(nName));
        const std::u16string wideName(wide, size_t(nWide));
        // A data file lies in the index file's folder: a name with a folder
        // separator would reach outside the book and is treated as missing.
        std::filesystem::path found;
        if (nWide > 0 && wideName.find(u'/') == std::u16string::npos)
            found = FindFileNoCase(folder, ToFsPath(wideName).string());
        std::error_code ec;
        if (!found.empty() && std::filesystem::is_regular_file(found, ec))
            c.path = found.string();
        if (int64_t(c.lastPage) * kZioPageSize > info.orgSize)
            info.orgSize = int64_t(c.lastPage) * kZioPageSize;
        info.components.push_back(std::move(c));
    }
    info.nComponents = int16_t(info.components.size());
    BuildIndexPage(info);
    return 0;
}

int ZioSebxaRead(ZIO_Info& info, uint8_t* pOut)
{
    const uint32_t page = info.page;
    if (page == 1) {
        std::memcpy(pOut, info.indexPage.data(), kZioPageSize);
        return kZioPageSize;
    }
    ZIO_Component* pComp = nullptr;
    for (ZIO_Component& c : info.components) {
        if (!c.path.empty() && page >= c.firstPage && page - c.firstPage < c.pageCount) {
            pComp = &c;
            break;
        }
    }
    if (!pComp)
        return ZioNoPage(pOut);
    const uint32_t j = (page - pComp->firstPage) / kBlockPages;
    const size_t nInSlot = size_t((page - pComp->firstPage) % kBlockPages) * kZioPageSize;
    for (int i = 0; i < kZioSlotCount; ++i) {
        uint32_t nHeld = info.slotPage[size_t(i)];
        if (nHeld != 0 && info.slotBase[size_t(i)] == pComp->firstPage && nHeld >= pComp->firstPage &&
            (nHeld - pComp->firstPage) / kBlockPages == j)
            return ZioDeliver(info, i, nInSlot, pOut, pComp->firstPage);
    }
    int nSlot = ZioTakeSlot(info);
    if (!LoadBlock(info, *pComp, j, nSlot))
        return ZioNoPage(pOut);
    return ZioDeliver(info, nSlot, nInSlot, pOut, pComp->firstPage);
}
