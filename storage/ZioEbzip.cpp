// ZioEbzip.cpp -- reading EBZip files (layout in storage/EbzipLayout.h).
// The slice index is loaded whole at the first cache miss and only when it
// lies inside the file, so a forged content size cannot make us allocate or
// read more than the file holds. Slice offsets past the end of the file are
// lowered to it. A slice stored with exactly S bytes is copied; any other is
// inflated, and a stream that fills the slot is still run to its end so that
// a damaged trailer (Adler-32) is noticed.
#include "storage/ZioEbzip.h"

#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "storage/EbzipLayout.h"
#include "storage/ZioIo.h"

namespace {

constexpr size_t kInflateChunk = 1024;

void ReportZlib(const char* szStep, const z_stream& strm)
{
    std::fprintf(stderr, "%s: %s\n", szStep, strm.msg ? strm.msg : "???");
}

int LoadSliceIndex(ZIO_Info& info)
{
    if (!info.sliceIndex.empty())
        return 1;
    if (info.nDataStart < int64_t(ebzip::kHeaderSize) || info.nDataStart > info.fileSize)
        return 0;
    std::vector<uint8_t> index(size_t(info.nDataStart) - ebzip::kHeaderSize);
    if (ZioReadAt(info.file.get(), ebzip::kHeaderSize, index.data(), index.size()) != index.size())
        return 0;
    info.sliceIndex = std::move(index);
    return 1;
}

// Inflates the zlib stream of nLength bytes at the current file position
// into pOut (nOut bytes). 1 on success.
int InflateSlice(std::FILE* pFile, uint64_t nLength, uint8_t* pOut, size_t nOut)
{
    z_stream strm{};
    if (inflateInit(&strm) != Z_OK) {
        ReportZlib("inflateInit", strm);
        return 0;
    }
    uint8_t chunk[kInflateChunk];
    uint8_t scratch[64];
    uint64_t nLeft = nLength;
    bool bFull = false;
    int nOk = 0;
    strm.next_out = pOut;
    strm.avail_out = uInt(nOut);
    for (;;) {
        if (strm.avail_in == 0) {
            size_t nWant = nLeft < kInflateChunk ? size_t(nLeft) : kInflateChunk;
            size_t nGot = nWant ? ZioReadOn(pFile, chunk, nWant) : 0;
            if (nGot == 0) {
                // Input used up: a stream that filled the slot is accepted.
                nOk = bFull;
                if (!nOk)
                    ReportZlib("inflate", strm);
                break;
            }
            nLeft -= nGot;
            strm.next_in = chunk;
            strm.avail_in = uInt(nGot);
        }
        if (strm.avail_out == 0) {
            bFull = true;
            strm.next_out = scratch;
            strm.avail_out = sizeof scratch;
        }
        int ret = inflate(&strm, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            nOk = 1;
            break;
        }
        if (ret == Z_BUF_ERROR)
            continue;
        if (ret != Z_OK) {
            ReportZlib("inflate", strm);
            break;
        }
        if (bFull && strm.avail_out < sizeof scratch) {
            // The stream holds more than a slice: keep the slice.
            nOk = 1;
            break;
        }
    }
    size_t nProduced = bFull ? nOut : nOut - strm.avail_out;
    if (nProduced < nOut)
        std::memset(pOut + nProduced, 0, nOut - nProduced);
    if (inflateEnd(&strm) != Z_OK) {
        ReportZlib("inflateEnd", strm);
        nOk = 0;
    }
    return nOk;
}

}  // namespace

int ZioEbzipOpen(ZIO_Info& info, const uint8_t* pHeader)
{
    info.type = kZioEbzip;
    info.zipMode = uint8_t(pHeader[ebzip::kModeLevelOffset] >> 4);
    info.zipLevel = uint8_t(pHeader[ebzip::kModeLevelOffset] & 0x0F);
    info.reserved[0] = pHeader[ebzip::kReservedOffset];
    info.reserved[1] = pHeader[ebzip::kReservedOffset + 1];
    uint64_t nOrg = ebzip::GetBE(pHeader + ebzip::kOrgSizeOffset, int(ebzip::kOrgSizeBytes));
    info.orgSize = int64_t(nOrg);
    info.crc = uint32_t(ebzip::GetBE(pHeader + ebzip::kCrcOffset, 4));
    if (info.zipLevel > ebzip::kMaxLevel)
        return -1;
    info.nIndexWidth = uint8_t(ebzip::IndexWidth(nOrg));
    info.nDataStart = int64_t(ebzip::DataStart(nOrg, info.zipLevel));
    ZioAllocSlots(info, int32_t(ebzip::SliceSize(info.zipLevel)));
    return 0;
}

int ZioEbzipRead(ZIO_Info& info, uint8_t* pOut)
{
    const uint64_t nSlice = uint64_t(info.sliceSize);
    const uint64_t s = (uint64_t(info.page) - 1) * kZioPageSize / nSlice;
    const size_t nInSlot = size_t((uint64_t(info.page) - 1) % (nSlice / kZioPageSize)) * kZioPageSize;
    for (int i = 0; i < kZioSlotCount; ++i) {
        uint32_t nHeld = info.slotPage[size_t(i)];
        if (nHeld != 0 && (uint64_t(nHeld) - 1) * kZioPageSize / nSlice == s)
            return ZioDeliver(info, i, nInSlot, pOut);
    }
    int nSlot = ZioTakeSlot(info);
    if (!LoadSliceIndex(info))
        return ZioNoPage(pOut);
    const int w = info.nIndexWidth;
    if ((s + 2) > info.sliceIndex.size() / size_t(w))
        return ZioNoPage(pOut);
    uint64_t nStart = ebzip::GetBE(info.sliceIndex.data() + s * w, w);
    uint64_t nEnd = ebzip::GetBE(info.sliceIndex.data() + (s + 1) * w, w);
    const uint64_t nFileSize = uint64_t(info.fileSize);
    if (nStart > nFileSize)
        nStart = nFileSize;
    if (nEnd > nFileSize)
        nEnd = nFileSize;
    if (nEnd <= nStart)
        return ZioNoPage(pOut);
    uint8_t* pSlot = info.slotBuf[size_t(nSlot)].data();
    if (fseeko(info.file.get(), off_t(nStart), SEEK_SET) != 0)
        return ZioNoPage(pOut);
    if (nEnd - nStart == nSlice) {
        if (ZioReadOn(info.file.get(), pSlot, size_t(nSlice)) != nSlice)
            return ZioNoPage(pOut);
    } else if (!InflateSlice(info.file.get(), nEnd - nStart, pSlot, size_t(nSlice))) {
        return ZioNoPage(pOut);
    }
    return ZioDeliver(info, nSlot, nInSlot, pOut);
}
