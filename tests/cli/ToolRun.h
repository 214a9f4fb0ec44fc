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

// Column nColumn (from 0) of each row of list's output (number, kind, short
// name, name, file, split by tabs), in order; a row of another shape as
// "bad row: LINE".
inline std::vector<std::string> ListColumn(const std::string& out, size_t nColumn)
{
    std::vector<std::string> column;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cols;
        std::istringstream row(line);
        for (std::string col; std::getline(row, col, '\t');)
            cols.push_back(col);
        column.push_back(cols.size() == 5 && nColumn < 5 ? cols[nColumn] : "bad row: " + line);
    }
    return column;
}

}  // namespace qxtest
