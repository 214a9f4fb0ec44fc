// CPDicData.h -- the data blocks of a PDIC dictionary and the decoder of
// the records in them.
// Borrows the file (owned by CPDicReader, which outlives this object); owns
// one block buffer, reused and grown from block to block. A record's
// offsets refer to the buffer of the block loaded when it was decoded and
// are valid until the next LoadBlock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/PDicHeader.h"
#include "formats/PDicRecord.h"

class CPDicFile;

class CPDicData
{
public:
    CPDicData(const CPDicFile* pFile, const PDIC_HEADER& header);
    virtual ~CPDicData();

    // Reads logical block nBlock into the buffer and puts the record cursor
    // at its first record. 1, or 0 when the block's count is 0 or the block
    // does not lie wholly inside the file (the buffer is then empty).
    int LoadBlock(uint32_t nBlock);
    // The next record of the loaded block: 1 and *pRecord set, or 0 at the
    // end of the block (a length of 0, the buffer's end, or a damaged record).
    int NextRecord(PDIC_RECORD* pRecord);
    // Puts the cursor on the record that starts at nPos, decoding those
    // before it so that its headword is restored: 1, or 0 when no record of
    // the block starts there.
    int SeekRecord(uint32_t nPos);

    const uint8_t* Buffer() const { return m_buf.data(); }
    size_t BufferSize() const { return m_nSize; }
    int64_t CurrentBlock() const { return m_nBlock; }
    uint32_t CurrentPos() const { return m_nPos; }

private:
    // Translation, example and pronunciation of an extended record in [p, nEnd).
    void ReadExtended(size_t p, size_t nEnd, PDIC_RECORD* pRecord) const;
    uint32_t ReadLength(size_t nPos) const;

    const CPDicFile* m_pFile;    // borrowed from CPDicReader
    PDIC_HEADER m_header;
    std::vector<uint8_t> m_buf;
    size_t m_nSize = 0;          // bytes of m_buf that hold the block
    bool m_b4ByteLengths = false;
    int64_t m_nBlock = -1;
    uint32_t m_nPos = 0;         // the next record
    std::string m_head;          // headword of the record last decoded
};
