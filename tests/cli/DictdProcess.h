// DictdProcess.h -- `quillex dictd` run in the background as a user runs it
// (its path in QX_TOOL, which the test target defines), and a raw DICT
// client that asks it one command: for the tests that talk to the tool's
// server.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ToolRun.h"

namespace qxtest {

// `quillex dictd --port 0 ARGS...` in the background; the port it printed.
class CDictdProcess
{
public:
    CDictdProcess(const std::vector<std::string>& args, const std::filesystem::path& scratch)
    {
        m_out = scratch / "dictd.out";
        std::string cmd = "exec " + ShellQuote(QX_TOOL) + " dictd --port 0";
        for (const std::string& a : args)
            cmd += " " + ShellQuote(a);
        cmd += " >" + ShellQuote(m_out.string()) + " 2>&1";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && m_nPort == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string out = ReadText(m_out);
            const size_t k = out.find("127.0.0.1:");
            if (k != std::string::npos && out.find('\n', k) != std::string::npos)
                m_nPort = std::atoi(out.c_str() + k + 10);
        }
    }
    ~CDictdProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    int Port() const { return m_nPort; }
    std::string Output() const { return ReadText(m_out); }

private:
    pid_t m_pid = -1;
    int m_nPort = 0;
    std::filesystem::path m_out;
};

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
