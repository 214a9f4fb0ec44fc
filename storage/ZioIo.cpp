// ZioIo.cpp -- positioned reads and the slot rotation of the page cache.
#include "storage/ZioIo.h"

#include <cstring>
#include <sys/types.h>

// A page cache of 16 slots in ZIO_Info is served here, with reads that report short counts. On a
// miss a reader takes the next slot, which clears its page tag, then fills the buffer and delivers
// from it, which sets the tag. A fill that fails in between thus leaves the slot empty instead of
// tagged with a page it does not hold.
size_t ZioReadAt(std::FILE* pFile, int64_t nOffset, void* p, size_t n)
{
    if (!pFile || nOffset < 0 || fseeko(pFile, off_t(nOffset), SEEK_SET) != 0)
        return 0;
    return std::fread(p, 1, n, pFile);
}

size_t ZioReadOn(std::FILE* pFile, void* p, size_t n)
{
    if (!pFile)
        return 0;
    return std::fread(p, 1, n, pFile);
}

uint16_t ZioBE16(const uint8_t* p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t ZioBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void ZioAllocSlots(ZIO_Info& info, int32_t nSize)
{
    info.sliceSize = nSize;
    for (auto& buf : info.slotBuf)
        buf.assign(size_t(nSize), 0);
    info.slotPage.fill(0);
    info.slotBase.fill(0);
}

int ZioTakeSlot(ZIO_Info& info)
{
    int nSlot = (info.nCurSlot + 1) % kZioSlotCount;
    info.nCurSlot = nSlot;
    info.slotPage[size_t(nSlot)] = 0;
    info.slotBase[size_t(nSlot)] = 0;
    return nSlot;
}

int ZioDeliver(ZIO_Info& info, int nSlot, size_t nInSlot, uint8_t* pOut, uint32_t nBase)
{
    // A hit makes its slot current too, so the next miss reuses the slot after it: a hit in slot
    // 15 sends that miss to slot 0.
    info.nCurSlot = nSlot;
    info.slotPage[size_t(nSlot)] = info.page;
    info.slotBase[size_t(nSlot)] = nBase;
    std::memcpy(pOut, info.slotBuf[size_t(nSlot)].data() + nInSlot, kZioPageSize);
    return kZioPageSize;
}

int ZioNoPage(uint8_t* pOut)
{
    std::memset(pOut, 0, kZioPageSize);
    return 0;
}
