// CStarDictWordList.h -- the entries of a StarDict word list (.idx or .syn):
// NUL-terminated UTF-8 words, each followed by a fixed number of tail bytes,
// back to back, sorted with ASCII letters compared without case.
// Borrows the bytes (the owner keeps them alive and unchanged while this
// object is used); owns the table of entry offsets.
// Invariant: for every entry i, Word(i) is NUL-terminated inside the bytes
// and its nTail tail bytes follow the NUL inside the bytes.
// After kKeyedAfter lookups the list keeps a key per entry (its first 8
// bytes, ASCII letters folded, as one big-endian number): the binary search
// then compares keys held together in memory and reads a word only where
// the keys are equal. The key table is a cache: Build, Adopt and Clear drop
// it; LowerBound, a const lookup, builds it (one thread at a time).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CStarDictWordList
{
public:
    CStarDictWordList() = default;
    virtual ~CStarDictWordList() = default;

    // Walks the bytes from the start, taking at most nMax complete entries;
    // stops at the first entry that does not fit. Returns the count.
    uint32_t Build(const uint8_t* p, size_t n, size_t nTail, uint32_t nMax);

    // Takes ready-made entry offsets (from an offset file) after checking
    // them: the first is 0 and each next one is where the entry before it
    // ends (its word, NUL and tail), inside the bytes. 1 when taken; 0
    // leaves the list empty.
    int Adopt(const uint8_t* p, size_t n, size_t nTail, std::vector<uint32_t>&& offsets);

    void Clear();

    uint32_t Count() const { return uint32_t(m_offsets.size()); }
    const std::vector<uint32_t>& Offsets() const { return m_offsets; }
    // Word and tail of entry i (i < Count()).
    std::string_view Word(uint32_t i) const;
    const uint8_t* Tail(uint32_t i) const;
    uint32_t Offset(uint32_t i) const { return m_offsets[i]; }
    // Entry index starting at byte offset nOffset, or -1.
    int64_t IndexOfOffset(uint32_t nOffset) const;

    // Order of entry i against the query: < 0, 0, > 0. Exact compares whole
    // words, otherwise entry i matches when the query is a prefix of it;
    // ASCII letters are folded to lower case, other bytes compare unsigned.
    int Compare(uint32_t i, std::string_view query, bool bExact) const;
    // First entry whose Compare is >= 0 (Count() when none).
    uint32_t LowerBound(std::string_view query, bool bExact) const;

    // Lookups after which the key table is built (a dictionary opened for
    // one lookup never pays for it).
    static constexpr uint32_t kKeyedAfter = 32;

private:
    // The key of the first 8 bytes of s (fewer when s ends first; a NUL
    // ends s as it ends a word).
    static uint64_t Key(const uint8_t* s, size_t n);
    void BuildKeys() const;

    const uint8_t* m_p = nullptr;
    size_t m_n = 0;
    size_t m_nTail = 0;
    std::vector<uint32_t> m_offsets;
    mutable std::vector<uint64_t> m_keys;    // empty until kKeyedAfter lookups
    mutable uint32_t m_nLookups = 0;
};
