// CViewerServer.h -- the web viewer's HTTP server: the viewer's own page,
// script and style sheet, the JSON API over CViewerApi, and the data
// folder's files/ folder under /files/, nothing else from disk.
// Every answer carries a Content-Security-Policy that lets only the
// viewer's own script run, so script in dictionary entries never does.
// Requests must name this server in their Host header (a page elsewhere
// cannot reach it through a rebound name) and changes must come as POST
// with the viewer's own header (a form elsewhere cannot post to it).
// Connections are accepted and their request heads checked by CHttpGate;
// cpp-httplib answers each whole head on one of the gate's workers.
// Borrows the API object, which outlives the server. Start and Run on one
// thread; Stop from any thread.
#pragma once
#include <memory>
#include <string>

class CViewerApi;
class CHttpGate;
class CHttplibServer;
class CViewerStore;

struct VIEWER_OPTIONS
{
    std::string szListen = "127.0.0.1";   // address to bind
    int nPort = 8080;                     // 0: any free port
    std::string szFilesDir;               // the data folder's files/ folder
    CViewerStore* pStore = nullptr;       // history and favourites (borrowed); none: no such routes
};

class CViewerServer
{
public:
    CViewerServer(CViewerApi* pApi, const VIEWER_OPTIONS& options);
    virtual ~CViewerServer();
    CViewerServer(const CViewerServer&) = delete;
    CViewerServer& operator=(const CViewerServer&) = delete;

    // Binds; the port, or -1 when the address cannot be had.
    int Start();
    // Serves until Stop.
    void Run();
    void Stop();

    // The header a changing request must carry, with the value "1".
    static constexpr const char* kChangeHeader = "X-Quillex";

private:
    void Routes();
    bool HostAllowed(const std::string& host) const;

    CViewerApi* m_pApi;   // borrowed: outlives the server
    VIEWER_OPTIONS m_options;
    int m_nPort = -1;
    std::unique_ptr<CHttplibServer> m_pServer;
    std::unique_ptr<CHttpGate> m_pGate;
};
