// CDSLReader.h -- the byte and line reader of a DSL source: a plain file,
// or a ".dz" file (dictzip or plain gzip) read as one gzip stream.
// Owns the open file and its read buffer; borrows nothing.
// Invariants: GetPos() is the position in the uncompressed stream of the
// next byte a read returns; lines never hold their line ends, and a run of
// CR and LF characters ends one line, so an empty line is never returned
// except, possibly, the very first one.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class CDSLReader
{
public:
    CDSLReader() = default;
    virtual ~CDSLReader();
    CDSLReader(const CDSLReader&) = delete;
    CDSLReader& operator=(const CDSLReader&) = delete;

    // 1 when path opens: a name ending ".dz" (any case) as a gzip stream,
    // any other as a plain file; 0 otherwise.
    int Open(const std::filesystem::path& path);
    void Close();

    // The next 8-bit line into line (a UTF-8 byte order mark at its start
    // dropped): 1, or 0 at the end of the stream (line empty).
    int ReadLine(std::string& line);
    // The next UTF-16 little-endian line (a byte order mark unit at its
    // start skipped): 1, or 0 at the end of the stream. An odd last byte is
    // dropped.
    int ReadLineW(std::u16string& line);

    // The first character of the next line (a byte, or with bWide a
    // UTF-16 unit), -1 at the end; nothing is consumed.
    int PeekFirst(bool bWide);
    // Consumes the next line and the run of line ends after it without
    // copying it: 1, or 0 at the end.
    int SkipLine(bool bWide);

    // Up to n raw bytes into p; the number read.
    size_t ReadBytes(uint8_t* p, size_t n);

    uint64_t GetPos() const { return m_nPos; }
    int IsEOF();
    // Bytes of the file itself consumed so far and its size, for progress.
    uint64_t FilePos() const;
    uint64_t FileSize() const { return m_nFileSize; }

private:
    int Fill();
    // Makes at least n (at most a few) bytes available unless the stream
    // ends first; the number available.
    size_t Ensure(size_t n);
    size_t ReadMore(uint8_t* p, size_t n);
    // Consumes a run of CR and LF characters.
    void SkipLineEnds(bool bWide);
    // The next byte, or -1 at the end.
    int Get()
    {
        if (m_nHead == m_nFill && !Fill())
            return -1;
        ++m_nPos;
        return m_buf[m_nHead++];
    }
    int Peek()
    {
        if (m_nHead == m_nFill && !Fill())
            return -1;
        return m_buf[m_nHead];
    }

    FILE* m_pFile = nullptr;          // plain source
    void* m_pGz = nullptr;            // gzip source (gzFile)
    std::vector<uint8_t> m_buf;
    size_t m_nHead = 0;
    size_t m_nFill = 0;
    uint64_t m_nPos = 0;
    uint64_t m_nFileSize = 0;
    bool m_bEnd = false;
};
