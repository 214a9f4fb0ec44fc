// CZCompWriter.h -- writes the EBZip form of the content that an open block
// reader delivers: reads the content slice by slice, deflates the slices
// (on several threads when asked), writes them after the space reserved for
// the header and the slice index, then writes header and index.
// Borrows the reader and the keep-plain ranges for the duration of Write.
#pragma once
#include <cstdint>
#include <vector>

#include "storage/CZComp.h"

class CZio;

class CZCompWriter
{
public:
    CZCompWriter(int nLevel, int nThreads, const ZCOMP_Range* pRanges, int nRanges);
    virtual ~CZCompWriter();

    // Writes nOrgSize bytes of content, read from page 1 of pReader on, as an
    // EBZip file into the empty file fd. bEbxac removes the compressed-text
    // entries from page 1. nTime is the source's last-write time (seconds
    // since 1970). Returns kZCompDone; kZCompBadIndex when a page could not
    // be read, a slice could not be deflated or written, or an offset does
    // not fit the index width; kZCompCannotWrite when header or index could
    // not be written. *pnCrc and *pnFileSize get the content's Adler-32 and
    // the file's size.
    int Write(CZio* pReader, int64_t nOrgSize, bool bEbxac, uint32_t nTime, int fd,
              uint32_t* pnCrc, int64_t* pnFileSize);

private:
    struct Batch;
    bool Fill(Batch& b);
    bool Flush(Batch& b, int fd);

    int m_nLevel;
    int m_nThreads;
    const ZCOMP_Range* m_pRanges;   // borrowed from the CZComp
    int m_nRanges;
    uint64_t m_nSliceSize;
    // State of the running Write.
    CZio* m_pReader = nullptr;      // borrowed
    uint64_t m_nOrgSize = 0;
    bool m_bEbxac = false;
    uint64_t m_nRead = 0;           // content bytes read so far
    bool m_bFailed = false;         // a page could not be read
    uint32_t m_nCrc = 1;
    uint64_t m_nPos = 0;            // file offset of the next slice
    uint64_t m_nLimit = 0;          // first offset the index width cannot hold
    std::vector<uint64_t> m_index;  // slice index being built
};
