// ShellOutput.h -- the standard output of a shell command line, for tests
// that run other programs (the dict client) as a user would.
#pragma once
#include <cstdio>
#include <string>

namespace qxtest {

// What the command wrote to standard output; empty when it could not run.
inline std::string ShellOutput(const std::string& command)
{
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

}  // namespace qxtest
