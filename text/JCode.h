// JCode.h -- conversions among Shift_JIS, JIS X 0208, UTF-16, UTF-8, GBK and
// BIG5 through the engine's own constant character tables.
//
// Shift_JIS here means ASCII, JIS X 0201 katakana and the 6,879 characters of
// JIS X 0208, nothing else: the vendor rows of code page 932 are not known to
// these functions (text/Cp932.h is the converter that knows them).
//
// String conversions take a budget n counted in source units and stop at the
// source's terminating 0 or when the budget is spent, whichever comes first;
// nothing past n units is read. A lead byte followed by the terminator, or a
// lead byte that is the last unit of the budget, ends the conversion.
// Characters that cannot be mapped are dropped without a substitute.
// The tables are constant: every function here may be called from any thread.
#pragma once
#include <cstdint>

// Shift_JIS -> UTF-16. pOut needs room for n + 1 units; it is terminated with
// a 0 unit. Returns the units written (terminator excluded). Drops bytes
// 0x80, 0xA0, 0xFD-0xFF and double-byte codes outside JIS X 0208.
int _mbstowcs(char16_t* pOut, const char* pIn, int n);
// UTF-16 -> Shift_JIS. pOut needs room for 2n + 1 bytes; it is terminated
// with a 0 byte. Returns the bytes written (terminator excluded).
int _wcstombs(char* pOut, const char16_t* pIn, int n);
// JIS byte pairs -> Shift_JIS pairs. pOut needs room for n + 1 bytes and is
// terminated; an odd last byte is not converted.
void JisStrToSjis(char* pOut, const char* pIn, int n);
// Shift_JIS -> JIS: single bytes are copied, double-byte characters become
// JIS pairs. pOut needs room for n + 1 bytes and is terminated.
void SjisStrToJis(char* pOut, const char* pIn, int n);

// UTF-8 -> UTF-16. With pOut null only counts. pOut needs room for nLen
// units; no terminator is written. Returns the units written or needed, or
// -1 when a multi-byte sequence is cut off by the end of the input while
// writing (counting mode returns the count so far). A continuation byte
// without a lead byte is dropped; other malformed forms are not rejected.
int Utf8ToUtf16(const char* pIn, int nLen, char16_t* pOut);
// UTF-16 -> UTF-8. With pOut null only counts. pOut needs room for 3 * nLen
// bytes; no terminator is written. A surrogate pair becomes four bytes; a
// lone surrogate of either half becomes three bytes. Returns bytes written or
// needed.
int Utf16ToUtf8(const char16_t* pIn, int nLen, char* pOut);

// GBK (code page 936) / BIG5 (code page 950) -> UTF-16. With pOut null only
// counts; otherwise pOut needs room for n + 1 units and is terminated.
// Bytes outside the lead bytes stand for themselves, except GBK's 0x80, the
// euro sign; an unmapped pair is dropped.
// Returns the units written or needed (terminator excluded).
int GbkStrToUtf16(char16_t* pOut, const char* pIn, int n);
int Big5StrToUtf16(char16_t* pOut, const char* pIn, int n);
// UTF-16 -> GBK / BIG5. With pOut null only counts; otherwise pOut needs room
// for 2n + 1 bytes and is terminated. ASCII is written as is; a code below
// 0x100 (GBK's euro sign, 0x80) as one byte; a unit without a code is
// dropped. Returns the bytes written or needed (terminator excluded).
int Utf16ToGbk(char* pOut, const char16_t* pIn, int n);
int Utf16ToBig5(char* pOut, const char16_t* pIn, int n);

// One JIS X 0208 character (two bytes, first byte high) -> UTF-16 unit.
// Returns 2 when converted; 0 when nAvail < 2, the bytes are outside the
// mapped rows or the cell is empty (*pOut untouched).
int JisToUnicode(char16_t* pOut, const uint8_t* pIn, int nAvail);
// One UTF-16 unit -> JIS X 0208 code, high byte first. Returns 2 when
// converted; 0 when nRoom < 2 or the unit has no JIS code.
int UnicodeToJis(uint8_t* pOut, char16_t c, int nRoom);
// ASCII and JIS X 0201 katakana byte -> UTF-16 unit: 1, or 0 when unmapped.
int SingleByteToUnicode(char16_t* pOut, uint8_t c);
// UTF-16 unit -> single byte (ASCII, U+00A5 as 0x5C, half-width katakana):
// 1, or 0 when there is none.
int UnicodeToSingleByte(uint8_t* pOut, char16_t c);
// One double-byte code (lead * 256 + trail) -> UTF-16 unit; 0 when the code is
// outside the table or unmapped.
char16_t GbkToUnicode(uint16_t nCode);
char16_t Big5ToUnicode(uint16_t nCode);

// Character classes of SjisCharClass.
enum : int
{
    kSjisClassIdeoSpace = 5,   // 0x8140
    kSjisClassSpace = 6,       // ASCII space
    kSjisClassDouble = 8,      // any other double-byte character
    kSjisClassSingle = 12,     // any other single byte
    kSjisClassHiragana = 13,
    kSjisClassKatakana = 14,   // with the prolonged sound mark and middle dot
    kSjisClassAlnum = 15,      // full-width or ASCII digits, letters (and _)
    kSjisClassKanji = 16,      // with the geta and iteration marks
    kSjisClassPunct = 17,      // ideographic and full-width comma, full stop
    kSjisClassBracket = 18,    // 0x8169-0x817A
};
// Class of the Shift_JIS character at p (a NUL-terminated string; a lead byte
// followed by the terminator is read as a single byte).
int SjisCharClass(const char* p);
// True when the 8-bit text holds at least one two- or three-byte UTF-8
// sequence and nothing that is not UTF-8. Pure ASCII is not UTF-8.
bool IsUtf8Text(const char* p, int nLen);
