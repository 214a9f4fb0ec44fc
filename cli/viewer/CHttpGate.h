// CHttpGate.h -- the accepting side of the web viewer's server: one thread
// waits, with poll(), for every connection's next request head and checks
// it (HttpHead.h); only a whole head within the limits goes to one of a
// few worker threads, which answer that request (and the next ones that
// come whole at once) and hand the connection back. So clients that send nothing, or send a head slowly,
// hold no worker: they cost a socket and a small buffer until their
// timeout, and the oldest waiting ones of an address give way when it
// has too many connections.
// Start and Run on one thread; Stop from any thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HttpHead.h"

struct HTTP_GATE_OPTIONS
{
    std::string szListen = "127.0.0.1";
    int nPort = 0;                      // 0: any free port
    int nFirstByteMillis = 3000;        // a new connection's time to begin its request
    int nIdleMillis = 5000;             // between requests of one connection
    int nHeadMillis = 10000;            // a begun head's time to end
    size_t nMaxConnections = 512;       // in all
    size_t nMaxPerAddress = 128;        // from one client address
    size_t nMaxRequestsPerConnection = 100;
    size_t nWorkers = 0;                // 0: the machine's cores, at least 8
    HTTP_HEAD_LIMITS limits;
};

// One request on a connection: fd (non-blocking), the bytes read and not yet
// used (the head comes first; what the server leaves over stays for the
// next request), the client address, and whether it is the connection's
// last request. True when the connection stays open.
using HttpGateServe = std::function<bool(int fd, std::string& buffer, const std::string& szAddress, bool bLast)>;

class CHttpGate
{
public:
    CHttpGate(const HTTP_GATE_OPTIONS& options, HttpGateServe serve);
    virtual ~CHttpGate();
    CHttpGate(const CHttpGate&) = delete;
    CHttpGate& operator=(const CHttpGate&) = delete;

    // Binds and listens: the port, or -1.
    int Start();
    // Serves until Stop; returns when the workers have ended.
    void Run();
    void Stop();
    int ListenSocket() const { return m_fdListen; }

private:
    enum class State { Waiting, Busy, Draining };
    struct CONNECTION
    {
        int fd = -1;
        std::string szAddress;
        std::string buffer;
        State state = State::Waiting;
        int64_t nSince = 0;       // milliseconds: accepted, handed back, or refusal sent
        int64_t nFirstByte = 0;   // 0 until the head's first byte
        size_t nRequests = 0;
        size_t nDrained = 0;
    };
    using Iter = std::list<CONNECTION>::iterator;

    void Accept();
    void ReadHead(Iter it);
    void Refuse(Iter it, const char* szAnswer);
    void CloseConnection(Iter it);
    bool MakeRoom(const std::string& szAddress);
    void Expire(int64_t nNow);
    void TakeBack();
    void Work();
    bool NextHeadHere(CONNECTION& c);
    void Wake();

    HTTP_GATE_OPTIONS m_options;
    HttpGateServe m_serve;
    int m_fdListen = -1;
    int m_fdWake[2] = {-1, -1};
    std::atomic<bool> m_bStop{false};
    std::list<CONNECTION> m_connections;   // the gate thread's alone

    std::mutex m_mutex;                    // guards the two queues below
    std::condition_variable m_ready;
    std::deque<Iter> m_toWork;             // heads ready for a worker
    std::vector<std::pair<Iter, bool>> m_done;   // handed back: keep open?
    std::vector<std::thread> m_workers;
};
