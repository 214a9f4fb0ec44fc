// CHeadwordCache.h -- the folded headword indexes of the dictionaries a
// search has met, built on first use from the dictionary's headwords and
// kept while the file is unchanged (same size and modification time).
// Bounded: at most kMaxIndexes indexes and kMaxBytes bytes; the one used
// longest ago goes first.
// Owns the indexes (shared with the searches that hold one). One thread at
// a time.
#pragma once
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

class CHeadwordIndex;
class COtherFormats;

class CHeadwordCache
{
public:
    static constexpr size_t kMaxIndexes = 16;
    static constexpr size_t kMaxBytes = size_t(1) << 30;

    CHeadwordCache();
    virtual ~CHeadwordCache();
    CHeadwordCache(const CHeadwordCache&) = delete;
    CHeadwordCache& operator=(const CHeadwordCache&) = delete;

    // The index of the dictionary open in formats at nFold levels, with its
    // suggestion index; null when nothing is open or it has no headwords.
    std::shared_ptr<const CHeadwordIndex> Get(COtherFormats& formats, int nFold);
    // How many indexes were built (not found in the cache) so far.
    int BuildCount() const { return m_nBuilt; }

private:
    struct SLOT
    {
        std::string key;
        std::shared_ptr<const CHeadwordIndex> pIndex;
        size_t nBytes = 0;
    };
    std::list<SLOT> m_slots;    // the most recently used first
    int m_nBuilt = 0;
};
