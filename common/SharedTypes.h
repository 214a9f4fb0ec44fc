// SharedTypes.h -- small value types that every subsystem passes around:
// text addresses, scroll positions, dictionary type codes, search methods
// and the progress callback. Includes nothing of the project.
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

// Dictionary type codes of a dictionary entry record and of a book reader:
// the book types. The formats that are not books have the codes of their
// rows in reader/FormatTable.h, from 4 on.
inline constexpr int kDictTypeEB = 0;        // EB family: EB, EBG, EBXA, EBXA-C
inline constexpr int kDictTypeEPWING = 1;    // EPWING or S-EBXA
inline constexpr int kDictTypeGaiji = 2;     // the book reader's gaiji font file
inline constexpr int kDictTypeData = 3;      // the book reader's plain data file

// True for the book types, whose text the book reader decodes itself.
inline constexpr bool IsBookType(int nType) { return nType >= kDictTypeEB && nType <= kDictTypeData; }

// Progress of a long search: (context, hits so far, units in all, units done).
typedef void (*EB_PROGRESS)(void* pContext, int nHits, int nTotal, int nDone);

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
    // Headword matches of the formats that offer them (dictd databases),
    // by the DICT protocol's strategies of the same names.
    kSearchMatchSubstring = 16,   // the headword holds the query
    kSearchMatchRe = 17,          // POSIX extended regular expression
    kSearchMatchRegexp = 18,      // POSIX basic regular expression
    kSearchMatchSoundex = 19,     // same Soundex code
    kSearchMatchLev = 20,         // Levenshtein distance one (a transposition counts one)
    kSearchMatchFirst = 21,       // the first word of the headword is the query
    kSearchMatchLast = 22,        // the last word of the headword is the query
    kSearchMatchNprefix = 23,     // "SKIP#COUNT#PREFIX": COUNT prefix matches after the first SKIP
};

// Header record of a user dictionary: bibliographic data and the searches the
// dictionary offers. Strings are NUL-terminated UTF-16; each array holds its
// limit in characters plus the terminator.
struct SQL_HEADER
{
    char16_t isbn[14] = {};
    char16_t ccode[5] = {};
    char16_t booktitle[256] = {};
    char16_t booksubtitle[256] = {};
    char16_t edition[256] = {};
    char16_t seriestitle[256] = {};
    char16_t bookauthor[256] = {};
    char16_t pubdate[9] = {};
    char16_t publisher[256] = {};
    char16_t bookcode[256] = {};
    char16_t filename[256] = {};    // source description (the DSL indexer writes name and encoding)
    int32_t compression = 0;        // stored and shown, not interpreted
    int32_t crypt = 0;              // stored and shown, not interpreted
    int32_t bookno = 0;             // 1..0x7FFFFFFF, chosen at creation when 0
    int32_t indexmask = 0;          // which searches the dictionary offers
    int32_t contenttype = 0;        // 0 text, 1 HTML, 2 XML, 3 DSL, 4 DSL index
};

