// CMDict.h -- one MDict file (.mdx: keys and text records; .mdd: keys and
// binary resources) opened for lookups.
// Owns the file, the header, the key block list and the record block list
// (kept from open to close) and small caches of decompressed blocks.
// Texts come back as UTF-8 whatever the file's encoding (UTF-8, UTF-16LE,
// GBK, BIG5). Not thread-safe: one caller at a time; the find position of
// FindFirst/FindNext is per object.
//
// Matching: a key matches a query when the two are equal (exact) or the
// query is a prefix of the key (prefix), ASCII case ignored and space, '-'
// and '.' skipped in both; see CMDictKeyFinder.h for where such keys lie.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/SharedTypes.h"
#include "formats/CMDictFile.h"
#include "formats/CMDictHeader.h"
#include "formats/CMDictKeyIndex.h"
#include "formats/CMDictRecordIndex.h"
#include "formats/MDictHit.h"

// A resource's bytes, pointing into a cached record block that pBlock keeps
// alive as long as this record is held.
inline constexpr size_t kMDictFindKeys = 4096;

struct MDictResource
{
    std::shared_ptr<const MDictBlock> pBlock;
    const uint8_t* pData = nullptr;
    size_t nSize = 0;
};

// Work done by one object since it was opened.
struct MDictStats
{
    uint64_t nKeyBytesDecompressed = 0;
    uint64_t nRecordBytesDecompressed = 0;
    size_t nCacheBytes = 0;   // decompressed blocks held now
    size_t nCacheLimit = 0;   // the most the two block caches hold together
    size_t nIndexBytes = 0;   // block lists kept from open to close
};

class CMDict
{
public:
    CMDict();
    virtual ~CMDict();
    CMDict(const CMDict&) = delete;
    CMDict& operator=(const CMDict&) = delete;

    // Opens the file; a name ending ".mdd" (any case) is read as a resource
    // file (UTF-16 keys). 1 on success; 0 when the file cannot be read, is
    // damaged, or needs a registration key (Encrypted bit 0); Error() says
    // which.
    int Open(const std::filesystem::path& path);
    // Reads only the header (title, description); 1 on success.
    int OpenHeader(const std::filesystem::path& path);
    void Close();
    int IsOpen() const { return bOpen; }
    // Why the last Open failed; empty after a success.
    const std::string& Error() const { return sError; }
    const CMDictHeader& Header() const { return header; }
    int IsMdd() const { return bMdd; }
    // The number given to this object at its last open (process-wide count).
    uint32_t Instance() const { return nInstance; }
    uint64_t EntryCount() const { return keys.EntryCount(); }

    // First key matching the UTF-8 query; fills *pHit and returns its key
    // block number, or -1 (empty query, nothing found, a block that fails).
    long FindFirst(const std::string& query, bool bExact, MDictHit* pHit);
    // The next matching key after the last one found, or -1 at the end (the
    // keys FindFirst gathered: at most kMDictFindKeys).
    long FindNext(MDictHit* pHit);
    // Replaces *pHits with the matching keys, at most nMax when nMax >= 1;
    // *pbLimit is 1 when the limit cut the list. Returns the count.
    int Search(const std::string& query, bool bExact, int nMax, std::vector<MDictHit>* pHits, int* pbLimit);

    // Replaces *pHits with the keys whose record text holds the UTF-8 query
    // (bytes, case-sensitive), in key order, at most nMax when nMax >= 1.
    // pStop (may be null) is polled after every key; set, it ends the scan.
    // pProgress (may be null) gets (pContext, hits, entries, entries done)
    // after every key. *pbLimit is 1 when the limit or pStop ended the scan.
    int FullTextSearch(const std::string& query, int nMax, int* pbLimit, const std::atomic<uint16_t>* pStop,
                       EB_PROGRESS pProgress, void* pContext, std::vector<MDictHit>* pHits);

    // Headword at a key position / entry text at a record offset, as UTF-8
    // in *pOut. 1 on success; 0 (and *pOut empty) when the position lies
    // outside the file's blocks or its block fails.
    int GetKeyText(uint64_t nKeyPos, std::string* pOut);
    // Calls fn with every key (UTF-8) in file order until fn returns 0.
    // Returns the number of keys given.
    int ForEachKey(const std::function<int(std::string_view)>& fn);
    int GetRecordText(uint64_t nRecord, std::string* pOut);
    // The raw record of the key (UTF-8, exact match; "\img\a.png"-style keys
    // of .mdd files). 1 on success; 0 when the key is absent or its record
    // does not lie inside one record block.
    int GetResource(const std::string& key, MDictResource* pOut);

    // The record text formatted for display (styles, phonetic font, Text
    // format), appended to *pOut within nCapacity; see MDictText.h.
    size_t FormatText(const char* pText, size_t nText, size_t nCapacity, std::string* pOut) const;
    // "[MDict]" and one "Name = value" line per header value, CR LF ended,
    // while the text stays below nCapacity - 255 bytes.
    std::string DumpInfo(size_t nCapacity) const;

    MDictStats Stats() const;
    // Bytes of decompressed key blocks and of record blocks kept (6 MB and
    // 4 MB unless set; one block of each is always kept).
    void SetCacheLimits(size_t nKeyBytes, size_t nRecordBytes);

private:
    int Fail(const char* szWhy);
    long Found(MDictHit* pHit);

    CMDictFile file;
    CMDictHeader header;
    CMDictKeyIndex keys;
    CMDictRecordIndex records;
    std::string sError;
    int bOpen = 0;
    int bMdd = 0;
    uint32_t nInstance = 0;

    // Find position: the hits FindFirst gathered and the next one to give.
    std::vector<MDictHit> aFound;
    size_t nNextFound = 0;
};
