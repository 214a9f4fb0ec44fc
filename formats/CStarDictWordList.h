// CStarDictWordList.h -- the entries of a StarDict word list (.idx or .syn):
// NUL-terminated UTF-8 words, each followed by a fixed number of tail bytes,
// back to back, sorted with ASCII letters compared without case.
// Borrows the bytes (the owner keeps them alive and unchanged while this
// object is used); owns the table of page offsets, or borrows an adopted one.
// The table is sparse: one offset per page of kPage entries (the first
// entry of each page); an entry inside a page is found by a short walk from
// the page's start. The list remembers the last entry it reached, so walks
// in order (FindNext, full-text scans) cost one step an entry. That cursor
// makes even the const lookups unfit for use by two threads at once.
// Invariant: for every entry i, Word(i) is NUL-terminated inside the bytes
// and its nTail tail bytes follow the NUL inside the bytes (an adopted table
// that does not fit the bytes reads as empty words instead).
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

    static constexpr uint32_t kPage = 32;   // entries per page

    // Walks the bytes from the start, taking at most nMax complete entries;
    // stops at the first entry that does not fit. Returns the count.
    uint32_t Build(const uint8_t* p, size_t n, size_t nTail, uint32_t nMax);

    // Takes a ready-made table of page offsets for nCount entries (an
    // offset file mapped by the owner, who keeps it alive and unchanged
    // while this list is used; (nCount + kPage - 1) / kPage offsets) after
    // checking what keeps every read inside the bytes: the first offset is
    // 0, the bytes hold a NUL with a whole tail after it, and on a sample of
    // kAdoptSamples pages spread over the table a walk over the page's
    // entries ends where the next page starts, so the table of another index
    // is refused; the last page must end at the last complete entry of the
    // bytes (nCount is right). The whole index is not walked (an open for one lookup
    // would otherwise pay for reading every word). 1 when taken; 0 leaves
    // the list empty.
    int Adopt(const uint8_t* p, size_t n, size_t nTail, const uint32_t* pPages, uint32_t nCount);

    void Clear();

    uint32_t Count() const { return m_nCount; }
    // The page table: PageCount() offsets.
    const uint32_t* Pages() const { return m_pPages; }
    uint32_t PageCount() const { return (m_nCount + kPage - 1) / kPage; }
    // Word and tail of entry i (i < Count()).
    std::string_view Word(uint32_t i) const;
    const uint8_t* Tail(uint32_t i) const;
    // Byte offset of entry i in the bytes (i < Count()).
    uint32_t Offset(uint32_t i) const;
    // Entry index starting at byte offset nOffset, or -1.
    int64_t IndexOfOffset(uint32_t nOffset) const;

    // Order of entry i against the query: < 0, 0, > 0. Exact compares whole
    // words, otherwise entry i matches when the query is a prefix of it;
    // ASCII letters are folded to lower case, other bytes compare unsigned.
    int Compare(uint32_t i, std::string_view query, bool bExact) const;
    // First entry whose Compare is >= 0 (Count() when none).
    uint32_t LowerBound(std::string_view query, bool bExact) const;

    // Pages whose boundaries Adopt checks.
    static constexpr size_t kAdoptSamples = 16;

private:
    // The word of the entry at byte nOffset: a NUL-terminated string inside
    // the bytes, or "" for an offset past the last safe NUL.
    const uint8_t* WordAt(uint32_t nOffset) const;
    // The entry after the one at nOffset.
    uint32_t NextAt(uint32_t nOffset) const;
    int CompareAt(uint32_t nOffset, std::string_view query, bool bExact) const;

    const uint8_t* m_p = nullptr;
    size_t m_n = 0;
    size_t m_nTail = 0;
    std::vector<uint32_t> m_owned;        // the table Build makes
    const uint32_t* m_pPages = nullptr;   // m_owned's, or the adopted table (borrowed)
    uint32_t m_nCount = 0;
    size_t m_nSafe = 0;                   // offsets up to here start a word that ends in the bytes
    mutable uint32_t m_nAt = 0;           // the cursor: entry m_nAt starts at m_nAtOffset
    mutable uint32_t m_nAtOffset = 0;
};
