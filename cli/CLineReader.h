// CLineReader.h -- the lines of the interactive mode: from a terminal with
// line editing and a history (libedit, where the tool was built with it),
// kept in a history file between runs; from anything else (a pipe, a file)
// read as they come, without a prompt or a history.
#pragma once
#include <string>

// The history file: $XDG_STATE_HOME/quillex/history (an absolute
// $XDG_STATE_HOME), else $HOME/.local/state/quillex/history; empty when
// neither is set.
std::string HistoryPath();

class CLineReader
{
public:
    // bEdit: standard input and output are a terminal. historyPath may be
    // empty (no history kept).
    CLineReader(bool bEdit, std::string historyPath);
    virtual ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // The next line without its end (and without a CR before it); false at
    // the end of the input.
    bool ReadLine(const char* szPrompt, std::string& line);
    // Remembers a line in the history (edited input only).
    void Remember(const std::string& line);
    // Writes the history file, creating its folder; false (and a message
    // on standard error, once) when it cannot be written.
    bool SaveHistory();
    bool IsEditing() const { return m_bEdit; }

private:
    bool m_bEdit = false;
    bool m_bWarned = false;
    std::string m_history;
};
