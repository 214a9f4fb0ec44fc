// EBIndexKey.h -- turning a Shift_JIS query into the keys stored in a book's
// index pages: folding, normalisation by an area's style bytes, the JIS X
// 0208 index key (with gaiji and GB 2312 entities and reversed end-word
// keys), and the comparison of a query key with an index key.
// Pure functions over caller buffers; callable from any thread.
#pragma once
#include <cstddef>
#include <cstdint>

// Longest query and key the book searches take, in bytes.
constexpr int kMaxQueryBytes = 255;

// A query or key: up to kMaxQueryBytes bytes, NUL-terminated.
struct EB_KEY
{
    uint8_t bytes[kMaxQueryBytes + 1] = {};
    int n = 0;
};

// The 24-bit style word of an area's three style bytes.
uint32_t StyleWord(const uint8_t style[3]);
uint32_t StyleWord(uint8_t b0, uint8_t b1, uint8_t b2);

// Folds a query for an index search: single bytes above 0x1F upper case and
// full-width, full-width lower-case letters upper case, the ideographic
// space dropped when bSpace is set, the marks ’ － ・ ‐ dropped when style
// bits 18-19 are 00. In EBG mode only ASCII letters are made upper case.
// A query longer than kMaxQueryBytes bytes, before or after folding, folds
// to nothing, so that it finds nothing rather than the words of its start.
void FoldQuery(const char* szQuery, uint32_t nStyle, int bSpace, int bEBG, EB_KEY& out);

// Normalises a folded query by the rules of the style word nStyle.
void NormalizeKey(const EB_KEY& in, uint32_t nStyle, EB_KEY& out);

// The index key of a normalised Shift_JIS string: JIS X 0208 pairs, with
// "＆H…;", "＆Z…;" and "＆G…;" (four hexadecimal digits) as the two bytes of
// that code (G with bit 15 cleared). bReverse reverses the characters (a
// code from an entity is one character). In EBG mode the string is kept.
void MakeIndexKey(const EB_KEY& in, int bReverse, int bEBG, EB_KEY& out);

// Comparison modes of CompareKey.
enum : int
{
    kKeyPrefix = 0,      // equal when the index key starts with the query
    kKeyExact = 1,       // equal only for equal keys
    kKeyRoute = 2,       // prefix, and a longer query also counts as equal
};

// Query q against index key k: the first differing byte gives q[i] - k[i];
// with an equal common part a longer q gives its remaining byte count
// (0 in kKeyRoute); a longer k gives 0 for a prefix and -1 for an exact
// comparison; equal lengths give 0.
int CompareKey(const uint8_t* q, int nq, const uint8_t* k, int nk, int nMode);

// True when the query is made of kana (hiragana, katakana and the marks
// ‐ － ー ・) only, after folding; false for an empty query.
bool IsKanaOnly(const char* szQuery);

// True when the query has only ASCII letters and blanks (at least one letter).
bool IsLettersAndBlanks(const char* szQuery);
