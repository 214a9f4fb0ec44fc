// ServeExec.cpp -- finding and running quillex-serve.
#include "ServeExec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "CliArgs.h"

#ifndef QX_LIBEXEC_FROM_BIN
// Taken relative to the tool's own folder: a tool in /usr/bin looks in /usr/libexec/quillex.
#define QX_LIBEXEC_FROM_BIN "../libexec/quillex"
#endif

std::string ServeToolPath()
{
    std::error_code ec;
    // The link names the running binary itself, so starting the tool through PATH or a symlink
    // still finds its real folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::string();
    const std::filesystem::path dir = self.parent_path();
    // The first executable match wins, so a copy beside the tool comes before the libexec one.
    for (const std::filesystem::path& candidate :
         {dir / "quillex-serve", (dir / QX_LIBEXEC_FROM_BIN / "quillex-serve").lexically_normal()}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::string();
}

int ExecServeTool(const std::vector<std::string>& args)
{
    const std::string path = ServeToolPath();
    if (path.empty()) {
        std::fprintf(stderr, "quillex: the web viewer is not installed (no quillex-serve beside quillex or in %s)\n",
                     QX_LIBEXEC_FROM_BIN);
        return kExitFailed;
    }
    std::vector<char*> argv;
    static char szName[] = "quillex";
    argv.push_back(szName);
    // The pointers borrow from args, which outlives the execv call; execv does not change the
    // strings.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A successful exec discards this process's stdio buffers, so pending output must be written
    // first.
    std::fflush(stdout);
    ::execv(path.c_str(), argv.data());
    std::fprintf(stderr, "quillex: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    return kExitFailed;
}
