// DictAsk.h -- a raw DICT client for the tests that talk to a running
// server: one command on a fresh connection, the answer as text.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace qxtest {

// The server's answer to one command on a fresh connection, from the line
// after the banner up to and including the final status line (2xx, 4xx or
// 5xx), lines joined with LF; what came before a timeout or close otherwise.
inline std::string DictAsk(int nPort, const std::string& command)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return std::string();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(nPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string buf, out;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string line = command + "\r\n";
        if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size())) {
            bool bBanner = true;
            for (;;) {
                const size_t e = buf.find("\r\n");
                if (e == std::string::npos) {
                    pollfd p{fd, POLLIN, 0};
                    char c[4096];
                    ssize_t n = ::poll(&p, 1, 10000) > 0 ? ::recv(fd, c, sizeof c, 0) : 0;
                    if (n <= 0)
                        break;
                    buf.append(c, size_t(n));
                    continue;
                }
                const std::string l = buf.substr(0, e);
                buf.erase(0, e + 2);
                if (bBanner) {
                    bBanner = false;
                    continue;
                }
                out += l + "\n";
                if (l.size() >= 3 && (l[0] == '2' || l[0] == '4' || l[0] == '5') && l[1] >= '0' &&
                    l[1] <= '9' && (l.size() == 3 || l[3] == ' '))
                    break;
            }
        }
    }
    ::close(fd);
    return out;
}

}  // namespace qxtest
