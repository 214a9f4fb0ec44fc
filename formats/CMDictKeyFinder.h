// CMDictKeyFinder.h -- finding the keys of an MDict file that match a query.
// A key matches when it equals the query (exact) or begins with it
// (prefix), ASCII case ignored and space, '-' and '.' skipped in both.
// Writers sort keys in one of two orders: folded and compared as written, or
// with those three characters removed first. In the second, every match
// lies in one run, found by binary search over the block list and then
// inside the block. In the first, keys such as "T-shirt" or "... a" lie
// apart from where the query sorts: the finder walks the key order as a
// tree of prefixes, the query's units with runs of the skipped characters
// between them, and looks only at prefixes some key has. A block whose keys
// hold none of those characters is known after one read and is not read
// again for that. Hits of both walks are merged in key order without
// duplicates; a walk is left out once the file's keys show they do not
// follow its order.
// Borrows the key index (owned by CMDict). Keys are compared in the file's
// encoding; only the keys compared are read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/MDictHit.h"

class CMDictKeyIndex;
struct MDictBlock;

class CMDictKeyFinder
{
public:
    CMDictKeyFinder(CMDictKeyIndex* pKeys, int nEncoding, uint32_t nInstance);
    virtual ~CMDictKeyFinder();

    // Appends to *pHits, in key order, the keys matching q (file encoding,
    // skipped characters removed, not empty): at most nMax when nMax >= 1,
    // *pbMore set when more matched. Returns the count found.
    size_t Find(const std::string& q, bool bExact, size_t nMax, std::vector<MDictHit>* pHits, bool* pbMore);

private:
    struct Pos
    {
        size_t nBlock = 0;
        size_t nEntry = 0;
        std::shared_ptr<const MDictBlock> pBlock;
    };
    bool Seek(const std::string& q, bool bStrip, Pos* pPos);
    bool Step(Pos* pPos);
    long Order(const Pos& pos, const std::string& q, bool bStrip, long* pnNext) const;
    void Emit(const Pos& pos, std::vector<MDictHit>* pOut);
    bool Full(const std::vector<MDictHit>& v) const { return nLimit && v.size() >= nLimit; }

    void FindStripped(std::vector<MDictHit>* pOut);
    void Visit(const std::string& prefix, size_t nUsed, int nDepth, std::vector<MDictHit>* pOut);
    bool BandEmpty(const std::string& prefix);
    bool HasPrefix(const std::string& prefix);

    CMDictKeyIndex* pKeys;   // borrowed
    int nEncoding;
    uint32_t nInstance;
    size_t nUnit;            // bytes per unit: 2 in UTF-16 files
    std::string sQuery;
    bool bExact = false;
    size_t nLimit = 0;       // hits wanted from each walk (0: all)
};
