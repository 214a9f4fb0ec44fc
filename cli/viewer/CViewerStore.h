// CViewerStore.h -- what the web viewer keeps for its user in the data
// folder: the history of searches ("history.json": query, method and the
// dictionaries searched, newest first) and the favourite words
// ("favourites.json": the word with the search that found it).
// Each file is one JSON object {"version": 1, "items": [...]}, rewritten
// whole after every change through a temporary file and a rename, so that a
// crash leaves the old file or the new one. A file that cannot be read as
// such (edited by hand, cut short) is renamed to NAME.damaged (NAME.damaged.2
// and so on when that exists) and the list starts empty; the answer of the
// next listing names the file set aside.
// Safe from any thread.
#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

// One search: what the history and a favourite keep of it.
struct VIEWER_SEARCH
{
    std::string query;        // UTF-8
    int nMethod = 0;
    bool bAll = false;
    int nDict = 0;            // the dictionary searched when not bAll
    std::string dictName;     // its name, shown in the lists
};

class CViewerStore
{
public:
    explicit CViewerStore(const std::filesystem::path& dataFolder);
    virtual ~CViewerStore();

    // {"items": [{"query", "method", "all", "dict", "dictName", "time"}...],
    //  ["setAside": FILE]}; newest first.
    nlohmann::json History();
    // Adds the search (one already there moves to the top); false when the
    // file cannot be written.
    bool AddHistory(const VIEWER_SEARCH& s);
    bool ClearHistory();

    // {"items": [{"word", "query", "method", "all", "dict", "dictName",
    //  "time"}...], ["setAside": FILE]}; newest first.
    nlohmann::json Favourites();
    bool AddFavourite(const std::string& word, const VIEWER_SEARCH& s);
    bool RemoveFavourite(const std::string& word);
    bool IsFavourite(const std::string& word);
    // Favourites as tab-separated text: a header line, then word, query,
    // method, dictionary, time; tabs and line ends in fields become spaces.
    std::string FavouritesTsv();

    static constexpr size_t kMaxHistory = 200;
    static constexpr size_t kMaxFavourites = 10000;

private:
    struct LIST
    {
        LIST(const char* szName, size_t nLimit) : szFile(szName), nMax(nLimit) {}
        const char* szFile;
        size_t nMax;
        bool bLoaded = false;
        nlohmann::json items = nlohmann::json::array();
        std::string setAside;   // file a damaged list was renamed to, until listed
        bool bBlocked = false;  // a damaged file could not be set aside: never overwritten
    };
    void Load(LIST& list);
    bool Save(LIST& list);
    nlohmann::json Listing(LIST& list);

    std::filesystem::path m_folder;
    std::mutex m_mutex;
    LIST m_history{"history.json", kMaxHistory};
    LIST m_favourites{"favourites.json", kMaxFavourites};
};
