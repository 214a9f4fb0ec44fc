// CharBytes.h -- the byte classes of the two multi-byte codes the engine
// reads as bytes: Shift_JIS lead and trail bytes, and the head of a UTF-8
// string that ends on a whole character. Every layer that steps through
// such text by bytes asks these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// A Shift_JIS lead byte: 0x81-0x9F or 0xE0-0xFC. The byte after it belongs
// to the same character.
constexpr bool IsSjisLead(uint8_t c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A Shift_JIS trail byte: 0x40-0xFC without 0x7F.
constexpr bool IsSjisTrail(uint8_t c)
{
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// A UTF-8 continuation byte (10xxxxxx).
constexpr bool IsUtf8Continuation(uint8_t c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the longest head of s of at most nMax bytes that does not
// end inside a UTF-8 sequence: s.size() when s fits, otherwise nMax moved
// back to the start of the character it falls in.
constexpr size_t Utf8Head(std::string_view s, size_t nMax)
{
    if (s.size() <= nMax)
        return s.size();
    size_t n = nMax;
    while (n > 0 && IsUtf8Continuation(uint8_t(s[n])))
        --n;
    return n;
}
