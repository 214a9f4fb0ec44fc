// GaijiRecords.h -- the records of the gaiji map: one entry (a book's gaiji
// code and the Unicode characters it stands for) and one map (the entries
// of one book, in three lists sorted by code). Shared by the map file
// parser, the cache file reader and writer, and CGaijiMap.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Kinds of entries, in the order of the lists of a map.
constexpr int kGaijiHalf = 0;    // "h": half-width codes
constexpr int kGaijiFull = 1;    // "z": full-width codes
constexpr int kGaijiThird = 2;   // "c" and "g": codes of the third kind

constexpr int kGaijiMaxCodePoints = 4;
constexpr int kGaijiAltSize = 4;
constexpr int kGaijiNameSize = 32;     // map name with its NUL
constexpr uint32_t kGaijiNothing = 0xFFFF;   // sole code point: maps to nothing

struct GAIJI_ENTRY
{
    uint16_t code = 0;
    uint32_t codePoints[kGaijiMaxCodePoints] = {};   // ends at the first 0
    char alternate[kGaijiAltSize] = {};              // NUL-padded, not terminated when full
};

struct GAIJI_MAP
{
    char dir[kGaijiNameSize] = {};   // Shift_JIS map name, NUL-terminated
    uint16_t valid = 1;              // 0: replaced by a newer parse of its file
    uint16_t nHan = 0;
    uint16_t nZen = 0;
    uint16_t nChi = 0;
    uint64_t create_time = 0;        // Windows file time of the map file
    std::vector<GAIJI_ENTRY> lists[3];   // by kind, each sorted by code
};

// Receives the GB 2312 table updates of "g" entries (and of third-kind
// entries read from the cache): 0-based row and cell, both within 0-93, and
// the Unicode value (0 empties the cell).
using GB2312_SINK = std::function<void(int nRow, int nCell, uint32_t nValue)>;

// Hands (code, value) to the sink when the code's row and cell, counted from
// 0xA1, both lie within 0-93.
void UpdateGb2312(const GB2312_SINK& sink, uint16_t code, uint32_t nValue);
// Sorts each list of the map by code and sets the three counts from them.
void FinishGaijiMap(GAIJI_MAP& map);
