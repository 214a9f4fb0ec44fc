// CLineReader.cpp -- line editing through libedit's readline interface, or
// plain reads from standard input. The history file is read at the start
// and written after each line remembered, so a run that is killed keeps
// what it had; a folder that cannot be made or written costs the history
// only (one warning), never the lookups.
#include "CLineReader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef QX_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace fs = std::filesystem;

#ifdef QX_HAVE_LIBEDIT
// The history keeps the last lines only, so that its file stays small.
constexpr int kHistoryLines = 1000;
#endif

std::string HistoryPath()
{
    const char* szState = std::getenv("XDG_STATE_HOME");
    if (szState != nullptr && szState[0] == '/')
        return (fs::path(szState) / "quillex" / "history").string();
    const char* szHome = std::getenv("HOME");
    if (szHome != nullptr && szHome[0] != '\0')
        return (fs::path(szHome) / ".local" / "state" / "quillex" / "history").string();
    return std::string();
}

CLineReader::CLineReader(bool bEdit, std::string historyPath) : m_history(std::move(historyPath))
{
#ifdef QX_HAVE_LIBEDIT
    m_bEdit = bEdit;
    if (m_bEdit) {
        using_history();
        stifle_history(kHistoryLines);
        if (!m_history.empty())
            read_history(m_history.c_str());
    }
#else
    (void)bEdit;
#endif
}

CLineReader::~CLineReader() = default;

bool CLineReader::ReadLine(const char* szPrompt, std::string& line)
{
    line.clear();
#ifdef QX_HAVE_LIBEDIT
    if (m_bEdit) {
        char* p = readline(szPrompt);
        if (p == nullptr)
            return false;
        line = p;
        std::free(p);
        return true;
    }
#endif
    (void)szPrompt;
    int c = 0;
    bool bAny = false;
    while ((c = std::getchar()) != EOF) {
        bAny = true;
        if (c == '\n')
            break;
        line += char(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return bAny;
}

void CLineReader::Remember(const std::string& line)
{
#ifdef QX_HAVE_LIBEDIT
    if (m_bEdit && !line.empty()) {
        add_history(line.c_str());
        SaveHistory();
    }
#else
    (void)line;
#endif
}

bool CLineReader::SaveHistory()
{
#ifdef QX_HAVE_LIBEDIT
    if (!m_bEdit || m_history.empty())
        return true;
    std::error_code ec;
    fs::create_directories(fs::path(m_history).parent_path(), ec);
    if (write_history(m_history.c_str()) == 0)
        return true;
    if (!m_bWarned)
        std::fprintf(stderr, "quillex: warning: the history cannot be kept in %s\n", m_history.c_str());
    m_bWarned = true;
#endif
    return false;
}
