// CZCompWriter.cpp -- the EBZip writer (layout in storage/EbzipLayout.h).
// The file is written in one pass: slices from the data start D on, then the
// 22-byte header and the slice index into the first D bytes. Slices are read
// in batches; while one batch is being deflated the next one is read and the
// previous one written, so reading, checksumming and writing overlap with
// deflation. Slices are written strictly in order, and each slice's bytes
// depend only on its content, so the file is the same for any thread count.
// A slice is stored as it is when its stream would not be shorter than the
// slice, or when its pages meet a keep-plain range.
// The content's last page may be delivered short (plain files); any other
// short or failed page stops the writer, which leaves the index incomplete.
#include "storage/CZCompWriter.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include <zlib.h>

#include "storage/CZCompDeflater.h"
#include "storage/CZCompIndexPage.h"
#include "storage/CZio.h"
#include "storage/EbzipLayout.h"

namespace {

constexpr uint64_t kPage = ebzip::kPageSize;
// Content read per batch; a batch also holds at least four slices per thread.
constexpr uint64_t kBatchBytes = 4u << 20;
// Index entries reserved before the first slice.
constexpr uint64_t kReserveEntries = 1u << 16;

bool WriteAt(int fd, const uint8_t* p, size_t n, uint64_t nPos)
{
    while (n > 0) {
        const ssize_t w = pwrite(fd, p, n, off_t(nPos));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
        nPos += uint64_t(w);
    }
    return true;
}

}  // namespace

struct CZCompWriter::Batch
{
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    std::vector<uint32_t> len;
    std::vector<uint32_t> firstPage;
    std::vector<uint32_t> pages;
    std::vector<uint8_t> staged;    // the bytes of the batch as written
    size_t n = 0;
};

CZCompWriter::CZCompWriter(int nLevel, int nThreads, const ZCOMP_Range* pRanges, int nRanges)
    : m_nLevel(nLevel), m_nThreads(nThreads < 1 ? 1 : nThreads), m_pRanges(pRanges),
      m_nRanges(nRanges), m_nSliceSize(ebzip::SliceSize(nLevel))
{
}

CZCompWriter::~CZCompWriter() = default;

bool CZCompWriter::Fill(Batch& b)
{
    b.n = 0;
    const size_t nMax = b.len.size();
    while (b.n < nMax && m_nRead < m_nOrgSize && !m_bFailed) {
        uint8_t* p = b.in.data() + b.n * m_nSliceSize;
        const uint32_t nFirst = uint32_t(m_nRead / kPage + 1);
        uint64_t nGot = 0;
        uint32_t nPages = 0;
        while (nGot < m_nSliceSize && m_nRead + nGot < m_nOrgSize) {
            const uint64_t nWant = std::min<uint64_t>(kPage, m_nOrgSize - m_nRead - nGot);
            const int nRead = m_pReader->zRead(p + nGot);
            if (nRead > 0 && m_bEbxac && m_nRead + nGot == 0)
                zcompindex::RemoveCompressedAreas(p);
            if (nRead <= 0 || uint64_t(nRead) < nWant) {
                m_bFailed = true;
                return b.n > 0;
            }
            nGot += nWant;
            ++nPages;
        }
        // Content beyond the size (a compressed form's last page) and the
        // rest of the last slice are zero.
        std::memset(p + nGot, 0, m_nSliceSize - nGot);
        m_nCrc = uint32_t(adler32_z(m_nCrc, p, size_t(nGot)));
        b.firstPage[b.n] = nFirst;
        b.pages[b.n] = nPages;
        ++b.n;
        m_nRead += nGot;
    }
    return b.n > 0;
}

bool CZCompWriter::Flush(Batch& b, int fd)
{
    b.staged.clear();
    const uint64_t nStart = m_nPos;
    const size_t nFirstEntry = m_index.size();
    bool bOk = true;
    for (size_t i = 0; i < b.n; ++i) {
        if (b.len[i] == 0) {
            bOk = false;
            break;
        }
        const bool bRaw = b.len[i] >= m_nSliceSize ||
                          zcompindex::OverlapsRange(m_pRanges, m_nRanges, b.firstPage[i], b.pages[i]);
        const uint8_t* p = bRaw ? b.in.data() + i * m_nSliceSize : b.out.data() + i * m_nSliceSize;
        const size_t nLen = bRaw ? size_t(m_nSliceSize) : b.len[i];
        if (m_nPos + nLen >= m_nLimit) {
            bOk = false;
            break;
        }
        m_index.push_back(m_nPos);
        b.staged.insert(b.staged.end(), p, p + nLen);
        m_nPos += nLen;
    }
    if (!WriteAt(fd, b.staged.data(), b.staged.size(), nStart)) {
        m_index.resize(nFirstEntry);
        m_nPos = nStart;
        return false;
    }
    return bOk;
}

int CZCompWriter::Write(CZio* pReader, int64_t nOrgSize, bool bEbxac, uint32_t nTime, int fd,
                        uint32_t* pnCrc, int64_t* pnFileSize)
{
    m_pReader = pReader;
    m_nOrgSize = uint64_t(nOrgSize);
    m_bEbxac = bEbxac;
    m_nRead = 0;
    m_bFailed = false;
    m_nCrc = 1;
    const int nWidth = ebzip::IndexWidth(m_nOrgSize);
    const uint64_t nSlices = ebzip::SliceCount(m_nOrgSize, m_nLevel);
    const uint64_t nDataStart = ebzip::DataStart(m_nOrgSize, m_nLevel);
    m_nPos = nDataStart;
    m_nLimit = uint64_t(1) << (8 * nWidth);
    if (m_nOrgSize >> (8 * ebzip::kOrgSizeBytes))
        return kZCompBadIndex;
    // The index grows with the slices read: a size claimed by a damaged
    // input costs no memory before its pages are actually delivered.
    m_index.clear();
    m_index.reserve(size_t(std::min<uint64_t>(nSlices + 1, kReserveEntries)));

    const uint64_t nPerBatch = std::min<uint64_t>(
        nSlices, std::max<uint64_t>(kBatchBytes / m_nSliceSize, uint64_t(m_nThreads) * 4));
    Batch batches[2];
    for (Batch& b : batches) {
        b.in.resize(size_t(nPerBatch * m_nSliceSize));
        b.out.resize(size_t(nPerBatch * m_nSliceSize));
        b.len.resize(size_t(nPerBatch));
        b.firstPage.resize(size_t(nPerBatch));
        b.pages.resize(size_t(nPerBatch));
    }
    pReader->zSeek(1);
    CZCompDeflater deflater(m_nThreads, size_t(m_nSliceSize));
    bool bOk = deflater.IsReady() != 0;
    Batch* pCur = &batches[0];
    Batch* pNext = &batches[1];
    if (bOk && Fill(*pCur))
        deflater.Start(pCur->in.data(), pCur->out.data(), pCur->len.data(), pCur->n);
    else
        pCur->n = 0;
    while (bOk && pCur->n > 0) {
        const bool bMore = Fill(*pNext);
        deflater.Wait();
        if (bMore)
            deflater.Start(pNext->in.data(), pNext->out.data(), pNext->len.data(), pNext->n);
        else
            pNext->n = 0;
        bOk = Flush(*pCur, fd);
        std::swap(pCur, pNext);
    }
    deflater.Wait();

    // The last entry is where the last slice ends.
    m_index.push_back(m_nPos);
    std::vector<uint8_t> head(ebzip::kHeaderSize + m_index.size() * size_t(nWidth));
    std::memcpy(head.data(), ebzip::kMagic, ebzip::kMagicSize);
    head[ebzip::kModeLevelOffset] = ebzip::ModeLevelByte(m_nOrgSize, m_nLevel);
    ebzip::PutBE(head.data() + ebzip::kOrgSizeOffset, int(ebzip::kOrgSizeBytes), m_nOrgSize);
    ebzip::PutBE(head.data() + ebzip::kCrcOffset, 4, m_nCrc);
    ebzip::PutBE(head.data() + ebzip::kTimeOffset, 4, nTime);
    for (size_t i = 0; i < m_index.size(); ++i)
        ebzip::PutBE(head.data() + ebzip::kHeaderSize + i * size_t(nWidth), nWidth, m_index[i]);
    *pnCrc = m_nCrc;
    *pnFileSize = int64_t(m_nPos);
    if (!WriteAt(fd, head.data(), head.size(), 0))
        return kZCompCannotWrite;
    if (head.size() != nDataStart)
        return kZCompBadIndex;
    return kZCompDone;
}
