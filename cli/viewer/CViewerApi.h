// CViewerApi.h -- what the web viewer asks of the engine, as JSON: the
// dictionary list and its edits, searches and their hits, entries by hit
// and by address, neighbouring entries, history, menus and the copyright
// page. Entry HTML has the data folder's file:// URLs turned into /files/
// URLs, which the viewer's server serves.
// Borrows the engine, which the caller has set up and keeps alive longer.
// The engine is not thread-safe: every call takes the API's lock, except
// Stop and Progress, which the engine allows from another thread while a
// search runs.
#pragma once
#include <atomic>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace Quillex {
class Dictionary;
}

class CViewerApi
{
public:
    // szGroupName is the group file (in the data folder) the dictionary
    // list is saved to after every edit; szDataPath the data folder.
    CViewerApi(Quillex::Dictionary* pDict, const std::string& szDataPath, const std::string& szGroupName);
    virtual ~CViewerApi();
    CViewerApi(const CViewerApi&) = delete;
    CViewerApi& operator=(const CViewerApi&) = delete;

    // Each returns the JSON answer; a bad parameter gives {"error": ...}
    // and sets *pnStatus to 400 (404 for something that is not there).
    nlohmann::json Dicts();
    // Searches dictionary nDict (all of them when bAll) with method nMethod.
    // An incremental search (a keystroke in the search box) is stopped by
    // the next one and then answers {"stale": true}.
    // Besides the hits, the answer lists each headword of the hits listed
    // once: {"heading", "hit" (its first hit), "dicts" (dictionaries that
    // have it), "hits"}; "listed" is the number of hits read.
    nlohmann::json Search(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                          bool bIncremental, int* pnStatus);
    // One page for the headword `word` among the hits of that search: its
    // articles from every dictionary searched, in group order, each
    // {"dict", "dictName", "entries": [{"hit", "page", "offset", "html"}]}.
    // The first entry becomes the current one (next, previous entry).
    nlohmann::json Word(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                        const std::string& word, int* pnStatus);
    nlohmann::json EntryByHit(int nHit, int* pnStatus);
    nlohmann::json EntryByAddress(int nDict, unsigned nPage, int nOffs, int* pnStatus);
    // The entry after (nDirection > 0) or before the current one.
    nlohmann::json Neighbour(int nDirection, int* pnStatus);
    // Records a page the viewer shows; History steps back (-1) or forward
    // (1) to the nearest recorded page other than the one shown now.
    nlohmann::json AddHistory(int nDict, unsigned nPage, int nOffs, int x, int y);
    nlohmann::json History(int nDirection);
    // kind: "menu", "graphicmenu" or "copyright".
    nlohmann::json Page(const std::string& kind, int nDict, int* pnStatus);
    nlohmann::json AddDictionary(const std::string& path, int* pnStatus);
    nlohmann::json RemoveDictionary(int nDict, int* pnStatus);
    nlohmann::json MoveDictionary(int nFrom, int nTo, int* pnStatus);
    nlohmann::json RenameDictionary(int nDict, const std::string& shortName, int* pnStatus);

    // Name of dictionary nDict, or empty when there is none.
    std::string DictionaryName(int nDict);
    // The folder of dictionary nDict's file (pictures and sounds its
    // entries name by relative paths live there), or empty.
    std::string DictionaryFolder(int nDict);
    // A JSON error (and *pnStatus) when the query or method is not one to
    // search with, else null.
    static nlohmann::json CheckQuery(const std::string& query, int nMethod, int* pnStatus);

    // Safe from any thread.
    void Stop();
    int Progress();

    // HTML with the data folder's "file://DATA/files/" turned into "/files/".
    std::string LocalUrls(const std::string& html) const;

    // Hits listed in one search answer unless more are asked for, and the
    // most that may be asked for.
    static constexpr int kMaxListed = 1000;
    static constexpr int kMaxAsked = 100000;

    // Longest query taken, in bytes.
    static constexpr size_t kMaxQuery = 1024;

private:
    // Checks the search parameters and runs the search (the lock held); an
    // error answer, or null with *pnHits set.
    nlohmann::json RunSearch(const std::string& query, int nMethod, bool bAll, int nDict, int* pnHits,
                             int* pnStatus);
    nlohmann::json Entry(const std::u16string& html, int* pnStatus);
    bool ValidDict(int nDict);
    void Save();

    Quillex::Dictionary* m_pDict;   // borrowed: the caller keeps it alive longer
    std::string m_szDataPath;
    std::string m_szGroupName;
    std::mutex m_mutex;
    std::atomic<uint64_t> m_nSearch{0};     // number of the newest incremental search asked for
    struct SHOWN
    {
        int nDict = 0;
        unsigned nPage = 0;   // 0: nothing recorded yet
        int nOffs = 0;
        int x = 0;
        int y = 0;
    };
    SHOWN m_shown;                          // the page recorded or returned last
    int m_nShownDict = 0;                   // dictionary of the entry shown last
};
