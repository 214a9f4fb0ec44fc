// CSuggestIndex.h -- "did you mean": headwords within a small edit distance
// of a query, found through a deletion index (each word's first
// kPrefix characters with up to kMaxDistance characters deleted, hashed),
// so a query looks up a few dozen hashes instead of scanning the words.
// Candidates are checked with the Damerau-Levenshtein distance (adjacent
// transpositions count one edit) on the whole words.
// Owns its words and hashes. Build with Add and Finish; after Finish,
// Suggest may be called from several threads at once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    static constexpr size_t kPrefix = 7;
    // Queries and words longer than this are not indexed or looked up.
    static constexpr size_t kMaxWord = 64;

    explicit CSuggestIndex(int nFoldLevels);
    virtual ~CSuggestIndex();

    // Adds a headword (folded at the index's levels inside); a word added
    // again raises its count.
    void Add(std::u16string_view headword);
    // The same for a headword whose folded form (at the index's levels) the
    // caller has made already.
    void AddFolded(std::u16string_view folded, std::u16string_view headword);
    // Sorts the hashes; Suggest needs it.
    void Finish();

    // Words within distance 2 of the query (1 for queries of up to 4
    // characters), the nearest first, then the most common, then in
    // alphabetical order of their folded form; at most nMax.
    std::vector<SUGGESTION> Suggest(std::u16string_view query, size_t nMax = 10) const;

    size_t WordCount() const { return m_folded.size(); }
    // Bytes held by the words and the hashes.
    size_t MemoryBytes() const;

    // Damerau-Levenshtein (optimal string alignment) distance of a and b,
    // or nLimit + 1 when it exceeds nLimit.
    static int Distance(std::u16string_view a, std::u16string_view b, int nLimit);

private:
    void Deletes(std::u16string_view word, std::vector<uint32_t>& out) const;

    int m_nFold;
    std::vector<std::u16string> m_folded;
    std::vector<std::u16string> m_shown;
    std::vector<uint32_t> m_count;
    std::unordered_map<std::u16string, uint32_t> m_ids;
    std::vector<uint64_t> m_hashes;   // hash << 32 | word id, sorted after Finish
    int m_bFinished = 0;
};
