// jclib.h -- Shift_JIS-aware helpers: code arithmetic between Shift_JIS and
// JIS X 0208, full-width/half-width forms, character search and tokenizing.
// Shift_JIS lead bytes are 0x81-0x9F and 0xE0-0xFC; a lead byte and the byte
// after it are one character, a lead byte followed by the terminator is none.
// Everything is static except StrTok, whose saved position belongs to the
// object, so that two tokenizations on different objects never interfere.
#pragma once
#include <cstdint>

class jclib
{
public:
    virtual ~jclib();

    // Shift_JIS double-byte code -> JIS X 0208 code, arithmetic only.
    static uint16_t SjisToJis(uint16_t nCode);
    // JIS X 0208 code -> Shift_JIS double-byte code, arithmetic only.
    static uint16_t JisToSjis(uint16_t nCode);
    // Half-width character (code <= 0xFF) -> full-width Shift_JIS code; any
    // other code is returned unchanged.
    static uint16_t ToFullWidth(uint16_t nCode);
    // Full-width ASCII-range Shift_JIS code -> its single byte; any other code
    // (katakana included) is returned unchanged.
    static uint16_t ToHalfWidth(uint16_t nCode);
    // First whole-character occurrence of nCode (above 0xFF: a double-byte
    // code) in the NUL-terminated string sz, or null.
    static const char* StrChr(const char* sz, uint16_t nCode);
    static char* StrChr(char* sz, uint16_t nCode);

    // Next token of sz (or, with sz null, of the string given before),
    // delimited by the single- and double-byte characters of szDelim. The
    // delimiter after the token is overwritten with zero bytes. Null when no
    // token is left, when nothing was given before, or szDelim is null.
    char* StrTok(char* sz, const char* szDelim);

private:
    char* pTokNext = nullptr;   // where the next StrTok continues; null: done
};
