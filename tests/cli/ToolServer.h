// ToolServer.h -- a server command of the tool (`quillex serve`, `quillex
// dictd`) run in the background by a test with `--port 0`, the port it
// prints read from its output, and ended with SIGTERM when the object goes.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ToolRun.h"

namespace qxtest {

class CToolServer
{
public:
    // `quillex COMMAND --port 0 ARGS...`, its output in scratch/COMMAND.out;
    // waits up to 10 s for the address line, or until the process ends
    // (Port() 0, Stop() its exit status).
    CToolServer(const std::string& command, const std::vector<std::string>& args,
                const std::filesystem::path& scratch)
    {
        m_out = scratch / (command + ".out");
        std::string cmd = "exec " + ShellQuote(QX_TOOL) + " " + command + " --port 0";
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
            const std::string out = qxtest::ReadText(m_out);
            const size_t k = out.find("127.0.0.1:");
            if (k != std::string::npos && out.find('\n', k) != std::string::npos)
                m_nPort = std::atoi(out.c_str() + k + 10);
            if (m_nPort == 0 && !Alive())
                break;
        }
    }
    virtual ~CToolServer() { Stop(); }
    CToolServer(const CToolServer&) = delete;
    CToolServer& operator=(const CToolServer&) = delete;

    // SIGTERM; the exit status, or -1 for a process that did not exit normally.
    int Stop()
    {
        if (m_pid <= 0)
            return m_nStatus;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_nStatus;
    }
    // Whether the process is still running.
    bool Alive()
    {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) == 0)
            return m_pid > 0;
        m_pid = -1;
        m_nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    int Port() const { return m_nPort; }
    std::string Output() const { return qxtest::ReadText(m_out); }

private:
    pid_t m_pid = -1;
    int m_nPort = 0;
    int m_nStatus = -1;
    std::filesystem::path m_out;
};

}  // namespace qxtest
