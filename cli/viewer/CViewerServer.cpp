// CViewerServer.cpp -- routes of the web viewer.
//
//   GET  /                     the viewer (index.html), /viewer.js, /viewer.css
//   GET  /api/dicts            dictionary list with each one's search methods
//   GET  /api/search           q, method (0-6), all (0/1), dict, max, incremental (0/1),
//                              accents (0/1: letters with marks match bare ones),
//                              pattern (1 glob, 2 regular expression, 3 edit distance)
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
// Bad parameters get 400 with {"error": ...}; anything else 404.
#include "CViewerServer.h"

#include <httplib.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "CGateStream.h"
#include "CHttpGate.h"
#include "CViewerApi.h"
#include "ViewerAssets.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr char kPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "media-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// Content types of files below files/; anything else is sent as bytes, and
// script as plain text, so that nothing there can run as the viewer's.
const char* FileType(const fs::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    static const struct { const char* szExt; const char* szType; } kTypes[] = {
        {".png", "image/png"},   {".bmp", "image/bmp"},   {".gif", "image/gif"},
        {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"}, {".svg", "image/svg+xml"},
        {".wav", "audio/wav"},   {".mp3", "audio/mpeg"},  {".ogg", "audio/ogg"},
        {".spx", "audio/ogg"},   {".mpg", "video/mpeg"},  {".mpeg", "video/mpeg"},
        {".mp4", "video/mp4"},   {".css", "text/css"},    {".js", "text/plain"},
    };
    for (const auto& t : kTypes)
        if (ext == t.szExt)
            return t.szType;
    return "application/octet-stream";
}

bool ToInt(const std::string& s, long long nMin, long long nMax, long long& n)
{
    if (s.empty())
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size() && n >= nMin && n <= nMax;
}

void SendJson(httplib::Response& res, const json& j, int nStatus)
{
    res.status = nStatus;
    res.set_content(j.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

void BadRequest(httplib::Response& res, const std::string& message)
{
    SendJson(res, json{{"error", message}}, 400);
}

// Integer parameter `name`; false (and a 400 answer) when it is missing or bad.
bool Param(const httplib::Request& req, httplib::Response& res, const char* name, long long nMin,
           long long nMax, long long& n)
{
    if (!req.has_param(name) || !ToInt(req.get_param_value(name), nMin, nMax, n)) {
        BadRequest(res, std::string("parameter ") + name + " is missing or out of range");
        return false;
    }
    return true;
}

// The file below root that rel names, or empty: rel may not be absolute,
// hold a ".." part or a NUL, and where it leads after links are followed
// must lie below root.
fs::path FileBelow(const fs::path& root, const std::string& rel)
{
    if (rel.empty() || rel.find('\0') != std::string::npos || rel[0] == '/' || rel[0] == '\\')
        return {};
    const fs::path relPath(rel);
    for (const fs::path& part : relPath)
        if (part == ".." || part == ".")
            return {};
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec)
        return {};
    const fs::path full = fs::canonical(base / relPath, ec);
    if (ec || !fs::is_regular_file(full, ec))
        return {};
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end() || f == full.end())
        return {};
    return full;
}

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
    s.Get("/api/search", [this](const httplib::Request& req, httplib::Response& res) {
        long long nMethod = 0, nAll = 0, nDict = 0, nMax = 0, nIncremental = 0, nAccents = 0, nPattern = 0;
        if (!req.has_param("q")) {
            BadRequest(res, "parameter q is missing");
            return;
        }
        if (req.has_param("method") && !Param(req, res, "method", 0, 6, nMethod))
            return;
        if (req.has_param("all") && !Param(req, res, "all", 0, 1, nAll))
            return;
        if (req.has_param("dict") && !Param(req, res, "dict", 0, 1 << 20, nDict))
            return;
        if (req.has_param("max") && !Param(req, res, "max", 1, CViewerApi::kMaxListed, nMax))
            return;
        if (req.has_param("incremental") && !Param(req, res, "incremental", 0, 1, nIncremental))
            return;
        if (req.has_param("accents") && !Param(req, res, "accents", 0, 1, nAccents))
            return;
        if (req.has_param("pattern") && !Param(req, res, "pattern", 0, 3, nPattern))
            return;
        int nStatus = 200;
        const json j = m_pApi->Search(req.get_param_value("q"), int(nMethod), nAll != 0, int(nDict), int(nMax),
                                      nIncremental != 0, &nStatus, nAccents != 0, int(nPattern));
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
        if (!Param(req, res, "dict", 0, 1 << 20, nDict) || !Param(req, res, "page", 1, 0xFFFFFFFFll, nPage))
            return;
        // Books' offsets lie in a page; other formats' (a record position
        // or size) may be larger.
        if (req.has_param("offset") && !Param(req, res, "offset", 0, 0x7FFFFFFF, nOffs))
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
        const fs::path file = FileBelow(m_options.szFilesDir, req.matches[1].str());
        std::error_code ec;
        const auto nSize = file.empty() ? 0 : fs::file_size(file, ec);
        if (file.empty() || ec) {
            res.status = 404;
            return;
        }
        auto pIn = std::make_shared<std::ifstream>(file, std::ios::binary);
        if (!*pIn) {
            res.status = 404;
            return;
        }
        res.set_content_provider(size_t(nSize), FileType(file),
                                 [pIn](size_t nOffset, size_t nLength, httplib::DataSink& sink) {
                                     std::vector<char> buf(std::min<size_t>(nLength, 64 * 1024));
                                     pIn->seekg(std::streamoff(nOffset));
                                     pIn->read(buf.data(), std::streamsize(buf.size()));
                                     const std::streamsize n = pIn->gcount();
                                     if (n <= 0)
                                         return false;
                                     sink.write(buf.data(), size_t(n));
                                     return true;
                                 });
    });
}
