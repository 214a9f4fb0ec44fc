// DictdKey.h -- how a dictd database compares headwords: the index's
// base-64 numbers, and the key a headword is compared by (dictfmt's order).
// A database without the "00-database-allchars" entry compares only its
// letters, digits and spaces; one without "00-database-case-sensitive"
// compares letters without case. "00-database-utf8" makes the headwords
// UTF-8; otherwise each byte is one Latin-1 character.
// Free functions on borrowed bytes; nothing kept between calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DICTD_KEY_RULES
{
    bool bAllChars = false;
    bool bUtf8 = false;
    bool bCaseSensitive = false;
};

// The value of the base-64 number p[0..n) in dictd's alphabet (A-Z a-z 0-9
// + /, most significant digit first). 1 and *pValue set; 0 for an empty
// number, a digit outside the alphabet or a value past 64 bits.
int DecodeDictdNumber(const char* p, size_t n, uint64_t* pValue);

// <0, 0, >0 as headword a sorts before, with, or after b under the rules.
int CompareDictdKeys(std::string_view a, std::string_view b, const DICTD_KEY_RULES& rules);
// 1 when the key of word begins with the whole key of prefix.
int DictdKeyHasPrefix(std::string_view word, std::string_view prefix, const DICTD_KEY_RULES& rules);
// The key of a headword as UTF-8: the characters compared, folded.
std::string DictdKey(std::string_view word, const DICTD_KEY_RULES& rules);

// Latin-1 bytes as UTF-8 (text of a database without "00-database-utf8").
std::string Latin1ToUtf8(std::string_view text);
// The lower-case form of code point c where it has a simple one (Latin,
// Greek, Cyrillic); c itself otherwise.
uint32_t FoldDictdChar(uint32_t c);
