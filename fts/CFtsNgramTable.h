// CFtsNgramTable.h -- the n-grams of a book's text collected in memory while
// the text is scanned: for each key (the Shift_JIS bytes of one or two
// characters) the text positions where it begins, in the order added.
// Owns its lists. Used by one thread.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CFtsNgramTable
{
public:
    CFtsNgramTable();
    virtual ~CFtsNgramTable();

    // Key of one character (s2 = 0) or of a bigram; characters are
    // Shift_JIS values, one byte below 256, else two bytes high first.
    static uint64_t MakeKey(uint16_t s1, uint16_t s2);
    // The key's bytes.
    static std::string KeyBytes(uint64_t nKey);

    // Appends a position to the key's list.
    void Add(uint64_t nKey, uint32_t nPos);
    // Every key in ascending byte order of its bytes (a key before the
    // longer keys it begins).
    std::vector<uint64_t> SortedKeys() const;
    // The key's positions; nullptr for a key never added.
    const std::vector<uint32_t>* Positions(uint64_t nKey) const;

private:
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_lists;
};
