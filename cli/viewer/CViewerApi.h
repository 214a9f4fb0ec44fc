// CViewerApi.h -- what the web viewer asks of the engine, as JSON: the
// dictionary list and its edits, searches and their hits, entries by hit
// and by address, neighbouring entries, history, menus and the copyright
// page. Entry HTML has the data folder's file:// URLs turned into /files/
// URLs, which the viewer's server serves.
// Works over a pool of engines opened on one group (CEnginePool): every
// call borrows one engine for its length, so calls that only read run at
// once; edits of the dictionary list go to every engine of the pool. What
// the viewer's session keeps between calls (the last search, the entry
// shown, the engine's page history) lives here, not in an engine: a call
// that needs the hits of the last search runs that search again on the
// engine it gets when that engine holds another one; the next and
// previous entry are read from the entry shown; the page history is
// engine 0's.
// Safe from any thread.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillex {
class Dictionary;
}
class CEnginePool;
class CEngineLease;

class CViewerApi
{
public:
    // szGroupName is the group file (in the data folder) the dictionary
    // list is saved to after every edit; szDataPath the data folder.
    // Over the engines of pPool (borrowed: outlives the API).
    CViewerApi(CEnginePool* pPool, const std::string& szDataPath, const std::string& szGroupName);
    // Over one engine (borrowed: outlives the API).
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
    // Besides the hits, the answer lists each word of the hits listed once
    // (the headwords equal under the search's folding, as the tool's page
    // groups them): {"heading" (its first hit's headword), "hit" (its first
    // hit), "dicts" (dictionaries that have it), "hits"}; "listed" is the
    // number of hits read.
    nlohmann::json Search(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                          bool bIncremental, int* pnStatus, bool bAccents = false, int nPattern = 0);
    // One page for the word `word` (a headword, compared as the search
    // folds) among the hits of that search: its articles from every
    // dictionary searched, in group order (one per spelling in a
    // dictionary), each {"dict", "dictName", "heading" (the spelling),
    // "entries": [{"hit", "page", "offset", "html"}]}.
    // The first entry becomes the current one (next, previous entry).
    nlohmann::json Word(const std::string& query, int nMethod, bool bAll, int nDict, int nMax,
                        const std::string& word, int* pnStatus, bool bAccents = false, int nPattern = 0);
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
    // A search as the API remembers it.
    struct SEARCH
    {
        std::string query;
        int nMethod = 0;
        bool bAll = false;
        int nDict = 0;
        bool bAccents = false;
        int nPattern = 0;         // 0 words, 1 glob, 2 regular expression, 3 edit distance
        int nList = kMaxListed;   // hits listed: each dictionary gives one more at most
        std::string Key() const;
    };
    // An entry shown: the next and previous entry are read from it.
    struct SHOWN_ENTRY
    {
        bool bSet = false;
        int nDict = 0;
        unsigned nPage = 0;
        int nOffs = 0;
    };
    // Checks the parameters of s and runs it on the engine (noting it
    // there); an error answer, or null with *pnHits set.
    nlohmann::json RunSearch(CEngineLease& e, const SEARCH& s, int* pnHits, int* pnStatus);
    nlohmann::json Entry(Quillex::Dictionary& d, int nDict, const std::u16string& html, int* pnStatus);
    void SetShown(int nDict, unsigned nPage, int nOffs);
    static bool ValidDict(Quillex::Dictionary& d, int nDict);
    // {"error": message}, with *pnStatus set to nStatus.
    static nlohmann::json Error(const std::string& message, int nStatus, int* pnStatus);
    // Applies fn to every engine; engine 0 then saves the group file.
    void ChangeAll(const std::function<void(Quillex::Dictionary&, int)>& fn);

    std::unique_ptr<CEnginePool> m_pOwnPool;   // the pool of one engine, when given one
    CEnginePool* m_pPool;                      // borrowed, or m_pOwnPool
    std::string m_szDataPath;
    std::string m_szGroupName;
    std::atomic<uint64_t> m_nSearch{0};        // number of the newest incremental search asked for
    std::vector<std::unique_ptr<std::atomic<bool>>> m_incremental;   // per engine: runs an incremental search
    std::mutex m_mutex;                        // guards m_last and m_current
    SEARCH m_last;                             // the last search listed
    bool m_bLast = false;
    SHOWN_ENTRY m_current;
    struct SHOWN
    {
        int nDict = 0;
        unsigned nPage = 0;   // 0: nothing recorded yet
        int nOffs = 0;
        int x = 0;
        int y = 0;
    };
    SHOWN m_shown;                             // the page recorded or returned last (engine 0 held)
};
