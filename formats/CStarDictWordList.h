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

#include "common/NoInitAllocator.h"

// A table of entry offsets (filled before it is read).
using STARDICT_OFFSETS = std::vector<uint32_t, CNoInitAllocator<uint32_t>>;

class CStarDictWordList
{
public:
    CStarDictWordList() = default;
    virtual ~CStarDictWordList() = default;

    // Walks the bytes from the start, taking at most nMax complete entries;
    // stops at the first entry that does not fit. Returns the count.
    uint32_t Build(const uint8_t* p, size_t n, size_t nTail, uint32_t nMax);

    // Takes a ready-made table of nCount entry offsets (an offset file
    // mapped by the owner, who keeps it alive and unchanged while this list
    // is used) after checking what keeps every read inside the bytes: the
    // first offset is 0 and the bytes hold a NUL with a whole tail after it;
    // an offset beyond the last such NUL reads as an empty word. On a sample
    // of kAdoptSamples entries spread over the table each next offset must
    // be where the entry before it ends, so the table of another index is
    // refused; the whole table is not walked (an open for one lookup would
    // otherwise pay for reading every word). 1 when taken; 0 leaves the
    // list empty.
    int Adopt(const uint8_t* p, size_t n, size_t nTail, const uint32_t* pOffsets, uint32_t nCount);

    void Clear();

    uint32_t Count() const { return m_nCount; }
    // The table of entry offsets (Count() of them).
    const uint32_t* Offsets() const { return m_pOffsets; }
    // Word and tail of entry i (i < Count()).
    std::string_view Word(uint32_t i) const;
    const uint8_t* Tail(uint32_t i) const;
    uint32_t Offset(uint32_t i) const { return m_pOffsets[i]; }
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
    // Entries whose boundaries Adopt checks.
    static constexpr size_t kAdoptSamples = 16;

private:
    // The key of the first 8 bytes of s (fewer when s ends first; a NUL
    // ends s as it ends a word).
    static uint64_t Key(const uint8_t* s, size_t n);
    void BuildKeys() const;

    const uint8_t* m_p = nullptr;
    size_t m_n = 0;
    size_t m_nTail = 0;
    // The word of the entry at byte nOffset: a NUL-terminated string inside
    // the bytes, or "" for an offset past the last safe NUL.
    const uint8_t* WordAt(uint32_t nOffset) const;

    STARDICT_OFFSETS m_owned;              // the table Build makes
    const uint32_t* m_pOffsets = nullptr;  // m_owned's, or the adopted table (borrowed)
    uint32_t m_nCount = 0;
    size_t m_nSafe = 0;                    // offsets up to here start a word that ends in the bytes
    mutable std::vector<uint64_t> m_keys;    // empty until kKeyedAfter lookups
    mutable uint32_t m_nLookups = 0;
};
