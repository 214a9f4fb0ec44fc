// CStarDictWordList.h -- the entries of a StarDict word list (.idx or .syn):
// NUL-terminated UTF-8 words, each followed by a fixed number of tail bytes,
// back to back, sorted with ASCII letters compared without case.
// Borrows the bytes (the owner keeps them alive and unchanged while this
// object is used); owns the table of page offsets, or borrows an adopted one.
// The table is sparse: one offset per page of kPage entries (the first
// entry of each page) and the key of that entry's word (its first 4 bytes,
// ASCII letters folded, as one big-endian number); an entry inside a page is
// found by a short walk from the page's start. The binary search compares
// keys held together in memory and reads a word of the index only where a
// key equals the query's, so a lookup touches the index in about one place. The list remembers the last entry it reached, so walks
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

// A position in a word list for walks in order: entry nIndex starts at
// nOffset, its word is pWord (nLen bytes, NUL-terminated) and its tail
// follows the NUL.
struct STARDICT_CURSOR
{
    uint32_t nIndex = 0;
    uint32_t nOffset = 0;
    const uint8_t* pWord = nullptr;
    size_t nLen = 0;
};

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
    // pKeys: the pages' keys (PageKey of each page's first word), checked on
    // the same sample. fdPeek (when not -1): a descriptor of the file the
    // bytes map, from which the checks read instead, so that they leave the
    // mapping untouched (the system may map a large piece of a file at the
    // first touch of any byte of it).
    int Adopt(const uint8_t* p, size_t n, size_t nTail, const uint32_t* pPages, const uint32_t* pKeys,
              uint32_t nCount, int fdPeek = -1);

    void Clear();

    uint32_t Count() const { return m_nCount; }
    // The page table: PageCount() offsets and as many keys.
    const uint32_t* Pages() const { return m_pPages; }
    const uint32_t* PageKeys() const { return m_pKeys; }
    // The key of a word: its first 4 bytes (fewer when a NUL or the end
    // comes first, the rest 0), ASCII letters folded, big-endian.
    static uint32_t PageKey(const uint8_t* s, size_t n);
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

    // *pCursor at entry i: 1, or 0 when i names none.
    int At(uint32_t i, STARDICT_CURSOR* pCursor) const;
    // *pCursor at entry i that starts at byte nOffset, as a caller kept
    // them, without the walk from its page's start: 1, or 0 when i names no
    // entry or nOffset lies outside its page (a wrong offset inside the
    // page gives the word there, inside the bytes).
    int AtPlace(uint32_t i, uint32_t nOffset, STARDICT_CURSOR* pCursor) const;
    // Asks the processor for the bytes AtPlace(i, nOffset) will read (the
    // word there and its page's offsets), so that other work overlaps the
    // wait; reads nothing itself.
    void PrefetchPlace(uint32_t i, uint32_t nOffset) const;
    // *pCursor at the next entry: 1, or 0 after the last (cursor unchanged).
    int Next(STARDICT_CURSOR* pCursor) const;
    // Compare for the entry under a cursor.
    static int CompareWord(const uint8_t* pWord, std::string_view query, bool bExact);

    // Pages whose boundaries Adopt checks.
    static constexpr size_t kAdoptSamples = 16;

private:
    // The word of the entry at byte nOffset: a NUL-terminated string inside
    // the bytes, or "" for an offset past the last safe NUL.
    const uint8_t* WordAt(uint32_t nOffset) const;
    // The entry after the one at nOffset.
    uint32_t NextAt(uint32_t nOffset) const;
    int CompareAt(uint32_t nOffset, std::string_view query, bool bExact) const;
    int CheckAdopted(const uint32_t* pPages, const uint32_t* pKeys, uint32_t nCount);
    // nLen bytes at nOffset: in the bytes, in the window, or read into
    // pScratch (nLen bytes); null when they cannot be read.
    const uint8_t* PeekAt(size_t nOffset, size_t nLen, uint8_t* pScratch) const;
    bool ReadAt(size_t nOffset, size_t nLen, uint8_t* pOut) const;   // from m_nPeekFd
    uint32_t PeekNext(uint32_t nOffset, uint32_t* pnKey) const;

    const uint8_t* m_p = nullptr;
    size_t m_n = 0;
    size_t m_nTail = 0;
    std::vector<uint32_t> m_owned;        // the tables Build makes
    std::vector<uint32_t> m_ownedKeys;
    const uint32_t* m_pPages = nullptr;   // m_owned's, or the adopted table (borrowed)
    const uint32_t* m_pKeys = nullptr;    // m_ownedKeys's, or the adopted keys (borrowed)
    uint32_t m_nCount = 0;
    size_t m_nSafe = 0;                   // offsets up to here start a word that ends in the bytes
    int m_nPeekFd = -1;                   // during Adopt only
    // The last stretch of the file Peek read from m_nPeekFd: the checks walk
    // a page of short entries, each read from it, not from the file.
    struct PEEK_WINDOW
    {
        size_t nAt = 0;
        size_t nLen = 0;
        uint8_t buf[8192];
    };
    PEEK_WINDOW* m_pWindow = nullptr;     // during Adopt only
    // Bytes PeekNext reads of a word at a time; bytes a refill of the
    // window reads (at least what is asked for, at most the window).
    static constexpr size_t kPeekWord = 512;
    static constexpr size_t kPeekSpan = sizeof(PEEK_WINDOW::buf);
    size_t m_nPeekSpan = kPeekSpan;
    static constexpr uint32_t kUnknown = UINT32_MAX;
    // The cursor: entry m_nAt starts at m_nAtOffset; its word is m_nAtLen
    // bytes long (kUnknown until asked).
    void Seek(uint32_t i) const;
    size_t AtLen() const;
    mutable uint32_t m_nAt = 0;
    mutable uint32_t m_nAtOffset = 0;
    mutable uint32_t m_nAtLen = kUnknown;
};
