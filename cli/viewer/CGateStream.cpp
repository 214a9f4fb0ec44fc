// CGateStream.cpp -- reads and writes of one request on a non-blocking
// socket: every wait for the socket is a poll() of at most kTimeoutMillis.
#include "CGateStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Gives cpp-httplib blocking-style reads and writes on a non-blocking socket, with a limit on each
// wait. read() hands out the connection's buffer before it touches the socket, and m_nUsed marks
// how far it got. The destructor cuts that part off, so until then the buffer still holds bytes
// already used.
void IpAndPort(const sockaddr_storage& a, std::string& ip, int& port)
{
    char buf[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET6) {
        const auto* p6 = reinterpret_cast<const sockaddr_in6*>(&a);
        ::inet_ntop(AF_INET6, &p6->sin6_addr, buf, sizeof buf);
        port = ntohs(p6->sin6_port);
    } else if (a.ss_family == AF_INET) {
        const auto* p4 = reinterpret_cast<const sockaddr_in*>(&a);
        ::inet_ntop(AF_INET, &p4->sin_addr, buf, sizeof buf);
        port = ntohs(p4->sin_port);
    }
    ip = buf;
}

}  // namespace

CGateStream::CGateStream(int fd, std::string& buffer) : m_fd(fd), m_buffer(buffer)
{
}

CGateStream::~CGateStream()
{
    // With 300 bytes buffered and 200 given out, the last 100 stay for the next request.
    m_buffer.erase(0, m_nUsed);
}

bool CGateStream::Wait(short nEvents) const
{
    pollfd p{m_fd, nEvents, 0};
    for (;;) {
        const int r = ::poll(&p, 1, kTimeoutMillis);
        // After a signal the wait starts again with the full timeout.
        if (r < 0 && errno == EINTR)
            continue;
        // POLLHUP alone still counts as ready: recv() can deliver what is left and then report the
        // end.
        return r > 0 && !(p.revents & (POLLERR | POLLNVAL));
    }
}

bool CGateStream::is_readable() const
{
    return m_nUsed < m_buffer.size() || Wait(POLLIN);
}

bool CGateStream::is_writable() const
{
    return Wait(POLLOUT);
}

ssize_t CGateStream::read(char* ptr, size_t size)
{
    if (m_nUsed >= m_buffer.size()) {
        m_buffer.clear();
        m_nUsed = 0;
        char chunk[4096];
        ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        while (n < 0) {
            if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && Wait(POLLIN)))
                n = ::recv(m_fd, chunk, sizeof chunk, 0);
            else
                return -1;
        }
        if (n == 0)
            return 0;
        m_buffer.assign(chunk, size_t(n));
    }
    // A caller may get fewer bytes than it asked for, as the socket is not read again to fill up
    // size.
    const size_t nGive = std::min(size, m_buffer.size() - m_nUsed);
    std::memcpy(ptr, m_buffer.data() + m_nUsed, nGive);
    m_nUsed += nGive;
    return ssize_t(nGive);
}

ssize_t CGateStream::write(const char* ptr, size_t size)
{
    size_t nSent = 0;
    while (nSent < size) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE. send() may take
        // only part of the data, hence the loop.
        const ssize_t n = ::send(m_fd, ptr + nSent, size - nSent, MSG_NOSIGNAL);
        if (n > 0) {
            nSent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Wait(POLLOUT))
            continue;
        return -1;
    }
    return ssize_t(nSent);
}

void CGateStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage a{};
    socklen_t nLen = sizeof a;
    // On failure ip and port keep what the caller put there.
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&a), &nLen) == 0)
        IpAndPort(a, ip, port);
}

void CGateStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage a{};
    socklen_t nLen = sizeof a;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &nLen) == 0)
        IpAndPort(a, ip, port);
}
