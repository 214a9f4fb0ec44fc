// CHeadwordIndex.h -- the headwords of one dictionary sorted by their folded
// form, for lookups whose folded order is not the file's own: equal or
// prefix after folding, globs and regular expressions (narrowed to their
// literal prefix), the Porter stems of English queries, and the "did you
// mean" index built in the same pass.
// Owns two pools (the headwords as written in UTF-16, the folded keys in
// UTF-8, whose byte order is the order of the code points) and an array of
// fixed-size key records. After Finish, every const method may be called
// from several threads at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "match/CSuggestIndex.h"

class CMatchPattern;

// Headwords of an index: views into its pool, valid while the index lives.
using HEADWORDS = std::vector<std::u16string_view>;

// A headword of an index with the place its dictionary gave for its entry
// (CHeadwordIndex::kNoPlace when it gave none).
struct PLACED_HEADWORD
{
    std::u16string_view head;
    uint64_t nPlace;
};
using PLACED_HEADWORDS = std::vector<PLACED_HEADWORD>;

class CHeadwordIndex
{
public:
    // Headwords longer than this (UTF-16 units) are not indexed.
    static constexpr size_t kMaxHeadword = 1024;
    // The place of a headword whose dictionary gives none.
    static constexpr uint64_t kNoPlace = UINT64_MAX;
    // Bytes of one key record in memory and in the file.
    static constexpr size_t kRecordBytes = 20;
    // Records per page: the first 4 bytes of the key of every page's first
    // record, kept together (small enough to stay in a cache), and where
    // that key lies in the pool find the page of a key, whose keys are then
    // walked in the pool.
    static constexpr size_t kFencePage = 32;
    // The fences of nKeys records.
    static constexpr size_t FenceCount(size_t nKeys) { return (nKeys + kFencePage - 1) / kFencePage; }

    explicit CHeadwordIndex(int nFoldLevels);
    virtual ~CHeadwordIndex();
    CHeadwordIndex(const CHeadwordIndex&) = delete;
    CHeadwordIndex& operator=(const CHeadwordIndex&) = delete;

    // nPlace: where the dictionary keeps the headword's entry, in its own
    // terms (a StarDict's entry number and offset), handed back by
    // FindPlaced.
    void Add(std::u16string_view headword, uint64_t nPlace = kNoPlace);
    // Sorts the keys; with bSuggest also builds the suggestion index (else
    // the first call of Suggestions does).
    void Finish(int bSuggest);

    // The distinct headwords (as written) whose folded form equals the
    // folded query, or starts with it when bPrefix; in folded order, at most
    // nMax (0: no limit); *pbMore is set when more were left.
    HEADWORDS Find(std::u16string_view query, int bPrefix, size_t nMax,
                                     int* pbMore = nullptr) const;
    // Every record whose folded key equals the folded query (one per
    // headword added, duplicates kept) with its place, in folded order:
    // the headwords as Find gives them, each followed by its duplicates in
    // the order they were added. 1; 0 and nothing when there are more than
    // nMax such records or the query is longer than kMaxHeadword (its
    // equals would not be indexed).
    int FindPlaced(std::u16string_view query, size_t nMax, PLACED_HEADWORDS& out) const;
    // The distinct headwords of such records as Find gives them: at most
    // nMax (0: no limit), *pbMore set when more were left.
    static HEADWORDS Distinct(const PLACED_HEADWORDS& placed, size_t nMax, int* pbMore = nullptr);
    // 1 when every headword came with a place and was indexed (those
    // longer than kMaxHeadword aside), and there is one: the records of a
    // key then hold every headword that folds to it.
    int HasPlaces() const { return m_nKeys > 0 && !m_bUnplaced; }
    // Headwords the pattern matches, in folded order; the scan ends early
    // when *pGoOn (may be null) reads 0, as a search's running flag does
    // when the search is stopped.
    HEADWORDS Match(const CMatchPattern& pattern, size_t nMax, const std::atomic<int>* pGoOn,
                                      int* pbMore = nullptr) const;
    // Headwords of ASCII letters whose Porter stem is stem (lowercase
    // ASCII): the stem's prefix range, each key stemmed.
    HEADWORDS FindStem(const std::string& stem, size_t nMax) const;

    // The index as a file (match/HeadwordIndexFile.cpp): the keys and pools
    // with the folding levels and a stamp naming the source's state. Save
    // writes a temporary file and renames it: 1/0. Load replaces this
    // index with the file's when its levels and stamp are these and its
    // size is the one its counts give, then builds the suggestion index when
    // bSuggest: 1/0 (0 leaves the index empty).
    // A loaded index reads the file through a read-only mapping, so a
    // process that looks up one word pays for the pages it touches only.
    int Save(const std::filesystem::path& path, const std::string& stamp) const;
    int Load(const std::filesystem::path& path, const std::string& stamp, int bSuggest);
    // The same from bytes in memory (for the fuzz target).
    int LoadBytes(const std::string& bytes, const std::string& stamp, int bSuggest);
    // Where the key records start in a file whose stamp has nStamp bytes.
    static size_t RecordsOffset(size_t nStamp);

    // The suggestion index, built on the first call when Finish or Load did
    // not build it (a search that finds something never needs it); null
    // for an empty index.
    const CSuggestIndex* Suggestions() const;
    // Where that first call looks for the suggestion index as a file (the
    // first of read whose levels and stamp are these is mapped), and where
    // it keeps one it had to build: the path write gives (may be empty:
    // nowhere), asked only then.
    void SetSuggestionFiles(std::vector<std::filesystem::path> read,
                            std::function<std::filesystem::path()> write, std::string stamp);
    // 1 when some headword with other characters than ASCII folds to an
    // ASCII key (full-width letters, the Kelvin sign): an ASCII query may
    // then find more than a search that folds ASCII case alone.
    int HasAsciiKeysOfOtherText() const { return m_bAsciiFromOther; }
    // 0 when no headword with other characters than ASCII folds to the
    // key of the ASCII query (checked against a short list of the hashes of
    // such keys: 1 may be a hash's coincidence); 1 otherwise.
    int MayHaveOtherTextFor(std::u16string_view asciiQuery) const;
    // The hash of such a key (FNV-1a, 64 bits).
    static uint64_t KeyHash(std::string_view key);
    // What the dictionary's own search does, as its owner found out: 1 when
    // its exact and prefix searches fold ASCII case.
    void SetReaderFoldsAsciiCase(int b) { m_bReaderFoldsAscii = b; }
    int ReaderFoldsAsciiCase() const { return m_bReaderFoldsAscii; }
    int FoldLevels() const { return m_nFold; }
    size_t Count() const { return m_nKeys; }
    size_t MemoryBytes() const;

private:
    struct KEY
    {
        uint32_t nKey;      // folded key offset in m_keyPool
        uint32_t nHead;     // headword offset in m_headPool (UTF-16 units)
        uint16_t nKeyLen;
        uint16_t nHeadLen;
        uint32_t nPlaceLow;     // the dictionary's place of the entry (kNoPlace: none),
        uint32_t nPlaceHigh;    // in two halves that keep the record's alignment at 4
        uint64_t Place() const { return uint64_t(nPlaceHigh) << 32 | nPlaceLow; }
    };
    static_assert(sizeof(KEY) == kRecordBytes, "key records are stored as they lie in memory");
    // A record of a loaded file is not checked at load: one that runs
    // outside its pool gives the part inside it (empty when it starts past
    // the end).
    std::string_view KeyOf(const KEY& k) const { return Inside(m_keyView, k.nKey, k.nKeyLen); }
    std::u16string_view HeadOf(const KEY& k) const { return Inside(m_headView, k.nHead, k.nHeadLen); }
    template <class VIEW>
    static VIEW Inside(VIEW pool, size_t nAt, size_t nLen)
    {
        return nAt <= pool.size() ? pool.substr(nAt, nLen) : VIEW();
    }
    // Points the views at the pools and records this object owns.
    void Bind();
    // Takes a whole file image (mapping or buffer) that p keeps alive.
    int Take(std::shared_ptr<const char> p, size_t nSize, const std::string& stamp, int bSuggest);
    // The range of keys that start with prefix; with bEqual, of the keys
    // that equal it.
    std::pair<size_t, size_t> Range(std::string_view prefix, int bEqual = 0) const;
    // The first key not below q; of the n records from lo, by halving.
    size_t LowerBound(std::string_view q) const;
    size_t LowerBoundIn(size_t lo, size_t n, std::string_view q) const;
    // The order of the key that starts at byte nAt of the pool (ended by
    // 0xFF or the pool's end) against q: < 0, 0, > 0; *pnEnd (when given)
    // the offset after its 0xFF.
    int CompareInPool(size_t nAt, std::string_view q, size_t* pnEnd = nullptr) const;
    // The first 8 (4) bytes of a key (fewer: the rest 0), big-endian: in
    // the order of the keys, never above a greater key's.
    static uint64_t Prefix8(std::string_view key);
    static uint32_t Prefix4(std::string_view key) { return uint32_t(Prefix8(key) >> 32); }
    // Appends the headword of key i unless it equals the last appended.
    static void AddUnique(HEADWORDS& out, std::u16string_view head);
    void BuildSuggestions() const;

    int m_nFold;
    // Built here (Add, Finish) ...
    std::string m_keyPool;
    std::u16string m_headPool;
    std::vector<KEY> m_keys;
    std::vector<uint32_t> m_fences;      // FenceCount keys (Prefix4), then as many pool offsets
    std::vector<uint64_t> m_otherHashes;
    // ... or read from a file image that m_pImage keeps alive; the views
    // below point into one or the other.
    std::shared_ptr<const char> m_pImage;
    size_t m_nImage = 0;
    const KEY* m_pKeys = nullptr;
    size_t m_nKeys = 0;
    const uint32_t* m_pFenceKeys = nullptr;   // Prefix4 of each page's first key
    const uint32_t* m_pFenceAt = nullptr;     // its offset in the key pool
    size_t m_nFences = 0;
    // KeyHash of each ASCII key that a headword of other text folds to,
    // sorted: m_nOtherHashes values of 8 bytes, low half first.
    const uint32_t* m_pOtherHashes = nullptr;
    size_t m_nOtherHashes = 0;
    std::string_view m_keyView;
    std::u16string_view m_headView;
    mutable std::mutex m_suggestLock;                  // guards the building of m_pSuggest
    mutable std::unique_ptr<CSuggestIndex> m_pSuggest;
    std::vector<std::filesystem::path> m_suggestRead;
    std::function<std::filesystem::path()> m_suggestWrite;
    std::string m_suggestStamp;
    int m_bAsciiFromOther = 0;
    int m_bUnplaced = 0;        // some headword came without a place
    int m_bReaderFoldsAscii = 0;
};
