// CZio.h -- reads one book file as 2048-byte pages numbered from 1, whatever
// its form: plain, EBZip, S-EBXA index and data files, EPWING Huffman text
// (versions 4/5 and 6) or the EBXA-C compressed START file.
// Owns its ZIO_Info (open files, a 16-slot cache of decompressed slices) and
// the path it opened. One thread at a time; a fresh reader per file.
// Every failed read is the same "no page": result 0, zero-filled buffer
// (a plain file at its end leaves the buffer as it was), page unchanged.
// zlib failures are written to standard error as "inflate: <message>".
#pragma once
#include <cstdint>
#include <filesystem>

#include "storage/ZioInfo.h"

class CZio
{
public:
    CZio();
    virtual ~CZio();
    CZio(const CZio&) = delete;
    CZio& operator=(const CZio&) = delete;

    // Opens path (names are found regardless of case and of a CD-ROM
    // ";1" or "." suffix) and finds its kind. ver: the EPWING compression
    // version (4, 5 or 6) of a book's text file, else 0. 0 or -1 (missing,
    // shorter than 32 bytes, unreadable, or a bad EBZip or S-EBXA header).
    // The next zRead returns page 1.
    int zOpen(const std::filesystem::path& path, int ver);
    // 0 or -1 (page 0, a plain file that cannot move there, not open).
    int zSeek(uint32_t page);
    // Delivers the current page into pBuffer (2048 bytes) and advances:
    // 2048 for compressed kinds, 1-2048 for a plain file (rest zero-filled);
    // 0 = no page.
    int zRead(uint8_t* pBuffer);
    // Frees everything; safe when not open.
    void zClose();
    // The state record, valid while the reader lives.
    ZIO_Info* zGetInfo();
    // Size of the uncompressed content in bytes.
    int64_t zGetSize() const;
    // EBZip only: 0 when the Adler-32 of the content matches the stored one,
    // -1 when it differs or a page cannot be read, -2 for other kinds.
    // Leaves the page after the last one read.
    int zVerifyCRC();

private:
    int Open(const std::filesystem::path& path, int ver);
    int ReadPage(uint8_t* pBuffer);

    ZIO_Info m_info;
    std::filesystem::path m_szPath;    // S-EBXA: the folder of the index file
};
