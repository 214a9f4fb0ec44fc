// EBDumpInfo.h -- the plain-text description of a book's structure that the
// information dump shows: the kind of book, the fields of its index table
// header and display information with their names, one line per area with
// its index style letters, and the complex-search definitions.
// Borrows the book file for the call only.
#pragma once
#include <cstddef>

class CBookFile;

// What the dump needs to know about the open book besides its index table.
struct EB_DUMP_BOOK
{
    int nType = 0;     // reader type: 0 EB family, 1 EPWING or S-EBXA, 2-3 other files
    int nMode = 0;     // block mode the text file was opened with (the EPWING version)
    int bEBG = 0;      // the reader is in EBG mode
    int bEBXAC = 0;    // the dictionary profile marks the book EBXA-C
};

// Writes the dump of the book's text file as 8-bit text (names in
// Shift_JIS) into pBuffer of nSize bytes, NUL-terminated. Lines end with
// CR LF when bCrLf is set, with CR otherwise. Once the text reaches
// nSize - 255 bytes nothing more is written; a line that would not fit is
// never cut. Returns the number of bytes written (0 when nothing fits).
size_t EBDumpInfo(CBookFile& book, const EB_DUMP_BOOK& info, char* pBuffer, size_t nSize, int bCrLf);
