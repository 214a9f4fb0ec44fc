// CViewerServer.cpp -- routes of the web viewer.
//
//   GET  /                     the viewer (index.html), /viewer.js, /viewer.css
//   GET  /api/dicts            dictionary list with each one's search methods
//   GET  /api/search           q, method (0-6), all (0/1), dict, max, incremental (0/1),
//                              accents (0/1: letters with marks match bare ones),
//                              pattern (1 glob, 2 regular expression, 3 edit distance)
//   GET  /api/word             the search's parameters and word: one page for a headword
//   GET  /api/progress         percentage of the running search
//   POST /api/stop             ends the running search
//   GET  /api/entry            hit=N, or dict, page, offset
//   GET  /api/next, /api/prev  the entry after or before the current one
//   GET  /api/history          dir=-1 (back) or 1 (forward)
//   POST /api/history          dict, page, offset[, x, y]: records a page shown
//   GET  /api/menu, /api/graphicmenu, /api/copyright   dict
//   POST /api/dicts/add        path       /api/dicts/remove   dict
//   POST /api/dicts/move       from, to   /api/dicts/rename   dict, name
//   GET  /files/PATH           a file below the data folder's files/
//   GET  /dictfiles/N/PATH     a picture or sound below dictionary N's folder
//   history and favourites: ViewerStoreRoutes.cpp
// Bad parameters get 400 with {"error": ...}; anything else 404.
#include "CViewerServer.h"

#include <httplib.h>

#include <filesystem>
#include <system_error>

#include "CGateStream.h"
#include "CHttpGate.h"
#include "CViewerApi.h"
#include "ViewerAssets.h"
#include "ViewerHttp.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Refuses everything by default and then opens single kinds to the viewer's own origin. Inline
// styles and data: images work, but script written into an entry's HTML does not run, because
// script-src has no 'unsafe-inline'.
constexpr char kPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "media-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

}  // namespace

// cpp-httplib's answer to one request read from a stream of ours; its own
// accept loop and threads are not used. Its listening socket's field says
// whether it is up (content providers stop when it is not), so it holds
// the gate's socket while the gate serves.
class CHttplibServer : public httplib::Server
{
public:
    void SetUp(bool bUp, int fdListen) { svr_sock_ = bUp ? fdListen : INVALID_SOCKET; }
    bool ServeOne(httplib::Stream& stream, bool bClose, bool& bClosed)
    {
        return process_request(stream, bClose, bClosed, nullptr);
    }
};

CViewerServer::CViewerServer(CViewerApi* pApi, const VIEWER_OPTIONS& options)
    : m_pApi(pApi), m_options(options), m_pServer(std::make_unique<CHttplibServer>())
{
    Routes();
    HTTP_GATE_OPTIONS gate;
    gate.szListen = m_options.szListen;
    gate.nPort = m_options.nPort;
    m_pGate = std::make_unique<CHttpGate>(gate, [this](int fd, std::string& buffer, const std::string&, bool bLast) {
        CGateStream stream(fd, buffer);
        bool bClosed = false;
        return m_pServer->ServeOne(stream, bLast, bClosed) && !bClosed;
    });
}

CViewerServer::~CViewerServer()
{
    Stop();
}

int CViewerServer::Start()
{
    if (m_options.nPort < 0 || m_options.nPort > 65535)
        return -1;
    m_nPort = m_pGate->Start();
    if (m_nPort > 0)
        m_pServer->SetUp(true, m_pGate->ListenSocket());
    return m_nPort > 0 ? m_nPort : -1;
}

void CViewerServer::Run()
{
    if (m_nPort > 0)
        m_pGate->Run();
}

void CViewerServer::Stop()
{
    m_pServer->SetUp(false, -1);
    m_pGate->Stop();
}

// A web page elsewhere can have its own host name lead to this machine, but the browser then sends
// that name in the Host header. Comparing the header keeps such pages from reading the API.
bool CViewerServer::HostAllowed(const std::string& host) const
{
    // Listening beyond this machine, the user chose who may connect.
    const bool bLoopback = m_options.szListen.rfind("127.", 0) == 0 || m_options.szListen == "::1" ||
                           m_options.szListen == "localhost";
    if (!bLoopback)
        return true;
    const std::string port = ":" + std::to_string(m_nPort);
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"})
        if (host == name + port || host == m_options.szListen + port)
            return true;
    return false;
}

void CViewerServer::Routes()
{
    httplib::Server& s = *m_pServer;
    s.set_default_headers({{"Content-Security-Policy", kPolicy},
                           {"X-Content-Type-Options", "nosniff"},
                           {"Referrer-Policy", "no-referrer"},
                           {"Cache-Control", "no-store"}});
    s.set_payload_max_length(64 * 1024);
    s.set_keep_alive_max_count(100);
    // Headers and body go out in separate writes; without this the body
    // waits for the client's delayed acknowledgement (tens of milliseconds).
    s.set_tcp_nodelay(true);
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!HostAllowed(req.get_header_value("Host"))) {
            res.status = 403;
            res.set_content("this server answers only to its own address\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method == "POST" && req.get_header_value(kChangeHeader) != "1") {
            res.status = 403;
            res.set_content("changes need the viewer's request header\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.path.rfind("/api/", 0) == 0 && res.body.empty())
            res.set_content(json{{"error", "not found"}}.dump(), "application/json; charset=utf-8");
        else if (res.body.empty())
            res.set_content("not found\n", "text/plain");
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SendJson(res, json{{"error", "internal error"}}, 500);
    });

    for (size_t i = 0; i < kViewerAssetCount; ++i) {
        const VIEWER_ASSET* pAsset = &kViewerAssets[i];
        auto serve = [pAsset](const httplib::Request&, httplib::Response& res) {
            res.set_content(reinterpret_cast<const char*>(pAsset->pData), pAsset->nSize, pAsset->szContentType);
        };
        s.Get(pAsset->szPath, serve);
        if (std::string(pAsset->szPath) == "/index.html")
            s.Get("/", serve);
    }

    s.Get("/api/dicts", [this](const httplib::Request&, httplib::Response& res) {
        SendJson(res, m_pApi->Dicts(), 200);
    });
    // The parameters of a search; false (and a 400 answer) when one is bad.
    struct SEARCH_PARAMS
    {
        long long nMethod = 0, nAll = 0, nDict = 0, nMax = 0, nIncremental = 0, nAccents = 0, nPattern = 0;
    };
    auto searchParams = [](const httplib::Request& req, httplib::Response& res, SEARCH_PARAMS& p) {
        if (!req.has_param("q")) {
            BadRequest(res, "parameter q is missing");
            return false;
        }
        return !(req.has_param("method") && !Param(req, res, "method", 0, 6, p.nMethod)) &&
               !(req.has_param("all") && !Param(req, res, "all", 0, 1, p.nAll)) &&
               !(req.has_param("dict") && !Param(req, res, "dict", 0, 1 << 20, p.nDict)) &&
               !(req.has_param("max") && !Param(req, res, "max", 1, CViewerApi::kMaxAsked, p.nMax)) &&
               !(req.has_param("incremental") && !Param(req, res, "incremental", 0, 1, p.nIncremental)) &&
               !(req.has_param("accents") && !Param(req, res, "accents", 0, 1, p.nAccents)) &&
               !(req.has_param("pattern") && !Param(req, res, "pattern", 0, 3, p.nPattern));
    };
    s.Get("/api/search", [this, searchParams](const httplib::Request& req, httplib::Response& res) {
        SEARCH_PARAMS p;
        if (!searchParams(req, res, p))
            return;
        int nStatus = 200;
        const json j = m_pApi->Search(req.get_param_value("q"), int(p.nMethod), p.nAll != 0, int(p.nDict),
                                      int(p.nMax), p.nIncremental != 0, &nStatus, p.nAccents != 0, int(p.nPattern));
        SendJson(res, j, nStatus);
    });
    s.Get("/api/word", [this, searchParams](const httplib::Request& req, httplib::Response& res) {
        SEARCH_PARAMS p;
        if (!searchParams(req, res, p))
            return;
        if (!req.has_param("word")) {
            BadRequest(res, "parameter word is missing");
            return;
        }
        int nStatus = 200;
        const json j = m_pApi->Word(req.get_param_value("q"), int(p.nMethod), p.nAll != 0, int(p.nDict),
                                    int(p.nMax), req.get_param_value("word"), &nStatus, p.nAccents != 0, int(p.nPattern));
        SendJson(res, j, nStatus);
    });
    s.Get("/api/progress", [this](const httplib::Request&, httplib::Response& res) {
        SendJson(res, json{{"percent", m_pApi->Progress()}}, 200);
    });
    s.Post("/api/stop", [this](const httplib::Request&, httplib::Response& res) {
        m_pApi->Stop();
        SendJson(res, json{{"stopped", true}}, 200);
    });
    s.Get("/api/entry", [this](const httplib::Request& req, httplib::Response& res) {
        int nStatus = 200;
        long long nHit = 0, nDict = 0, nPage = 0, nOffs = 0;
        if (req.has_param("hit")) {
            if (!Param(req, res, "hit", 0, 1 << 30, nHit))
                return;
            const json j = m_pApi->EntryByHit(int(nHit), &nStatus);
            SendJson(res, j, nStatus);
            return;
        }
        // Any address a search or an entry gives: books check theirs (a page
        // from 1, an offset in it); other formats' (a record position, a
        // size) take the whole range.
        if (!Param(req, res, "dict", 0, 1 << 20, nDict) || !Param(req, res, "page", 0, 0xFFFFFFFFll, nPage))
            return;
        if (req.has_param("offset") && !Param(req, res, "offset", -0x80000000ll, 0x7FFFFFFF, nOffs))
            return;
        const json j = m_pApi->EntryByAddress(int(nDict), unsigned(nPage), int(nOffs), &nStatus);
        SendJson(res, j, nStatus);
    });
    for (int nDirection : {1, -1}) {
        s.Get(nDirection > 0 ? "/api/next" : "/api/prev", [this, nDirection](const httplib::Request&, httplib::Response& res) {
            int nStatus = 200;
            const json j = m_pApi->Neighbour(nDirection, &nStatus);
            SendJson(res, j, nStatus);
        });
    }
    s.Get("/api/history", [this](const httplib::Request& req, httplib::Response& res) {
        long long nDir = 0;
        if (!Param(req, res, "dir", -1, 1, nDir) || nDir == 0) {
            if (nDir == 0 && res.status != 400)
                BadRequest(res, "parameter dir must be -1 or 1");
            return;
        }
        SendJson(res, m_pApi->History(int(nDir)), 200);
    });
    s.Post("/api/history", [this](const httplib::Request& req, httplib::Response& res) {
        long long nDict = 0, nPage = 0, nOffs = 0, x = 0, y = 0;
        if (!Param(req, res, "dict", 0, 1 << 20, nDict) || !Param(req, res, "page", 1, 0x7FFFFFFFll, nPage) ||
            !Param(req, res, "offset", 0, 2047, nOffs))
            return;
        if ((req.has_param("x") && !Param(req, res, "x", -(1 << 30), 1 << 30, x)) ||
            (req.has_param("y") && !Param(req, res, "y", -(1 << 30), 1 << 30, y)))
            return;
        SendJson(res, m_pApi->AddHistory(int(nDict), unsigned(nPage), int(nOffs), int(x), int(y)), 200);
    });
    for (const char* kind : {"menu", "graphicmenu", "copyright"}) {
        s.Get(std::string("/api/") + kind, [this, kind](const httplib::Request& req, httplib::Response& res) {
            long long nDict = 0;
            if (!Param(req, res, "dict", 0, 1 << 20, nDict))
                return;
            int nStatus = 200;
            const json j = m_pApi->Page(kind, int(nDict), &nStatus);
            SendJson(res, j, nStatus);
        });
    }
    s.Post("/api/dicts/add", [this](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_param("path")) {
            BadRequest(res, "parameter path is missing");
            return;
        }
        int nStatus = 200;
        const json j = m_pApi->AddDictionary(req.get_param_value("path"), &nStatus);
        SendJson(res, j, nStatus);
    });
    s.Post("/api/dicts/remove", [this](const httplib::Request& req, httplib::Response& res) {
        long long nDict = 0;
        if (!Param(req, res, "dict", 0, 1 << 20, nDict))
            return;
        int nStatus = 200;
        const json j = m_pApi->RemoveDictionary(int(nDict), &nStatus);
        SendJson(res, j, nStatus);
    });
    s.Post("/api/dicts/move", [this](const httplib::Request& req, httplib::Response& res) {
        long long nFrom = 0, nTo = 0;
        if (!Param(req, res, "from", 0, 1 << 20, nFrom) || !Param(req, res, "to", 0, 1 << 20, nTo))
            return;
        int nStatus = 200;
        const json j = m_pApi->MoveDictionary(int(nFrom), int(nTo), &nStatus);
        SendJson(res, j, nStatus);
    });
    s.Post("/api/dicts/rename", [this](const httplib::Request& req, httplib::Response& res) {
        long long nDict = 0;
        if (!Param(req, res, "dict", 0, 1 << 20, nDict))
            return;
        if (!req.has_param("name")) {
            BadRequest(res, "parameter name is missing");
            return;
        }
        int nStatus = 200;
        const json j = m_pApi->RenameDictionary(int(nDict), req.get_param_value("name"), &nStatus);
        SendJson(res, j, nStatus);
    });
    s.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        SendFile(res, FileBelow(m_options.szFilesDir, req.matches[1].str()), false);
    });
    if (m_options.pStore)
        AddStoreRoutes(s, m_pApi, m_options.pStore);
    AddDictionaryFileRoute(s, m_pApi);
}
