// DictdProcess.h -- `quillex dictd` run in the background by a test, on a
// free port it prints, and ended with SIGTERM when the object goes.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "ToolServer.h"

namespace qxtest {

// `quillex dictd --port 0 ARGS...` in the background; the port it printed.
class CDictdProcess
{
public:
    CDictdProcess(const std::vector<std::string>& args, const std::filesystem::path& scratch)
        : m_server("dictd", args, scratch)
    {
    }
    virtual ~CDictdProcess() = default;
    int Port() const { return m_server.Port(); }
    std::string Output() const { return m_server.Output(); }

private:
    CToolServer m_server;
};

}  // namespace qxtest
