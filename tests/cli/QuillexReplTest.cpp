// QuillexReplTest.cpp -- quillex repl: words and commands through a pipe
// (pages, suggestions and the answers of /method, /dict, /fold in their
// order, no prompt), and on a terminal (a pseudo-terminal made here): the
// prompt, a page, and the history file in the state folder, or a warning
// when there is no place for it while the lookups go on. Over a user
// dictionary made here and the real StarDict fixture when it is there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ToolRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using qxtest::RunResult;
using qxtest::RunTool;
using qxtest::ShellQuote;

// Drives the tool's repl as a child process in two ways and reads what it prints. Before each test
// SetUp makes two user dictionaries with the tool itself in a new temp folder. Pipe hands over a
// whole input at once and returns when the tool has ended, while the terminal test talks to a live
// process: ReadUntil waits for an answer before the next keys are typed. The terminal rows must
// run in order, as the last one recalls a line that earlier ones left in the shared state folder.
class QuillexRepl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ebd = (m_tmp.Path() / "w.EBD").string();
        ASSERT_EQ(RunTool({"userdict", "create", "--title", "Woerter", m_ebd}, m_tmp.Path()).nStatus, 0);
        // Zug stands twice, so one page must show two meanings; Zugang begins with Zug, which
        // tells a forward search from an exact one; receive is the suggestion for the misspelt
        // recieve.
        const char* kEntries[][2] = {{"Zug", "a train"}, {"Zug", "a move in a game"}, {"Zugang", "access"},
                                     {"receive", "to get"}};
        for (const auto& e : kEntries)
            ASSERT_EQ(RunTool({"userdict", "add", m_ebd, e[0], "--meaning", e[1]}, m_tmp.Path()).nStatus, 0);
        m_ebd2 = (m_tmp.Path() / "v.EBD").string();
        ASSERT_EQ(RunTool({"userdict", "create", "--title", "Zweites", m_ebd2}, m_tmp.Path()).nStatus, 0);
        ASSERT_EQ(RunTool({"userdict", "add", m_ebd2, "Zug", "--meaning", "a draught"}, m_tmp.Path()).nStatus, 0);
    }
    // The tool's repl with input on standard input (a file, not a terminal).
    RunResult Pipe(const std::string& input)
    {
        const fs::path in = m_tmp.Path() / "in.txt";
        // Binary mode and the string's own length carry CR LF and NUL bytes through unchanged, and
        // the temporary stream closes the file before the shell opens it.
        std::ofstream(in, std::ios::binary) << input;
        // The order of the --dict options gives the numbers the cases use: Woerter is 0, Zweites
        // is 1.
        const std::string cmd = ShellQuote(QX_TOOL) + " repl --data " + ShellQuote((m_tmp.Path() / "data").string()) +
                                " --dict " + ShellQuote(m_ebd) + " --dict " + ShellQuote(m_ebd2) + " <" +
                                ShellQuote(in.string()) + " >" + ShellQuote((m_tmp.Path() / "out.txt").string()) +
                                " 2>" + ShellQuote((m_tmp.Path() / "err.txt").string());
        RunResult r;
        const int rc = std::system(cmd.c_str());
        // system returns a wait status, not an exit code; -1 stands for a run that did not exit
        // normally and so fails the check for 0.
        r.nStatus = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = qxtest::ReadText(m_tmp.Path() / "out.txt");
        r.err = qxtest::ReadText(m_tmp.Path() / "err.txt");
        return r;
    }
    qxtest::CTempDir m_tmp;
    std::string m_ebd;
    std::string m_ebd2;
};

struct PipeCase
{
    const char* szName;
    std::string input;
    std::vector<std::string> texts;     // in the output, in this order
    std::vector<std::string> absent;    // not in the output
};

TEST_F(QuillexRepl, WordsAndCommandsThroughAPipe)
{
    // Refused commands and unreadable lines must be answered on standard output and leave the exit
    // status 0. The input with the NUL is built with its length, 5, because a string made from the
    // literal alone would end before the NUL.
    const PipeCase cases[] = {
        {"a word: the page of every dictionary, no prompt",
         "Zug\n", {"-- w: Woerter [User] -- Zug", "a train", "a move in a game", "-- v: Zweites [User] -- Zug", "a draught"},
         {"quillex> "}},
        {"words one after another, CRLF lines and blank lines",
         "Zugang\r\n\n   \nreceive\n", {"access", "to get"}, {"a train"}},
        {"nothing found: the suggestions", "recieve\n", {"did you mean: receive?"}, {}},
        {"the word itself by default, as show", "Zug\n", {"a train"}, {"access"}},
        {"/method forward: the headwords it begins too", "/method forward\nZug\n", {"method: forward", "a train", "access"},
         {}},
        {"/method with an unknown name keeps the method", "/method forward\n/method sideways\nZug\n",
         {"/method takes forward", "(now forward)", "access"}, {}},
        {"/dict by number, by name, then all again",
         "/dict 1\nZug\n/dict w\nZug\n/dict all\nZug\n",
         {"dictionary 1: Zweites", "a draught", "dictionary 0: Woerter", "a train", "dictionaries: all 2", "a train",
          "a draught"}, {}},
        {"/dict 1: the suggestions and messages are that dictionary's",
         "/dict 1\n/method exact\nrecieve\n", {"dictionary 1: Zweites", "nothing found for 'recieve'"},
         {"did you mean"}},
        {"a line of bytes that are not UTF-8, one with a NUL: no page, no suggestions",
         "\xC3\n" + std::string("\0Zug\n", 5) + "Zugang\n",
         {"the QUERY is not UTF-8 text", "the QUERY holds a NUL character", "access"}, {"did you mean", "a train"}},
        {"/dict out of range", "/dict 7\n", {"/dict takes a number from 0 to 1"}, {}},
        {"/fold off and /fold case are taken",
         "/fold off\nzug\n/fold case\nzug\n", {"folding: off", "folding: case", "a train"}, {}},
        {"/fold with an unknown level", "/fold loud\n", {"/fold takes case"}, {}},
        {"/help, an unknown command, /quit ends the input read", "/help\n/frob\n/quit\nZug\n",
         {"/method NAME", "/quit", "unknown command /frob"}, {"a train"}},
        {"the last line without its end", "Zugang", {"access"}, {}},
    };
    for (const PipeCase& c : cases) {
        const RunResult r = Pipe(c.input);
        EXPECT_EQ(r.nStatus, 0) << c.szName << "\n" << r.err;
        size_t nAt = 0;
        for (const std::string& text : c.texts) {
            const size_t k = r.out.find(text, nAt);
            EXPECT_NE(k, std::string::npos) << c.szName << ": '" << text << "' missing or out of order\n" << r.out;
            // The next text is sought one past the start of this match, so a text listed twice has
            // to appear twice: found at 10, it is looked for again from 11. A missing text leaves
            // the position alone, and the later ones are still checked.
            nAt = k == std::string::npos ? nAt : k + 1;
        }
        for (const std::string& text : c.absent)
            EXPECT_EQ(r.out.find(text), std::string::npos) << c.szName << ": '" << text << "' shown\n" << r.out;
    }
}

// Output of the child on the pty master, added to seen until text shows
// after nFrom or time runs out.
bool ReadUntil(int fd, const std::string& text, std::string& seen, size_t nFrom = 0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Everything from nFrom on is searched again after each read, so a match split over two reads
    // is found, and text already in seen needs no read.
    while (seen.find(text, nFrom) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pollfd p = {fd, POLLIN, 0};
        // The 200 ms limit brings a silent child back to the deadline check; an interrupted poll
        // is tried again the same way.
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        // On Linux a read on the master fails once the child has closed its side, so this is also
        // the normal end of the output.
        if (n <= 0)
            return false;
        seen.append(buf, size_t(n));
    }
    return true;
}

struct TerminalCase
{
    const char* szName;
    bool bStateHome;          // XDG_STATE_HOME set to a folder of the test
    const char* szHome;       // HOME relative to the temp folder, nullptr: a path that cannot be made
    bool bNoCommand = false;  // quillex alone, over the default dictionary folder
    const char* szInput = "Zugang\r";
};

TEST_F(QuillexRepl, OnATerminalPromptPageAndHistory)
{
    const TerminalCase cases[] = {
        {"the history in $XDG_STATE_HOME", true, "home"},
        {"the history under $HOME/.local/state", false, "home2"},
        {"no place for the history: a warning, the lookup goes on", false, nullptr},
        {"quillex alone on a terminal", true, "home3", true},
        // Ctrl-P twice: the line before "/quit", from the history of the runs above.
        {"the history read back in the next run", true, "home", false, "\x10\x10\r"},
    };
    // The default dictionary folder of quillex alone.
    const fs::path xdg = m_tmp.Path() / "xdg";
    fs::create_directories(xdg / "quillex" / "dicts");
    fs::create_directories(m_tmp.Path() / "config");
    fs::copy_file(m_ebd, xdg / "quillex" / "dicts" / "w.EBD");
    for (const TerminalCase& c : cases) {
        const fs::path state = m_tmp.Path() / "state";
        // /proc takes no new folders, even from root, so the history folder cannot be made there.
        const std::string home = c.szHome ? (m_tmp.Path() / c.szHome).string() : "/proc/no-such-home";
        const fs::path history = c.bStateHome ? state / "quillex" / "history"
                                              : fs::path(home) / ".local" / "state" / "quillex" / "history";
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Set after the fork, so the environment of the test process, and with it that of the
            // later rows, stays as it was.
            if (c.bStateHome)
                setenv("XDG_STATE_HOME", state.c_str(), 1);
            else
                unsetenv("XDG_STATE_HOME");
            setenv("HOME", home.c_str(), 1);
            setenv("TERM", "vt100", 1);
            setenv("NO_COLOR", "1", 1);
            const std::string data = (m_tmp.Path() / "data").string();
            if (c.bNoCommand) {
                setenv("XDG_DATA_HOME", xdg.c_str(), 1);
                setenv("XDG_CONFIG_HOME", (m_tmp.Path() / "config").c_str(), 1);
                execl(QX_TOOL, QX_TOOL, nullptr);
            } else {
                execl(QX_TOOL, QX_TOOL, "repl", "--data", data.c_str(), "--dict", m_ebd.c_str(), nullptr);
            }
            // Reached only when execl fails; _exit leaves out the exit handlers and buffers copied
            // from the test process, and 127 fails the status check below.
            _exit(127);
        }
        std::string seen;
        // EXPECT rather than ASSERT from here on, so that a failed row still reaches waitpid and
        // close.
        EXPECT_TRUE(ReadUntil(master, "quillex> ", seen)) << c.szName << "\n" << seen;
        const std::string word = c.szInput;
        EXPECT_EQ(write(master, word.data(), word.size()), ssize_t(word.size()));
        EXPECT_TRUE(ReadUntil(master, "access", seen)) << c.szName << "\n" << seen;
        // The search starts at the page, as the first prompt is still in seen and would match at
        // once.
        EXPECT_TRUE(ReadUntil(master, "quillex> ", seen, seen.find("access"))) << c.szName << "\n" << seen;
        const std::string quit = "/quit\r";
        EXPECT_EQ(write(master, quit.data(), quit.size()), ssize_t(quit.size()));
        // This text is not expected to show, so the call reads until the child closes the terminal
        // or the time is up; its result does not matter.
        ReadUntil(master, "\x01never", seen);   // to the end of the output
        int status = 0;
        waitpid(pid, &status, 0);
        close(master);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.szName << "\n" << seen;
        if (c.szHome) {
            // Read after waitpid, when the tool has finished with the file.
            EXPECT_NE(qxtest::ReadText(history).find("Zugang"), std::string::npos) << c.szName << ": " << history;
        } else {
            EXPECT_NE(seen.find("the history cannot be kept"), std::string::npos) << c.szName << "\n" << seen;
        }
    }
}

}  // namespace
