// StarDictRecord.h -- turning a StarDict record (its typed fields) into the
// HTML text the viewer shows.
#pragma once
#include <cstddef>
#include <string_view>

// Converts nSize bytes of record data. With a non-empty sametypesequence
// the record holds one field per type letter, in that order, repeated while
// data remains, without type bytes; otherwise each field starts with its
// type byte. Lowercase types are NUL-terminated texts (the last may end at
// the record's end), uppercase types a 4-byte big-endian size and that many
// bytes (shown as nothing). The text goes to szOut (capacity nCap bytes,
// NUL included), each piece only while it fits; returns its length.
size_t ConvertStarDictRecord(const char* pData, size_t nSize, std::string_view sameTypeSequence,
                             char* szOut, size_t nCap);
