// ZioEbxac.cpp -- the EBXA-C compressed START file (file kind 5).
//
// Page 1 is a book index page: u16 entry count at 0, 16-byte entries from
// offset 16 (id at 0, u32 first page at 2, u32 page count at 6). Id 0x00 is
// the text area, 0x21 the compressed-data area, 0x22 the location table.
// The location table holds 512 u32 values per page; with an implicit 0 in
// front, values k and k + 1 are start and end of unit k, counted from the
// first byte of the compressed-data area. Unit k is text pages
// first + 2k and first + 2k + 1 (4096 bytes), coded as byte-oriented LZSS:
// a flag byte whose bits (least significant first) announce a literal (1)
// or a reference b0 b1 (0): position ((b1 & 0xF0) * 16 + b0 + 18) & 0xFFF
// in the unit itself, length (b1 & 0x0F) + 3. Pages outside the text area
// are stored plainly at their own place.
#include "storage/ZioEbxac.h"

#include <cstring>
#include <sys/types.h>

#include "storage/ZioIo.h"

namespace {

constexpr size_t kEntriesAt = 16;
constexpr size_t kEntrySize = 16;
constexpr uint8_t kIdText = 0x00;
constexpr uint8_t kIdData = 0x21;
constexpr uint8_t kIdTable = 0x22;
constexpr int32_t kUnitSize = 4096;

// Decodes up to nLength coded bytes at the current file position into the
// 4096-byte pUnit. Stops at the end of the coded bytes, of the unit or of
// the file.
void DecodeUnit(std::FILE* pFile, uint64_t nLength, uint8_t* pUnit)
{
    std::memset(pUnit, 0, kUnitSize);
    uint8_t in[1024];
    size_t nAt = 0, nHave = 0;
    auto next = [&](int* pByte) {
        if (nLength == 0)
            return false;
        if (nAt >= nHave) {
            size_t nWant = nLength < sizeof in ? size_t(nLength) : sizeof in;
            nHave = ZioReadOn(pFile, in, nWant);
            nAt = 0;
            if (nHave == 0)
                return false;
        }
        *pByte = in[nAt++];
        --nLength;
        return true;
    };
    size_t nOut = 0;
    int nFlags = 0;
    while (nOut < size_t(kUnitSize) && next(&nFlags)) {
        for (int nBit = 0; nBit < 8 && nOut < size_t(kUnitSize); ++nBit) {
            int b0 = 0, b1 = 0;
            if (nFlags & (1 << nBit)) {
                if (!next(&b0))
                    return;
                pUnit[nOut++] = uint8_t(b0);
                continue;
            }
            if (!next(&b0) || !next(&b1))
                return;
            size_t nPos = size_t(((b1 & 0xF0) * 16 + b0 + 18) & 0xFFF);
            size_t nLen = size_t((b1 & 0x0F) + 3);
            for (size_t i = 0; i < nLen && nOut < size_t(kUnitSize); ++i) {
                pUnit[nOut++] = pUnit[nPos];
                nPos = (nPos + 1) & 0xFFF;
            }
        }
    }
}

}  // namespace

int ZioEbxacOpen(ZIO_Info& info)
{
    uint8_t page[kZioPageSize];
    size_t nGot = ZioReadAt(info.file.get(), 0, page, sizeof page);
    std::memset(page + nGot, 0, sizeof page - nGot);
    size_t nCount = ZioBE16(page);
    const size_t nMax = (kZioPageSize - kEntriesAt) / kEntrySize;
    if (nCount > nMax)
        nCount = nMax;
    bool bText = false, bData = false, bTable = false;
    uint32_t nTextFirst = 0, nTextCount = 0, nDataFirst = 0, nDataCount = 0;
    uint32_t nTableFirst = 0, nTableCount = 0;
    uint64_t nLastPage = 0;
    for (size_t i = 0; i < nCount; ++i) {
        const uint8_t* e = page + kEntriesAt + i * kEntrySize;
        uint32_t nFirst = ZioBE32(e + 2), nPages = ZioBE32(e + 6);
        if (e[0] == kIdData) {
            if (!bData)
                nDataFirst = nFirst, nDataCount = nPages, bData = true;
            continue;
        }
        if (e[0] == kIdTable) {
            if (!bTable)
                nTableFirst = nFirst, nTableCount = nPages, bTable = true;
            continue;
        }
        if (e[0] == kIdText && !bText)
            nTextFirst = nFirst, nTextCount = nPages, bText = true;
        uint64_t nEnd = uint64_t(nFirst) + nPages;
        if (nEnd > 0 && nEnd - 1 > nLastPage)
            nLastPage = nEnd - 1;
    }
    if (nDataCount == 0 || nTableCount == 0)
        return 0;
    info.type = kZioEbxac;
    info.sliceSize = kUnitSize;
    info.nTextFirst = nTextFirst;
    info.nTextCount = nTextCount;
    info.nDataFirst = nDataFirst;
    info.nDataCount = nDataCount;
    info.nTableFirst = nTableFirst;
    info.nTableCount = nTableCount;
    info.orgSize = int64_t(nLastPage * kZioPageSize);
    // The table ends at the first page that cannot be read whole, which also
    // bounds it by the file size whatever the page count claims.
    info.location.assign(1, 0);
    for (uint64_t t = 0; t < nTableCount && nTableFirst > 0; ++t) {
        int64_t nAt = (int64_t(nTableFirst) - 1 + int64_t(t)) * kZioPageSize;
        size_t n = ZioReadAt(info.file.get(), nAt, page, sizeof page);
        for (size_t v = 0; v + 4 <= n; v += 4)
            info.location.push_back(ZioBE32(page + v));
        if (n < sizeof page)
            break;
    }
    info.nLocationCount = int32_t(info.location.size());
    return 1;
}

int ZioEbxacRead(ZIO_Info& info, uint8_t* pOut)
{
    const uint32_t page = info.page;
    if (page < info.nTextFirst || uint64_t(page) - info.nTextFirst >= info.nTextCount) {
        size_t n = ZioReadAt(info.file.get(), (int64_t(page) - 1) * kZioPageSize, pOut, kZioPageSize);
        if (n == 0)
            return ZioNoPage(pOut);
        std::memset(pOut + n, 0, kZioPageSize - n);
        return kZioPageSize;
    }
    if (!info.bPrepared) {
        info.bPrepared = 1;
        ZioAllocSlots(info, kUnitSize);
    }
    const uint64_t k = (uint64_t(page) - info.nTextFirst) / 2;
    const size_t nInSlot = size_t((page - info.nTextFirst) % 2) * kZioPageSize;
    for (int i = 0; i < kZioSlotCount; ++i) {
        uint32_t nHeld = info.slotPage[size_t(i)];
        if (nHeld != 0 && nHeld >= info.nTextFirst && (uint64_t(nHeld) - info.nTextFirst) / 2 == k)
            return ZioDeliver(info, i, nInSlot, pOut);
    }
    int nSlot = ZioTakeSlot(info);
    if (k + 1 >= info.location.size())
        return ZioNoPage(pOut);
    uint32_t nStart = info.location[size_t(k)], nEnd = info.location[size_t(k + 1)];
    if (nEnd < nStart || info.nDataFirst == 0)
        return ZioNoPage(pOut);
    int64_t nAt = (int64_t(info.nDataFirst) - 1) * kZioPageSize + int64_t(nStart);
    if (fseeko(info.file.get(), off_t(nAt), SEEK_SET) != 0)
        return ZioNoPage(pOut);
    DecodeUnit(info.file.get(), nEnd - nStart, info.slotBuf[size_t(nSlot)].data());
    return ZioDeliver(info, nSlot, nInSlot, pOut);
}
