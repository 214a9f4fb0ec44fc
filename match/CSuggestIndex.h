// CSuggestIndex.h -- "did you mean": headwords within a small edit distance
// of a query, found through a deletion index: each word's first kPrefix
// characters with up to kMaxDistance characters deleted are hashed into
// buckets of word ids, so a query looks up a few dozen buckets instead of
// scanning the words. Candidates are checked with the Damerau-Levenshtein
// distance (adjacent transpositions count one edit) on the whole words.
// Owns its words (two pools) and the buckets. Build with Add or AddFolded,
// then Finish; after Finish, Suggest may be called from several threads at
// once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SUGGESTION
{
    std::u16string word;    // the headword as first added
    int nDistance = 0;
    uint32_t nCount = 0;    // how often the folded word was added
};

class CSuggestIndex
{
public:
    static constexpr int kMaxDistance = 2;
    static constexpr size_t kPrefix = 5;
    // Queries and words longer than this are not indexed or looked up.
    static constexpr size_t kMaxWord = 64;

    explicit CSuggestIndex(int nFoldLevels);
    virtual ~CSuggestIndex();

    // Adds a headword (folded at the index's levels inside); a word added
    // again raises its count.
    void Add(std::u16string_view headword);
    // The same for a headword whose folded form (at the index's levels) the
    // caller has made already. Words added in the order of their folded
    // forms make Finish quicker.
    void AddFolded(std::u16string_view folded, std::u16string_view headword);
    // The same with the folded form in UTF-8 (invalid bytes read as U+FFFD).
    void AddFoldedUtf8(std::string_view folded, std::u16string_view headword);
    // Room for this many words and pool units, so that adding does not move
    // the pools.
    void Reserve(size_t nWords, size_t nFoldedUnits, size_t nShownUnits);
    // Merges equal folded words and fills the buckets; Suggest needs it.
    void Finish();

    // Words within distance 2 of the query (1 for queries of up to 4
    // characters), the nearest first, then the most common, then in
    // alphabetical order of their folded form; at most nMax.
    std::vector<SUGGESTION> Suggest(std::u16string_view query, size_t nMax = 10) const;

    size_t WordCount() const { return m_words.size(); }
    // Bytes held by the words and the buckets.
    size_t MemoryBytes() const;

    // Damerau-Levenshtein (optimal string alignment) distance of a and b,
    // or nLimit + 1 when it exceeds nLimit.
    static int Distance(std::u16string_view a, std::u16string_view b, int nLimit);

private:
    struct WORD
    {
        uint32_t nFolded;     // offset in m_foldedPool
        uint32_t nShown;      // offset in m_shownPool
        uint16_t nFoldedLen;
        uint16_t nShownLen;
        uint32_t nCount;
    };
    std::u16string_view Folded(const WORD& w) const { return {m_foldedPool.data() + w.nFolded, w.nFoldedLen}; }
    std::u16string_view Shown(const WORD& w) const { return {m_shownPool.data() + w.nShown, w.nShownLen}; }
    // Calls fn with the hash of each deletion variant of word's prefix
    // (duplicates possible).
    template <class FN>
    static void ForDeletes(std::u16string_view word, FN fn);
    uint32_t Bucket(uint32_t nHash) const { return nHash >> m_nShift; }

    int m_nFold;
    std::u16string m_foldedPool;
    std::u16string m_shownPool;
    std::vector<WORD> m_words;
    std::vector<uint32_t> m_start;    // bucket b holds m_ids[m_start[b] .. m_start[b + 1])
    std::vector<uint32_t> m_ids;
    int m_nShift = 32;
    int m_bFinished = 0;
};
