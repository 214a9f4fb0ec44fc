// CDictdReader.h -- one dictd database: its headword index (NAME.index)
// and its bodies (NAME.dict, or NAME.dict.dz through the dictzip reader),
// the special entries that name and describe it, and its searches.
// Owns the mapped index, the data reader and the hits of the last search.
// Strings are UTF-8 (a Latin-1 database's text is converted). Not for
// concurrent use, except that the stop flag given to FullTextSearch may be
// set from another thread.
//
//   CDictdReader db;  if (!db.Open(index)) fail;
//   int bMore = 0;  db.Search(query, kSearchExact, 50, &bMore);
//   for (uint32_t n : db.Hits()) { db.Headword(n); db.Body(n); }
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/SharedTypes.h"
#include "formats/CDictdIndex.h"
#include "storage/CDictzip.h"
#include "storage/CMappedFile.h"

class CDictdReader
{
public:
    CDictdReader() = default;
    virtual ~CDictdReader();
    CDictdReader(const CDictdReader&) = delete;
    CDictdReader& operator=(const CDictdReader&) = delete;

    // The data file beside an index: NAME.dict.dz, else NAME.dict (the
    // first that exists; NAME.dict.dz when neither does).
    static std::filesystem::path DataPathOf(const std::filesystem::path& indexPath);

    // The database's name as ShortName gives it, found without reading the
    // whole index (for the group's catalog); empty when the index cannot be
    // read.
    static std::string ReadShortName(const std::filesystem::path& indexPath);

    // Opens the index and its data (DataPathOf when data is empty). 1 when
    // the index reads; a missing or unreadable data file still opens, with
    // a message, and the bodies then read as nothing. Lines of the index
    // that cannot be used are reported by Messages(), the first ones also
    // on standard error.
    int Open(const std::filesystem::path& indexPath, const std::filesystem::path& data = {});
    void Close();
    bool IsOpen() const { return m_bOpen; }

    const CDictdIndex& Index() const { return m_index; }
    size_t Count() const { return m_index.Count(); }
    const std::vector<std::string>& Messages() const { return m_messages; }
    const std::filesystem::path& IndexPath() const { return m_indexPath; }
    const std::filesystem::path& DataPath() const { return m_dataPath; }

    // The database's name (the text of 00-database-short; the index file's
    // name without ".index" when it has none), information (00-database-
    // info) and address (00-database-url), empty when absent.
    std::string ShortName() const;
    std::string Information() const;
    std::string Url() const;
    // Name, rules, entry count, address and messages, one per line.
    std::string DumpInfo() const;

    // Headword and body of entry n (index order); empty when n names none
    // or its body cannot be read (then *pbRead, when given, is false).
    std::string Headword(uint32_t n) const;
    std::string Body(uint32_t n, bool* pbRead = nullptr) const;
    // The first failed read of the data file ("damaged at byte N"): the
    // entries there are gone while the others still read. Empty when none.
    const std::string& DataDamage() const { return m_sDamage; }

    // Headword search: kSearchExact (equal under the database's rules),
    // kSearchForward (the headword begins with the query), kSearchBackward
    // (ends with it), kSearchKeyword (holds it as a whole word), and the
    // kSearchMatch strategies (SharedTypes.h; regular expressions see the
    // headword as stored, the others its key; a query of more than 64
    // characters has no Levenshtein neighbours); other methods find nothing. Hits in index order; nMax <= 0 no limit, else
    // at most nMax and *pbLimit (when given) 1 when more match. Returns the
    // count.
    int Search(std::string_view query, int nMethod, int nMax, int* pbLimit);
    // Entries whose body holds query (bytes as stored in the data, case
    // kept; a Latin-1 database is searched for the Latin-1 form), in data
    // order. Ends at nMax (> 0) hits or when *pStop becomes non-zero, with
    // *pbLimit set; pfnProgress gets (pContext, hits, entries, done).
    int FullTextSearch(std::string_view query, int nMax, int* pbLimit, const std::atomic<int>* pStop,
                       EB_PROGRESS pfnProgress, void* pContext);
    const std::vector<uint32_t>& Hits() const { return m_hits; }
    void ClearHits() { m_hits.clear(); }

private:
    std::string ToUtf8(std::string_view text) const;
    std::string FromUtf8(std::string_view text) const;
    std::string SpecialText(std::string_view name, bool bFirstLineOnly) const;
    // Body of entry n without the special entry's own name line; the first
    // non-empty line of it alone when bFirstLineOnly.
    static std::string SpecialBody(std::string body, std::string_view word, bool bFirstLineOnly);
    int AddHit(uint32_t n, int nMax, int* pbLimit);
    int SearchNprefix(std::string_view query, int nMax, int* pbLimit);
    int SearchLev(const std::string& q, int nMax, int* pbLimit);

    bool m_bOpen = false;
    std::filesystem::path m_indexPath, m_dataPath;
    CMappedFile m_indexFile;
    mutable CDictzip m_data;       // reads fill its chunk cache
    mutable std::string m_sDamage; // DataDamage()
    bool m_bHaveData = false;
    CDictdIndex m_index;
    std::vector<std::string> m_messages;
    std::vector<uint32_t> m_hits;
};
