// CHttpGate.cpp -- the poll() loop of the web viewer's connections and its
// workers. A connection is Waiting (the gate reads its head), Busy (a
// worker answers it) or Draining (a refusal was sent; what the client still
// sends is read and dropped for a moment so that it can read the answer,
// then the socket closes).
#include "CHttpGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// Holds many HTTP connections with one polling thread and gives a connection to a worker only once
// a whole request head is in its buffer. Start() opens the listening socket and the wake pipe;
// Run() then loops until Stop(). Connections travel as iterators, through m_toWork to a worker and
// back through m_done, and a byte in the pipe cuts poll() short. The mutex guards these two
// queues, not the connections: a Busy one is left to its worker, and state is changed by the gate
// thread alone.
constexpr int kDrainMillis = 1000;
constexpr size_t kDrainBytes = 1 << 20;
constexpr size_t kReadChunk = 4096;
constexpr int kLingerMillis = 2;

int64_t NowMillis()
{
    // The steady clock does not jump when the system time is set, so differences between two
    // values can be used as timeouts.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string AddressOf(const sockaddr_storage& a)
{
    char buf[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&a)->sin6_addr, buf, sizeof buf);
    else if (a.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a)->sin_addr, buf, sizeof buf);
    return buf;
}

}  // namespace

CHttpGate::CHttpGate(const HTTP_GATE_OPTIONS& options, HttpGateServe serve)
    : m_options(options), m_serve(std::move(serve))
{
}

CHttpGate::~CHttpGate()
{
    Stop();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        ::close(it->fd);
    for (int fd : {m_fdListen, m_fdWake[0], m_fdWake[1]})
        if (fd >= 0)
            ::close(fd);
}

int CHttpGate::Start()
{
    // A second Start() on an open gate fails here. Port 0 is allowed: the system then picks a free
    // one, and the return value tells which.
    if (m_options.nPort < 0 || m_options.nPort > 65535 || m_fdListen >= 0)
        return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* pInfo = nullptr;
    const std::string port = std::to_string(m_options.nPort);
    if (::getaddrinfo(m_options.szListen.c_str(), port.c_str(), &hints, &pInfo) != 0 || !pInfo)
        return -1;
    int fd = ::socket(pInfo->ai_family, pInfo->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int nOn = 1;
    // Lets a restarted server bind its port while old connections are still in TIME_WAIT.
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
    const bool bOk = fd >= 0 && ::bind(fd, pInfo->ai_addr, pInfo->ai_addrlen) == 0 && ::listen(fd, 512) == 0;
    ::freeaddrinfo(pInfo);
    if (!bOk || ::pipe2(m_fdWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t nLen = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &nLen);
    // Set only after every step has worked, so after a failed Start() Run() returns at once.
    m_fdListen = fd;
    if (bound.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

void CHttpGate::Stop()
{
    m_bStop.store(true);
    Wake();
}

void CHttpGate::Wake()
{
    // The pipe does not block. When it is full the write fails, but the bytes already in it wake
    // the gate just as well.
    if (m_fdWake[1] >= 0) {
        const char c = 0;
        [[maybe_unused]] ssize_t n = ::write(m_fdWake[1], &c, 1);
    }
}

void CHttpGate::Run()
{
    if (m_fdListen < 0)
        return;
    size_t nWorkers = m_options.nWorkers;
    // hardware_concurrency() may return 0; 8 is the least: 4 cores give 8 workers, 16 cores give
    // 16.
    if (nWorkers == 0)
        nWorkers = std::max<size_t>(8, std::thread::hardware_concurrency());
    for (size_t i = 0; i < nWorkers; ++i)
        m_workers.emplace_back(&CHttpGate::Work, this);

    std::vector<pollfd> polls;
    std::vector<Iter> polled;
    while (!m_bStop.load()) {
        // The two fixed entries come first, so polled[i] belongs to polls[i + 2] below.
        polls.assign({{m_fdListen, POLLIN, 0}, {m_fdWake[0], POLLIN, 0}});
        polled.clear();
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
            if (it->state == State::Busy)
                continue;
            polls.push_back({it->fd, POLLIN, 0});
            polled.push_back(it);
        }
        // The 100 ms limit lets Expire() run when no socket has anything to report.
        const int r = ::poll(polls.data(), polls.size(), 100);
        if (r < 0 && errno != EINTR)
            break;
        if (r > 0) {
            if (polls[1].revents) {
                char buf[256];
                while (::read(m_fdWake[0], buf, sizeof buf) > 0) {
                }
            }
            // ReadHead() may close the connection it is given, but no other, so the remaining
            // iterators in polled stay usable.
            for (size_t i = 0; i < polled.size(); ++i)
                if (polls[i + 2].revents)
                    ReadHead(polled[i]);
            // Accept() comes after the reads: MakeRoom() may close a connection that polled still
            // refers to.
            if (polls[0].revents & POLLIN)
                Accept();
        }
        TakeBack();
        Expire(NowMillis());
    }

    {
        // Once the stop flag is set, taking the mutex before notify_all() means that a worker
        // which saw the flag clear is already waiting and gets the notice.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_toWork.clear();
    }
    m_ready.notify_all();
    for (std::thread& t : m_workers)
        t.join();
    m_workers.clear();
    m_done.clear();
    // The sockets are closed only after the join, since a worker may use its connection's fd until
    // it ends.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        ::close(it->fd);
    m_connections.clear();
}

// Closes the oldest waiting connection of szAddress (or of anyone, when the
// server as a whole is full) to make room for a new one; false when every
// connection in the way is being answered.
bool CHttpGate::MakeRoom(const std::string& szAddress)
{
    size_t nFrom = 0;
    for (const CONNECTION& c : m_connections)
        nFrom += c.szAddress == szAddress;
    // Connections in any state count. With nMaxPerAddress 4, a fifth from one address costs that
    // address its own oldest one, not somebody else's.
    const bool bAddressFull = nFrom >= m_options.nMaxPerAddress;
    if (!bAddressFull && m_connections.size() < m_options.nMaxConnections)
        return true;
    Iter oldest = m_connections.end();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->state == State::Busy || (bAddressFull && it->szAddress != szAddress))
            continue;
        if (oldest == m_connections.end() || it->nSince < oldest->nSince)
            oldest = it;
    }
    if (oldest == m_connections.end())
        return false;
    CloseConnection(oldest);
    return true;
}

void CHttpGate::Accept()
{
    // At most 64 per round, so a rush of new clients cannot hold up the others; poll() reports the
    // rest again.
    for (int i = 0; i < 64; ++i) {
        sockaddr_storage peer{};
        socklen_t nLen = sizeof peer;
        const int fd = ::accept4(m_fdListen, reinterpret_cast<sockaddr*>(&peer), &nLen, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        const std::string szAddress = AddressOf(peer);
        if (!MakeRoom(szAddress)) {
            static const char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] ssize_t n = ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        int nOn = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
        CONNECTION c;
        c.fd = fd;
        c.szAddress = szAddress;
        c.nSince = NowMillis();
        m_connections.push_back(std::move(c));
    }
}

void CHttpGate::ReadHead(Iter it)
{
    char chunk[kReadChunk];
    const ssize_t n = ::recv(it->fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) {
        CloseConnection(it);
        return;
    }
    if (it->state == State::Draining) {
        it->nDrained += size_t(n);
        if (it->nDrained > kDrainBytes)
            CloseConnection(it);
        return;
    }
    // The time for the head runs from its first byte, so sending it in small pieces does not
    // extend it.
    if (it->buffer.empty())
        it->nFirstByte = NowMillis();
    it->buffer.append(chunk, size_t(n));
    // A head cannot become complete without a line feed, so the check is skipped until one
    // arrives. The two limits force it anyway, so that an endless line is still judged.
    if (!std::memchr(chunk, '\n', size_t(n)) && it->buffer.size() < m_options.limits.nMaxHeadBytes &&
        it->buffer.size() <= m_options.limits.nMaxRequestLine)
        return;
    const HTTP_HEAD_CHECK check = CheckHttpHead(it->buffer.data(), it->buffer.size(), m_options.limits);
    if (check.state == HttpHeadState::Incomplete)
        return;
    if (check.state != HttpHeadState::Complete) {
        Refuse(it, HttpHeadRefusal(check.state));
        return;
    }
    // Busy is set before the queue gets the connection: from then on the loop no longer polls it,
    // and Expire() and MakeRoom() pass it by.
    it->state = State::Busy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_toWork.push_back(it);
    }
    m_ready.notify_one();
}

void CHttpGate::Refuse(Iter it, const char* szAnswer)
{
    // Only the sending side is shut down. A close() with unread input could reset the connection
    // and cost the client the answer.
    [[maybe_unused]] ssize_t n = ::send(it->fd, szAnswer, std::strlen(szAnswer), MSG_NOSIGNAL);
    ::shutdown(it->fd, SHUT_WR);
    it->state = State::Draining;
    it->buffer = std::string();
    it->nSince = NowMillis();
}

void CHttpGate::CloseConnection(Iter it)
{
    ::close(it->fd);
    m_connections.erase(it);
}

void CHttpGate::Expire(int64_t nNow)
{
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        // Taken first, because CloseConnection() erases it from the list.
        auto next = std::next(it);
        bool bLate = false;
        if (it->state == State::Draining)
            bLate = nNow - it->nSince >= kDrainMillis;
        else if (it->state == State::Waiting && it->buffer.empty())
            bLate = nNow - it->nSince >= (it->nRequests ? m_options.nIdleMillis : m_options.nFirstByteMillis);
        else if (it->state == State::Waiting)
            bLate = nNow - it->nFirstByte >= m_options.nHeadMillis;
        if (bLate)
            CloseConnection(it);
        it = next;
    }
}

void CHttpGate::TakeBack()
{
    std::vector<std::pair<Iter, bool>> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap keeps the lock short; connections are closed and heads checked without it.
        done.swap(m_done);
    }
    for (auto& [it, bKeep] : done) {
        if (!bKeep) {
            CloseConnection(it);
            continue;
        }
        it->state = State::Waiting;
        it->nSince = NowMillis();
        it->nFirstByte = it->nSince;
        // Bytes already in the buffer do not make poll() report the socket, so a request waiting
        // there would otherwise sit until more data came.
        if (it->buffer.empty())
            continue;
        // A request sent behind the one answered: check it now.
        const HTTP_HEAD_CHECK check = CheckHttpHead(it->buffer.data(), it->buffer.size(), m_options.limits);
        if (check.state == HttpHeadState::Complete) {
            it->state = State::Busy;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_toWork.push_back(it);
            m_ready.notify_one();
        } else if (check.state != HttpHeadState::Incomplete) {
            Refuse(it, HttpHeadRefusal(check.state));
        }
    }
}

// A client that sends its next request at once (a page loading its parts,
// a program asking in a row) is answered by the same worker: it waits a
// moment for the next head and takes it when that came whole. Anything
// else (no byte yet, part of a head, a head to refuse) goes back to the
// gate, so a slow client never holds a worker.
bool CHttpGate::NextHeadHere(CONNECTION& c)
{
    if (m_bStop.load())
        return false;
    if (c.buffer.empty()) {
        pollfd p{c.fd, POLLIN, 0};
        if (::poll(&p, 1, kLingerMillis) <= 0)
            return false;
        char chunk[kReadChunk];
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0)
            return false;   // the end or an error: the gate sees it too
        c.buffer.append(chunk, size_t(n));
    }
    // What was read stays in the buffer on false as well, so the gate goes on from there.
    return CheckHttpHead(c.buffer.data(), c.buffer.size(), m_options.limits).state == HttpHeadState::Complete;
}

void CHttpGate::Work()
{
    for (;;) {
        Iter it;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_ready.wait(lock, [this] { return m_bStop.load() || !m_toWork.empty(); });
            // Stopping goes before queued work: connections still in m_toWork are not answered.
            if (m_bStop.load())
                return;
            it = m_toWork.front();
            m_toWork.pop_front();
        }
        bool bKeep = false;
        for (;;) {
            // With a limit of 100, the 100th request is served with bLast true, and the connection
            // is then given up whatever m_serve returns.
            const bool bLast = ++it->nRequests >= m_options.nMaxRequestsPerConnection;
            bKeep = m_serve(it->fd, it->buffer, it->szAddress, bLast) && !bLast;
            if (!bKeep || !NextHeadHere(*it))
                break;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // From here on the gate may close the connection, so the worker must not use it again.
            m_done.emplace_back(it, bKeep);
        }
        Wake();
    }
}
