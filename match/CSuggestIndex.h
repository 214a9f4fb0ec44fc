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
#include <filesystem>
#include <memory>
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

    size_t WordCount() const { return m_nWords; }
    // Bytes held by the words and the buckets.
    size_t MemoryBytes() const;

    // Damerau-Levenshtein (optimal string alignment) distance of a and b,
    // or nLimit + 1 when it exceeds nLimit.
    static int Distance(std::u16string_view a, std::u16string_view b, int nLimit);

    // The finished index as a file (match/SuggestIndexFile.cpp) with the
    // folding levels and a stamp naming the source's state. Save writes a
    // temporary file of this process's own and renames it: 1/0. Load
    // replaces this index with the file's, read in place through a
    // read-only mapping, when its levels and stamp are these and its size
    // is the one its counts give: 1/0 (0 leaves this index as it was).
    int Save(const std::filesystem::path& path, const std::string& stamp) const;
    int Load(const std::filesystem::path& path, const std::string& stamp);
    // The same from bytes in memory (for the fuzz target).
    int LoadBytes(const std::string& bytes, const std::string& stamp);

private:
    struct WORD
    {
        uint32_t nFolded;     // offset in m_foldedPool
        uint32_t nShown;      // offset in m_shownPool
        uint16_t nFoldedLen;
        uint16_t nShownLen;
        uint32_t nCount;
    };
    static_assert(sizeof(WORD) == 16, "word records are stored as they lie in memory");
    // While building: the pools this object owns.
    std::u16string_view Folded(const WORD& w) const { return {m_foldedPool.data() + w.nFolded, w.nFoldedLen}; }
    std::u16string_view Shown(const WORD& w) const { return {m_shownPool.data() + w.nShown, w.nShownLen}; }
    // After Finish or Load: through the views, a record of a loaded file
    // cut at its pool's end (empty when it starts past it).
    std::u16string_view FoldedOf(const WORD& w) const { return Inside(m_foldedView, w.nFolded, w.nFoldedLen); }
    std::u16string_view ShownOf(const WORD& w) const { return Inside(m_shownView, w.nShown, w.nShownLen); }
    static std::u16string_view Inside(std::u16string_view pool, size_t nAt, size_t nLen)
    {
        return nAt <= pool.size() ? pool.substr(nAt, nLen) : std::u16string_view();
    }
    // Points the views at what this object owns.
    void Bind();
    int Take(std::shared_ptr<const char> pImage, size_t nSize, const std::string& stamp);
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
    // What Suggest reads: the members above, or a file image m_pImage keeps
    // alive.
    std::shared_ptr<const char> m_pImage;
    size_t m_nImage = 0;
    const WORD* m_pWords = nullptr;
    size_t m_nWords = 0;
    const uint32_t* m_pStart = nullptr;    // m_nStart entries: the buckets and one past
    size_t m_nStart = 0;
    const uint32_t* m_pIds = nullptr;
    size_t m_nIds = 0;
    std::u16string_view m_foldedView;
    std::u16string_view m_shownView;
};
