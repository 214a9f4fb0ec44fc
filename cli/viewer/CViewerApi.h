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
    // the next one and then answers {"stale": true}. Case, width and kana
    // are folded (accents too with bAccents) and inflected words deinflected;
    // the answer lists "suggestions" when nothing was found, and each hit
    // says how it "match"ed. nPattern 1, 2 or 3 searches the headwords with
    // the query as a glob, a regular expression or by edit distance (an
    // invalid pattern: 400 with the reason); "truncated" tells that the hit
    // limit cut the search.
    nlohmann::json Search(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                          bool bIncremental, int* pnStatus, bool bAccents = false, int nPattern = 0);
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

    // Safe from any thread.
    void Stop();
    int Progress();

    // HTML with the data folder's "file://DATA/files/" turned into "/files/".
    std::string LocalUrls(const std::string& html) const;

    // Hits listed in one search answer at most.
    static constexpr int kMaxListed = 1000;

private:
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
