// SqlRecords.h -- the records a user dictionary store hands out and takes in:
// the hit record that the book reader copies into the hit list's user side
// list, an entry to insert (with further index rows, for bulk writers such
// as the DSL indexer) and an entry read back. Plain values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One hit of a search, 16 bytes, four 32-bit words as the hit list stores
// them: word 0 the dictionary's book number, word 1 the row id, word 2 the
// byte offset of the headword in the hit pool, word 3 its length in bytes
// (at most 255 UTF-16 units; the upper half is 0). In the pool the headword
// is UTF-16 in the machine's byte order followed by one zero unit, so every
// offset is even.
struct SQL_HIT
{
    uint32_t bookno = 0;
    uint32_t rowid = 0;
    uint32_t poolOffset = 0;
    uint32_t length = 0;
};
static_assert(sizeof(SQL_HIT) == 16, "a user hit is four 32-bit words");

// One further index row written with an entry (attribute as InsertIndex).
struct SQL_INDEX_ROW
{
    int attribute = 1;
    std::u16string_view tag;
    std::u16string_view keyword;
};

// One entry to insert. The views must stay alive during the call.
struct SQL_ENTRY
{
    std::u16string_view headword;
    std::u16string_view meaning;
    std::u16string_view phonetic;
    std::u16string_view keyword;
    std::u16string_view kana;
    std::u16string_view idkey;
    std::u16string_view no;
    int level = 0;
    int searchMask = 0;
    const SQL_INDEX_ROW* pExtra = nullptr;   // nExtra rows written with the entry
    int nExtra = 0;
};

// One entry read back.
struct SQL_ROW
{
    int64_t id = -1;
    std::u16string idkey;
    std::u16string no;
    std::u16string headword;
    std::u16string meaning;
    std::u16string phonetic;
    std::u16string keyword;
    std::u16string kana;
    int level = 0;
};
