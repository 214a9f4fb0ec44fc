// ViewerStoreRoutes.cpp -- routes of the web viewer's history and favourites.
//
//   GET  /api/recent               the searches made, newest first
//   POST /api/recent               q, method, all, dict: a search made
//   POST /api/recent/clear         forgets them
//   GET  /api/favourites           the favourite words, newest first
//   GET  /api/favourites.tsv       the same as tab-separated text
//   POST /api/favourites/add       word, q, method, all, dict
//   POST /api/favourites/remove    word
// Bad parameters get 400 with {"error": ...}; a file that cannot be
// written 500.
#include <httplib.h>

#include "CViewerApi.h"
#include "CViewerStore.h"
#include "ViewerHttp.h"

using nlohmann::json;

namespace {

// The search of a request's q, method, all and dict; false (and a 400
// answer) when one is bad.
bool SearchOf(const httplib::Request& req, httplib::Response& res, CViewerApi* pApi, VIEWER_SEARCH& s)
{
    long long nMethod = 0, nAll = 0, nDict = 0;
    if (!TextParam(req, res, "q", CViewerApi::kMaxQuery, s.query) || !Param(req, res, "method", 0, 6, nMethod) ||
        (req.has_param("all") && !Param(req, res, "all", 0, 1, nAll)) ||
        (req.has_param("dict") && !Param(req, res, "dict", 0, 1 << 20, nDict)))
        return false;
    s.nMethod = int(nMethod);
    s.bAll = nAll != 0;
    s.nDict = s.bAll ? 0 : int(nDict);
    s.dictName = s.bAll ? std::string() : pApi->DictionaryName(s.nDict);
    if (!s.bAll && s.dictName.empty()) {
        BadRequest(res, "no such dictionary");
        return false;
    }
    return true;
}

void Written(httplib::Response& res, bool bOk, const json& answer)
{
    if (bOk)
        SendJson(res, answer, 200);
    else
        SendJson(res, json{{"error", "the file in the data folder cannot be written"}}, 500);
}

}  // namespace

void AddStoreRoutes(httplib::Server& s, CViewerApi* pApi, CViewerStore* pStore)
{
    s.Get("/api/recent", [pStore](const httplib::Request&, httplib::Response& res) {
        SendJson(res, pStore->History(), 200);
    });
    s.Post("/api/recent", [pApi, pStore](const httplib::Request& req, httplib::Response& res) {
        VIEWER_SEARCH search;
        if (SearchOf(req, res, pApi, search))
            Written(res, pStore->AddHistory(search), json{{"added", true}});
    });
    s.Post("/api/recent/clear", [pStore](const httplib::Request&, httplib::Response& res) {
        Written(res, pStore->ClearHistory(), json{{"cleared", true}});
    });
    s.Get("/api/favourites", [pStore](const httplib::Request& req, httplib::Response& res) {
        json j = pStore->Favourites();
        if (req.has_param("word"))
            j["favourite"] = pStore->IsFavourite(req.get_param_value("word"));
        SendJson(res, j, 200);
    });
    s.Get("/api/favourites.tsv", [pStore](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Disposition", "attachment; filename=\"favourites.tsv\"");
        res.set_content(pStore->FavouritesTsv(), "text/tab-separated-values; charset=utf-8");
    });
    s.Post("/api/favourites/add", [pApi, pStore](const httplib::Request& req, httplib::Response& res) {
        std::string word;
        VIEWER_SEARCH search;
        if (TextParam(req, res, "word", CViewerApi::kMaxQuery, word) && SearchOf(req, res, pApi, search))
            Written(res, pStore->AddFavourite(word, search), json{{"favourite", true}});
    });
    s.Post("/api/favourites/remove", [pStore](const httplib::Request& req, httplib::Response& res) {
        std::string word;
        if (TextParam(req, res, "word", CViewerApi::kMaxQuery, word))
            Written(res, pStore->RemoveFavourite(word), json{{"favourite", false}});
    });
}
