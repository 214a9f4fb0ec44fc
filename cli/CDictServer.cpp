// CDictServer.cpp -- sockets and threads of the DICT server. Each
// connection reads with poll() in short slices, so that Stop and the idle
// limit are seen within a fraction of a second; answers are written whole
// (a client that stops reading is dropped after the send timeout). A line
// longer than the protocol's 1024 bytes is read to its end and answered
// with 500; the connection stays usable.
#include "CDictServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "CDictBackend.h"
#include "DictProtocol.h"

namespace {

// Run and Serve look at their stop, evict and idle conditions between polls, so this bounds how
// late they react while waiting. A shorter slice reacts sooner but wakes every idle connection's
// thread more often, now five times a second.
constexpr int kPollMillis = 200;
// Goes to SO_SNDTIMEO, which limits one blocked send call, not a whole answer: SendAll's next call
// gets a fresh 30 seconds.
constexpr int kSendTimeoutSeconds = 30;
constexpr size_t kReadChunk = 4096;

// Loops because send may take just part of the string. False means the connection is of no more
// use: the peer is gone or the send timeout ran out.
bool SendAll(int fd, const std::string& s)
{
    size_t nSent = 0;
    while (nSent < s.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and by default end the whole server, not one connection.
        ssize_t n = ::send(fd, s.data() + nSent, s.size() - nSent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nSent += size_t(n);
    }
    return true;
}

std::string HostName()
{
    // gethostname need not terminate a name it had to cut, so the buffer is zeroed and its last
    // byte withheld from the call.
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0 || !buf[0])
        return "localhost";
    return buf;
}

int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The numeric address of a peer ("127.0.0.1", "::1"); an IPv4 address
// mapped into IPv6 is given in its IPv4 form.
std::string PeerAddress(const sockaddr_storage& peer)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (peer.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
    } else if (peer.ss_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
        // Bytes 12 to 15 of a mapped address are the IPv4 address. Reducing it to that form lets
        // the allow rule and the per-address count see one spelling of a client. A family other
        // than these two leaves the text empty.
        if (IN6_IS_ADDR_V4MAPPED(&a))
            ::inet_ntop(AF_INET, a.s6_addr + 12, text, sizeof text);
        else
            ::inet_ntop(AF_INET6, &a, text, sizeof text);
    }
    return text;
}

}  // namespace

CDictServer::CDictServer(CDictBackend* pBackend, const DICT_SERVER_OPTIONS& options)
    : m_pBackend(pBackend), m_options(options), m_szHost(HostName())
{
    // Set before any connection thread exists and not changed afterwards, which is why this field
    // can be a plain integer beside the atomic counters.
    m_stats.nStartTime = NowSeconds();
}

// Order matters: the threads use m_options, m_stats and the CONNECTION objects, so they are joined
// before any member goes, and destroying a joinable std::thread would terminate the process. Reap
// walks m_connections without a lock, so Run must have returned by now.
CDictServer::~CDictServer()
{
    Stop();
    Reap(true);
    if (m_fdListen >= 0)
        ::close(m_fdListen);
}

int CDictServer::Start()
{
    if (m_options.nPort < 0 || m_options.nPort > 65535) {
        m_szError = "port out of range";
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICHOST keeps getaddrinfo from asking a name server: a host name in szListen fails
    // here at once.
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    addrinfo* pInfo = nullptr;
    const std::string port = std::to_string(m_options.nPort);
    if (::getaddrinfo(m_options.szListen.c_str(), port.c_str(), &hints, &pInfo) != 0 || !pInfo) {
        m_szError = "not an address: " + m_options.szListen;
        return -1;
    }
    int fd = ::socket(pInfo->ai_family, pInfo->ai_socktype | SOCK_CLOEXEC, 0);
    int nOn = 1;
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
    if (fd < 0 || ::bind(fd, pInfo->ai_addr, pInfo->ai_addrlen) != 0 || ::listen(fd, 128) != 0) {
        // The message is built before close, which could overwrite errno.
        m_szError = "cannot listen on " + m_options.szListen + " port " + port + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        ::freeaddrinfo(pInfo);
        return -1;
    }
    ::freeaddrinfo(pInfo);
    // With nPort 0 the system picks the port, so the number returned is read back from the socket
    // instead of taken from the options.
    sockaddr_storage bound{};
    socklen_t nLen = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &nLen);
    m_fdListen = fd;
    if (bound.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

// Sets a flag and returns without waiting. Run sees it after its current poll slice, and a
// connection once the lines it has already read are answered.
void CDictServer::Stop()
{
    m_bStop.store(true);
}

// Joins and drops the connections that are done, or with bAll every one, waiting for those still
// served. Unless the stop flag is set, that wait lasts until the clients leave.
void CDictServer::Reap(bool bAll)
{
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (bAll || (*it)->bDone.load()) {
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

// True when a new connection from szAddress may be served: within the
// limits, or after the oldest connection in the way that has not sent a
// command was told to close.
bool CDictServer::MakeRoom(const std::string& szAddress)
{
    int nAll = 0, nFrom = 0;
    for (const auto& pConn : m_connections) {
        // Connections already told to close are not counted, so a newcomer does not push out a
        // second one for room that is being freed.
        if (pConn->bDone.load() || pConn->bEvict.load())
            continue;
        ++nAll;
        nFrom += pConn->szAddress == szAddress;
    }
    // When the address is at its own limit, evicting another client's connection would not help,
    // so the search below keeps to this address. With a limit of 50 and 50 live ones, the oldest
    // silent one of those 50 goes; if all have spoken, the newcomer is refused.
    const bool bAddressFull = nFrom >= m_options.nMaxPerAddress;
    if (!bAddressFull && nAll < m_options.nMaxConnections)
        return true;
    CONNECTION* pOldest = nullptr;
    for (const auto& pConn : m_connections) {
        if (pConn->bDone.load() || pConn->bEvict.load() || pConn->bSpoke.load() ||
            (bAddressFull && pConn->szAddress != szAddress))
            continue;
        if (!pOldest || pConn->nNumber < pOldest->nNumber)
            pOldest = pConn.get();
    }
    if (!pOldest)
        return false;
    // The evicted thread closes its socket itself when it next checks the flag, so for a moment
    // the server may hold one connection above the limit.
    pOldest->bEvict.store(true);
    return true;
}

void CDictServer::Run()
{
    uint64_t nNext = 0;
    while (m_fdListen >= 0 && !m_bStop.load()) {
        pollfd p{m_fdListen, POLLIN, 0};
        int r = ::poll(&p, 1, kPollMillis);
        // Runs after every slice, even without a new client, so finished threads are joined
        // promptly and are gone before MakeRoom counts.
        Reap(false);
        if (r <= 0)
            continue;
        sockaddr_storage peer{};
        socklen_t nPeerLen = sizeof peer;
        int fd = ::accept4(m_fdListen, reinterpret_cast<sockaddr*>(&peer), &nPeerLen, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const std::string szPeer = PeerAddress(peer);
        timeval tv{kSendTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // Answers go out whole in one send; no reason to hold them back.
        int nOn = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
        // Both this rule and the log call below run on the accepting thread, while connection
        // threads may be logging too; the log function must bear concurrent calls.
        if (m_options.allow && !m_options.allow(szPeer)) {
            SendAll(fd, "530 access denied\r\n");
            if (m_options.log)
                m_options.log(szPeer + " refused");
            ::close(fd);
            continue;
        }
        if (!MakeRoom(szPeer)) {
            SendAll(fd, "420 server temporarily unavailable\r\n");
            ::close(fd);
            continue;
        }
        // Counted here and not in Serve, so refused clients are left out and nActive is raised
        // before the thread that lowers it exists.
        ++m_stats.nConnections;
        ++m_stats.nActive;
        auto pConn = std::make_unique<CONNECTION>();
        CONNECTION* pRaw = pConn.get();
        pRaw->szAddress = szPeer;
        // The same number the thread receives from ++nNext below, 1 for the first connection. It
        // and the address are set before the thread starts, because Serve reads the address
        // without a lock.
        pRaw->nNumber = nNext + 1;
        pRaw->thread = std::thread(&CDictServer::Serve, this, fd, ++nNext, pRaw);
        m_connections.push_back(std::move(pConn));
    }
    Reap(true);
}

// Body of one connection's thread. It owns fd and closes it, while the CONNECTION stays the
// accepting thread's, which frees it after joining. Each round checks the flags, waits one slice,
// reads what came and answers every complete line in it.
void CDictServer::Serve(int fd, uint64_t nConnection, CONNECTION* pConn)
{
    CDictSession session(m_pBackend, &m_stats, m_szHost, nConnection);
    session.SetClient(pConn->szAddress, m_options.log);
    bool bOpen = SendAll(fd, session.Banner());
    std::string buffer;
    bool bDiscarding = false;   // inside a line that is too long
    auto lastInput = std::chrono::steady_clock::now();
    char chunk[kReadChunk];
    while (bOpen && !session.IsClosed()) {
        if (m_bStop.load()) {
            SendAll(fd, "421 server shutting down\r\n");
            break;
        }
        if (pConn->bEvict.load()) {
            SendAll(fd, "421 server busy, try again\r\n");
            break;
        }
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, kPollMillis);
        if (r == 0) {
            // With the defaults a client gets 10 seconds before its first line and 600 afterwards.
            // The minimum keeps a shorter idle limit in force: nIdleSeconds 5 closes a silent
            // newcomer after 5.
            const int nLimit = pConn->bSpoke.load() ? m_options.nIdleSeconds
                                                    : std::min(m_options.nIdleSeconds, m_options.nFirstCommandSeconds);
            if (std::chrono::steady_clock::now() - lastInput >= std::chrono::seconds(nLimit))
                break;
            continue;
        }
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the peer's orderly close. Hang-ups and socket errors also make poll return, and
        // show up here.
        if (n <= 0)
            break;
        lastInput = std::chrono::steady_clock::now();
        buffer.append(chunk, size_t(n));
        size_t nStart = 0;
        // One read may bring several commands, or part of one. Complete lines are answered in the
        // order sent, and QUIT leaves any lines after it unanswered.
        while (bOpen && !session.IsClosed()) {
            size_t nEnd = buffer.find('\n', nStart);
            if (nEnd == std::string::npos)
                break;
            std::string line = buffer.substr(nStart, nEnd - nStart);
            nStart = nEnd + 1;
            // This newline ends the overlong line, so the piece before it is thrown away and the
            // whole line gets a single 500.
            if (bDiscarding) {
                pConn->bSpoke.store(true);
                bDiscarding = false;
                bOpen = SendAll(fd, session.LineTooLong());
                continue;
            }
            pConn->bSpoke.store(true);
            // A bare LF is accepted as a line end too; the length check adds 2 in either case.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The limit counts the CR LF.
            bOpen = SendAll(fd, line.size() + 2 > kDictMaxLine ? session.LineTooLong() : session.Handle(line));
        }
        buffer.erase(0, nStart);
        // What is left has no newline yet. If 3000 bytes came without one, they are dropped here
        // and the rest of the line is skipped up to its LF, so the buffer cannot grow with the
        // line.
        if (buffer.size() + 2 > kDictMaxLine) {
            bDiscarding = true;
            buffer.clear();
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    --m_stats.nActive;
    // Last, after the socket is closed and the count lowered, so the join in Reap has next to
    // nothing to wait for.
    pConn->bDone.store(true);
}
