// StarDictRecord.h -- turning a StarDict record (its typed fields) into the
// pieces of entry text (common/EntryPieces.h) that the page builder writes.
#pragma once
#include <cstddef>
#include <string_view>

#include "formats/CRecordPieces.h"

// Converts nSize bytes of record data, appending its pieces to out. With a
// non-empty sametypesequence the record holds one field per type letter, in
// that order, repeated while data remains, without type bytes; otherwise
// each field starts with its type byte. Lowercase types are NUL-terminated
// texts (the last may end at the record's end), uppercase types a 4-byte
// big-endian size and that many bytes (shown as nothing).
void ConvertStarDictRecord(const char* pData, size_t nSize, std::string_view sameTypeSequence,
                           CRecordPieces& out);
