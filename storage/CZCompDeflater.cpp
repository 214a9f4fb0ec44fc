// CZCompDeflater.cpp -- slice deflation for the EBZip compressor.
// A stream is initialised once per thread and reset before every slice:
// deflateReset gives the same bytes as a fresh deflateInit, without the
// cost of allocating the window and hash tables again for every slice.
// A thread that cannot be created leaves its share to the calling thread.
#include "storage/CZCompDeflater.h"

#include <algorithm>

CZCompDeflater::CZCompDeflater(int nThreads, size_t nSliceSize)
    : m_nSliceSize(nSliceSize), m_streams(size_t(nThreads < 1 ? 1 : nThreads))
{
    m_bReady = 1;
    size_t nInit = 0;
    for (z_stream& zs : m_streams) {
        zs = z_stream{};
        if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
            m_bReady = 0;
            break;
        }
        ++nInit;
    }
    m_streams.resize(nInit);
}

CZCompDeflater::~CZCompDeflater()
{
    Wait();
    for (z_stream& zs : m_streams)
        deflateEnd(&zs);
}

uint32_t CZCompDeflater::DeflateSlice(z_stream& zs, const uint8_t* pIn, uint8_t* pOut)
{
    if (deflateReset(&zs) != Z_OK)
        return 0;
    zs.next_in = const_cast<Bytef*>(pIn);
    zs.avail_in = uInt(m_nSliceSize);
    zs.next_out = pOut;
    zs.avail_out = uInt(m_nSliceSize);
    const int rc = deflate(&zs, Z_FINISH);
    if (rc == Z_STREAM_END)
        return uint32_t(zs.total_out);
    if (rc == Z_OK || rc == Z_BUF_ERROR)
        return uint32_t(m_nSliceSize);    // does not fit: stored as it is
    return 0;
}

void CZCompDeflater::Work(size_t nStream)
{
    z_stream& zs = m_streams[nStream];
    for (;;) {
        const size_t i = m_nNext.fetch_add(1);
        if (i >= m_nSlices)
            return;
        m_pnLen[i] = DeflateSlice(zs, m_pIn + i * m_nSliceSize, m_pOut + i * m_nSliceSize);
    }
}

void CZCompDeflater::Start(const uint8_t* pIn, uint8_t* pOut, uint32_t* pnLen, size_t nSlices)
{
    Wait();
    m_pIn = pIn;
    m_pOut = pOut;
    m_pnLen = pnLen;
    m_nSlices = nSlices;
    m_nNext = 0;
    if (!m_bReady) {
        for (size_t i = 0; i < nSlices; ++i)
            pnLen[i] = 0;
        return;
    }
    const size_t nThreads = std::min(m_streams.size(), nSlices);
    if (nThreads <= 1) {
        Work(0);
        return;
    }
    size_t nStarted = 0;
    for (size_t t = 0; t < nThreads; ++t) {
        try {
            m_threads.emplace_back(&CZCompDeflater::Work, this, t);
            ++nStarted;
        } catch (...) {
            break;
        }
    }
    if (nStarted == 0)
        Work(0);
}

void CZCompDeflater::Wait()
{
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}
