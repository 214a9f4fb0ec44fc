// SharedTypes.h -- small value types that every subsystem passes around:
// text addresses, scroll positions, dictionary type codes and search methods.
#pragma once
#include <cstdint>

// A text address. In books: page is the 1-based number of a 2048-byte block of
// the book file (0 = no address) and offs a byte 0-2047 in it; a computed offs
// of 2048 stands for offset 0 of the next page. In the other formats page is
// the index of the hit's side record in the hit list and offs is 0.
struct ADDRPTR
{
    uint32_t page = 0;
    int16_t offs = 0;
};

inline bool operator==(const ADDRPTR& a, const ADDRPTR& b) { return a.page == b.page && a.offs == b.offs; }
inline bool operator!=(const ADDRPTR& a, const ADDRPTR& b) { return !(a == b); }

// Scroll position stored with a history record.
struct CPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// Dictionary type codes of a dictionary entry record and of a book reader.
enum : int
{
    kDictTypeEB = 0,        // EB family: EB, EBG, EBXA, EBXA-C
    kDictTypeEPWING = 1,    // EPWING or S-EBXA
    kDictTypeGaiji = 2,     // the book reader's gaiji font file
    kDictTypeData = 3,      // the book reader's plain data file
    kDictTypePDIC = 4,
    kDictTypeUser = 5,      // user dictionary (DSL dictionaries included)
    kDictTypeStarDict = 6,
    kDictTypeMDict = 7,
};

// Search method numbers.
enum : int
{
    kSearchForward = 0,
    kSearchBackward = 1,
    kSearchExact = 2,
    kSearchKeyword = 3,
    kSearchCross = 4,
    kSearchFullText = 5,
    kSearchCombined = 6,
};
