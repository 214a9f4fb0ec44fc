// DictdProcess.h -- `quillex dictd` run in the background by a test, on a
// free port it prints, and ended with SIGTERM when the object goes.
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
            const std::string out = qxtest::ReadText(m_out);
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
    std::string Output() const { return qxtest::ReadText(m_out); }

private:
    pid_t m_pid = -1;
    int m_nPort = 0;
    std::filesystem::path m_out;
};

}  // namespace qxtest
