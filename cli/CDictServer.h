// CDictServer.h -- a DICT protocol server (RFC 2229) on a TCP port: accepts
// connections, gives each a thread and a CDictSession, and reads command
// lines with the protocol's limits (line length, idle time, number of
// connections). A client has a short time for its first command; when the
// server, or one client address, has all the connections it takes, the
// oldest connection that has sent no command yet gives way to a new one.
// Borrows the backend, which outlives the server. Start and Run on one
// thread; Stop may be called from any thread and ends Run and every
// connection.
#pragma once
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "CDictSession.h"

class CDictBackend;

struct DICT_SERVER_OPTIONS
{
    std::string szListen = "127.0.0.1";   // address to bind (IPv4 or IPv6 literal)
    int nPort = 2628;                     // 0: any free port
    int nIdleSeconds = 600;               // a connection silent this long is closed
    int nFirstCommandSeconds = 10;        // ... and before its first command, this long
    int nMaxConnections = 100;            // further ones get 420 and are closed
    int nMaxPerAddress = 50;              // from one client address
    // Whether a client at this address may connect (others get 530); all
    // may when empty.
    std::function<bool(const std::string&)> allow;
    // Receives one line per command (client address, command, seconds it
    // took); no log when empty. Called from the connections' threads.
    std::function<void(const std::string&)> log;
};

class CDictServer
{
public:
    CDictServer(CDictBackend* pBackend, const DICT_SERVER_OPTIONS& options);
    virtual ~CDictServer();
    CDictServer(const CDictServer&) = delete;
    CDictServer& operator=(const CDictServer&) = delete;

    // Binds and listens. The port listened on, or -1 with a message in
    // Error() when the address cannot be had.
    int Start();
    // Accepts connections until Stop; returns after every connection ended.
    void Run();
    void Stop();
    const std::string& Error() const { return m_szError; }

private:
    struct CONNECTION
    {
        std::thread thread;
        std::atomic<bool> bDone{false};
        std::atomic<bool> bSpoke{false};   // a command came
        std::atomic<bool> bEvict{false};   // close: a new connection needs the room
        std::string szAddress;
        uint64_t nNumber = 0;
    };
    bool MakeRoom(const std::string& szAddress);
    void Serve(int fd, uint64_t nConnection, CONNECTION* pConn);
    void Reap(bool bAll);

    CDictBackend* m_pBackend;   // borrowed: outlives the server
    DICT_SERVER_OPTIONS m_options;
    DICT_SERVER_STATS m_stats;
    std::string m_szHost;
    std::string m_szError;
    int m_fdListen = -1;
    std::atomic<bool> m_bStop{false};
    std::list<std::unique_ptr<CONNECTION>> m_connections;   // the accepting thread's alone
};
