// CHeadwordCache.h -- the folded headword indexes of the dictionaries a
// search has met, built on first use from the dictionary's headwords (a
// book's: the keys of its word indexes, with the entries under each) and
// kept while the file is unchanged (same size and modification time).
// Bounded: at most kMaxIndexes indexes and kMaxBytes bytes; the one used
// longest ago goes first. The count bound is above the dictionaries of a
// large group: a search of every dictionary meets each in turn, and a bound
// below their number would drop every index before its next use.
// An index given to one opening of a dictionary is given again to that
// opening without looking at the files; a new opening checks them.
// Owns the indexes (shared with the searches that hold one). One thread at
// a time.
#pragma once
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

class CBookPlaces;
class CEBReader;
class CHeadwordIndex;
class COtherFormats;

class CHeadwordCache
{
public:
    static constexpr size_t kMaxIndexes = 1024;
    static constexpr size_t kMaxBytes = size_t(1) << 30;
    // Dictionaries of at least this many headwords keep their index beside
    // the dictionary when its folder takes files (else in the cache folder:
    // storage/DerivedFile.h); smaller ones keep theirs in the cache folder.
    static constexpr size_t kDiskMinimum = 50000;

    CHeadwordCache();
    virtual ~CHeadwordCache();
    CHeadwordCache(const CHeadwordCache&) = delete;
    CHeadwordCache& operator=(const CHeadwordCache&) = delete;

    // The index of the dictionary open in formats at nFold levels (its
    // suggestion index made on first use); null when nothing is open or it
    // has no headwords.
    std::shared_ptr<const CHeadwordIndex> Get(COtherFormats& formats, int nFold);
    // The same for the book open in reader, from the keys of its word
    // indexes, at most kMaxBookHeadwords. Its files are named after the
    // text file and the subbook's index page ("HONMON.i1.f7.qxfold"). Null
    // also when a stop ended the walk (nothing is kept then). *pPlaces
    // (when given) gets the entries under each headword, kept with the
    // index and in a file beside it (PlacesPath); null when the index was
    // read from its file and the places file was not there.
    std::shared_ptr<const CHeadwordIndex> GetBook(CEBReader& reader, int nFold,
                                                  std::shared_ptr<const CBookPlaces>* pPlaces = nullptr);
    static constexpr size_t kMaxBookHeadwords = 4000000;
    // How many indexes were built (not found in the cache) so far, and how
    // many were read from their files.
    int BuildCount() const { return m_nBuilt; }
    int LoadCount() const { return m_nLoaded; }
    // The name of the index file of the dictionary at path beside it.
    static std::filesystem::path DiskPath(const std::filesystem::path& path, int nFold);
    // The name of its suggestion index file beside it.
    static std::filesystem::path SuggestPath(const std::filesystem::path& path, int nFold);
    // The name of a book's places file beside the files named after name
    // (the text file and index page: "HONMON.i1.qxplace").
    static std::filesystem::path PlacesPath(const std::filesystem::path& name);

private:
    // Where a dictionary's headwords come from (CHeadwordCache.cpp).
    struct SOURCE;
    std::shared_ptr<const CHeadwordIndex> GetFrom(const SOURCE& src);
    // The index last given to that opening at nFold levels (and its book
    // places into *pPlaces when given); null when there is none.
    std::shared_ptr<const CHeadwordIndex> Given(const void* pOwner, uint64_t nOpened, int64_t nOpenedAt, int nFold,
                                                std::shared_ptr<const CBookPlaces>* pPlaces);

    struct SLOT
    {
        const void* pOwner = nullptr;   // the opening it was last given to
        uint64_t nOpened = 0;
        int64_t nOpenedAt = 0;
        int nFold = 0;
        std::string key;
        std::shared_ptr<const CHeadwordIndex> pIndex;
        std::shared_ptr<const CBookPlaces> pPlaces;   // books: where the headwords lead
        size_t nBytes = 0;
    };
    std::list<SLOT> m_slots;    // the most recently used first
    int m_nBuilt = 0;
    int m_nLoaded = 0;
};
