// CBlockCursor.h -- the read position of a book reader: one 2048-byte block
// of a book file in memory and a byte position in it, moving on to the next
// page when a read runs off the end of the block.
// Borrows its source (a CZio or a CBookFile), which its owner keeps alive
// while the source is set. Pages are 1-based; page 0 means no block loaded.
#pragma once
#include <cstdint>

class CZio;
class CBookFile;

class CBlockCursor
{
public:
    static constexpr int kBlockSize = 2048;

    CBlockCursor();
    virtual ~CBlockCursor();

    // Where blocks come from. A block reader's failing seek or read fails
    // the load; a book file's failing read gives a block of zeros. With
    // SetNoRead every SetPage succeeds without reading (formats that are not
    // books); with no source every SetPage fails.
    void SetSource(CZio* pZio);
    void SetSource(CBookFile* pBookFile);
    void SetNoRead();
    void ClearSource();
    // Forgets the loaded block: current page 0.
    void Reset();

    // Loads page nPage and puts the position at its start; the page already
    // current only moves the position back to the start. A negative page or
    // a failing load gives 0 (the block is then all zeros).
    int SetPage(int64_t nPage);
    // Position = block start + nOffset, for 1..2048 only; 0 otherwise (the
    // position stays). 2048 is the block end: the next read loads the next page.
    int SetOffset(int nOffset);
    uint32_t GetPage() const { return m_nPage; }
    int GetOffset() const { return m_nPos; }

    // The next byte. At the end of the block the page number is increased and
    // that block loaded first; if loading fails the result is 0 (the page
    // number stays increased and the block reads as zeros).
    uint8_t ReadByte()
    {
        if (m_nPos < kBlockSize)
            return m_block[m_nPos++];
        return ReadByteFromNextPage();
    }
    uint16_t ReadWord();   // big-endian
    uint32_t ReadLong();   // big-endian
    // n bytes of packed decimal, high digit first; -1 when a digit is above 9.
    // All n bytes are consumed either way. n up to 9 is exact.
    int64_t ReadBcd(int n);
    // n raw bytes into pBuffer; returns n (0 for n <= 0 or no buffer).
    int ReadBytes(void* pBuffer, int n);

    // The current block (2048 bytes); valid until the next load.
    const uint8_t* GetBlock() const { return m_block; }

private:
    int Load(uint32_t nPage);
    uint8_t ReadByteFromNextPage();

    enum Source { kSourceNone, kSourceZio, kSourceBookFile, kSourceNoRead };
    Source m_nSource = kSourceNone;
    CZio* m_pZio = nullptr;             // borrowed: owned by the reader that set it
    CBookFile* m_pBookFile = nullptr;   // borrowed: owned by the reader that set it
    uint32_t m_nPage = 0;
    int m_bLoaded = 0;                  // the block holds page m_nPage as read
    int m_nPos = kBlockSize;
    uint8_t m_block[kBlockSize] = {};
};
