// CMDictBook.h -- an MDict dictionary as the book reader sees it: the .mdx
// file and, when present beside it, its resource files name.mdd and
// name.1.mdd; word search, entry texts, headwords, resources, information.
// Owns up to three CMDict readers (created by Open, released by Close).
// Texts are UTF-8; the page around an entry's records is the caller's. Hits are MDictHit records (MDictHit.h: six 32-bit words
// for the hit list's MDict side list); a hit stays readable while the book
// stays open, whatever searches run in between.
// Not thread-safe: one caller at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/CMDict.h"

class CMDictBook
{
public:
    CMDictBook();
    virtual ~CMDictBook();

    // Opens the .mdx at path, then name.mdd and name.1.mdd (the path with its
    // last three characters replaced by "mdd" and "1.mdd", found ignoring
    // case) when they exist; a resource file that fails to open is dropped.
    // 1 when the .mdx is open; 0 otherwise (Error() says why).
    int Open(const std::filesystem::path& path);
    void Close();
    int IsOpen() const { return pMdx && pMdx->IsOpen(); }
    const std::string& Error() const { return sError; }
    // Number of resource files open (0-2).
    int ResourceFileCount() const { return (pMdd ? 1 : 0) + (pMdd1 ? 1 : 0); }
    // Instance number of the open .mdx (MDictHit::nInstance of its hits); 0
    // when closed.
    uint32_t Instance() const { return IsOpen() ? pMdx->Instance() : 0; }

    // Word search: the UTF-8 query, exact or prefix, at most nLimit hits
    // (0 = no limit). *pHits is replaced; *pbMore is 1 when more hits exist
    // than the limit let through. Returns the number of hits.
    int Search(const std::string& query, bool bExact, int nLimit, std::vector<MDictHit>* pHits, int* pbMore);

    // Full-text search of the record texts (CMDict::FullTextSearch).
    int FullTextSearch(const std::string& query, int nLimit, int* pbMore, const std::atomic<uint16_t>* pStop,
                       EB_PROGRESS pProgress, void* pContext, std::vector<MDictHit>* pHits);

    // Headword of a hit (UTF-8). 1, or 0 when it cannot be read.
    int GetTitle(const MDictHit& hit, std::string* pOut);
    // Every key of the .mdx (CMDict::ForEachKey); 0 when closed.
    int ForEachKey(const std::function<int(std::string_view)>& fn)
    {
        return IsOpen() ? pMdx->ForEachKey(fn) : 0;
    }
    // Record text of a hit as stored (UTF-8), "@@@LINK=" not followed.
    int GetRecord(const MDictHit& hit, std::string* pOut);

    // The HTML of the record at nRecord as an entry shows it, into *pOut
    // (replaced): a record holding "@@@LINK=word" shows the record of word
    // instead (followed up to 4 times); the record formatted to at most
    // nCapacity - 1 bytes (CMDict::FormatText), its script hooks removed.
    // 1, or 0 when the record cannot be read.
    int GetRecordHtml(uint64_t nRecord, size_t nCapacity, std::string* pOut);
    // True when the records are of the Text format (header Format="Text"):
    // text whose lines and spaces show as they stand.
    bool IsTextFormat() const { return IsOpen() && pMdx->Header().cFormat == 'T'; }

    // Writes every resource that *pText refers to (<img src>, <a
    // href="sound://">, <link href>) from the .mdd, then the .1.mdd, into
    // folder (created when missing; the data folder's files folder of this
    // dictionary), and points the references in *pText at the written
    // files: by file name alone, or, with sUrlPrefix (a URL of folder ending
    // in '/'), by that URL (MDictFindResources). Returns the number of files
    // written.
    int ExtractResources(std::string* pText, const std::filesystem::path& folder,
                         const std::string& sUrlPrefix = std::string());

    // The information text of the .mdx (CMDict::DumpInfo); empty when closed.
    std::string DumpInfo(size_t nCapacity) const;
    // Header values of the .mdx (UTF-8); empty when closed.
    std::string Title() const;
    std::string Description() const;

    // Work of the .mdx reader (decompressed bytes, cache and index memory).
    MDictStats Stats() const;

private:
    int ReadLinked(uint64_t nRecord, std::string* pText);

    std::unique_ptr<CMDict> pMdx;    // owned
    std::unique_ptr<CMDict> pMdd;    // owned; null when absent
    std::unique_ptr<CMDict> pMdd1;   // owned; null when absent
    std::string sError;
};
