// ToolRun.h -- runs the built quillex tool (its path in QX_TOOL, which the
// test target defines) as a user runs it, through the shell, and collects
// its exit status and both outputs. The outputs go through files in a
// scratch folder the caller owns ("out.txt", "err.txt", replaced each run).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace qxtest {

struct RunResult
{
    int nStatus = -1;   // exit status; -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// s as one single-quoted shell word.
inline std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline RunResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    std::string cmd = ShellQuote(QX_TOOL);
    for (const std::string& a : args)
        cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote((scratch / "out.txt").string()) + " 2>" +
           ShellQuote((scratch / "err.txt").string());
    RunResult r;
    int rc = std::system(cmd.c_str());
    r.nStatus = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = ReadText(scratch / "out.txt");
    r.err = ReadText(scratch / "err.txt");
    return r;
}

}  // namespace qxtest
