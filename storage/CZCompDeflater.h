// CZCompDeflater.h -- deflates batches of EBZip slices, on several threads
// when asked. Every slice is one zlib stream made with zlib's default level,
// independent of the others, so the result does not depend on the number of
// threads or on how the slices are shared out.
// Owns one deflate stream per thread (reset between slices) and the threads
// of the batch that is running. Between Start and Wait the caller must not
// touch the batch's buffers.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include <zlib.h>

class CZCompDeflater
{
public:
    // nThreads below 1 counts as 1.
    CZCompDeflater(int nThreads, size_t nSliceSize);
    virtual ~CZCompDeflater();
    CZCompDeflater(const CZCompDeflater&) = delete;
    CZCompDeflater& operator=(const CZCompDeflater&) = delete;

    // 1 when every deflate stream started, else 0 (nothing may be deflated).
    int IsReady() const { return m_bReady; }
    // Starts deflating nSlices slices of pIn (nSliceSize bytes each) into
    // pOut (nSliceSize bytes per slice). pnLen[i] receives slice i's stream
    // length, nSliceSize when the stream does not fit, 0 when deflate failed.
    // With one thread the work is done before Start returns.
    void Start(const uint8_t* pIn, uint8_t* pOut, uint32_t* pnLen, size_t nSlices);
    // Waits for the batch of the last Start.
    void Wait();

private:
    void Work(size_t nStream);
    uint32_t DeflateSlice(z_stream& zs, const uint8_t* pIn, uint8_t* pOut);

    size_t m_nSliceSize;
    std::vector<z_stream> m_streams;
    int m_bReady = 0;
    std::vector<std::thread> m_threads;
    // The running batch; slices are taken in turn through m_nNext.
    const uint8_t* m_pIn = nullptr;
    uint8_t* m_pOut = nullptr;
    uint32_t* m_pnLen = nullptr;
    size_t m_nSlices = 0;
    std::atomic<size_t> m_nNext{0};
};
