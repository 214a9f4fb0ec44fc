// ReplCommand.cpp -- quillex repl, the interactive mode (also `quillex` on
// a terminal without a command): reads a word a line and prints its page
// as show does, with the suggestions when nothing is found; a line that
// starts with '/' is a command:
//   /method NAME        the search method (forward, exact, glob, ...)
//   /dict N|NAME|all    only dictionary N of the group (or the one with that
//                       short or full name), or all of them
//   /fold LEVELS|off    folding levels as --fold takes them, or none
//   /help, /quit
// On a terminal the lines are edited and kept in the history file (see
// CLineReader.h); from a pipe they are read as they come, without a prompt,
// and the messages go to standard output with the pages, in their order.
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CLineReader.h"
#include "CliArgs.h"
#include "Commands.h"
#include "DefaultPlaces.h"
#include "DictNames.h"
#include "ShowPage.h"
#include "WordLookup.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

struct REPL_OPTIONS
{
    BOOK_OPTIONS books;
    std::string method;   // --method; empty: the configuration's, else exact
    std::string fold;     // --fold; empty: the configuration's, else case,width,kana
    bool bNoFold = false;
    std::string color = "auto";
};

constexpr const char* kHelp =
    "Type a word to see its page. Commands:\n"
    "  /method NAME       forward, backward, exact, keyword, cross, fulltext, combined, glob, regex, fuzzy\n"
    "  /dict N|NAME|all   search only dictionary N (or NAME), or every dictionary\n"
    "  /fold LEVELS|off   case, width, kana, accents (comma-separated), or no folding\n"
    "  /help              this list\n"
    "  /quit              leave (so does end of input)\n";

void SplitCommand(const std::string& line, std::string& name, std::string& arg)
{
    const size_t space = line.find_first_of(" \t");
    name = line.substr(0, space);
    arg.clear();
    if (space == std::string::npos)
        return;
    const size_t start = line.find_first_not_of(" \t", space);
    const size_t end = line.find_last_not_of(" \t");
    if (start != std::string::npos)
        arg = line.substr(start, end - start + 1);
}

// The dictionary /dict names: its number, its short name or its full name;
// -2 for none.
int FindDictionary(Quillex::Dictionary& d, const std::string& arg)
{
    if (arg == "all")
        return -1;
    const int nDicts = d.GetDictionaryCount();
    unsigned n = 0;
    if (ParseNumber(arg, 1000000, n))
        return int(n) < nDicts ? int(n) : -2;
    const std::vector<std::string> names = DictionaryShortNames(d);
    for (int i = 0; i < nDicts; ++i)
        if ((size_t(i) < names.size() && names[size_t(i)] == arg) || Utf16ToUtf8(d.GetDictionaryName(i)) == arg)
            return i;
    return -2;
}

// Runs one command line; false for /quit.
bool RunCommand(const std::string& line, Quillex::Dictionary& d, LOOKUP_SETTINGS& s, std::FILE* msg)
{
    std::string name, arg;
    SplitCommand(line, name, arg);
    if (name == "/quit" || name == "/exit")
        return false;
    if (name == "/help") {
        std::fputs(kHelp, msg);
    } else if (name == "/method") {
        const int n = SearchMethodNumber(arg);
        if (n < 0)
            std::fprintf(msg, "/method takes forward, backward, exact, keyword, cross, fulltext, combined, glob, "
                              "regex or fuzzy (now %s)\n", SearchMethodName(s.nMethod));
        else {
            s.nMethod = n;
            std::fprintf(msg, "method: %s\n", SearchMethodName(n));
        }
    } else if (name == "/dict") {
        const int n = arg.empty() ? -2 : FindDictionary(d, arg);
        if (n == -2)
            std::fprintf(msg, "/dict takes a number from 0 to %d, a dictionary's name, or all\n",
                         d.GetDictionaryCount() - 1);
        else {
            s.nDict = n;
            if (n < 0)
                std::fprintf(msg, "dictionaries: all %d\n", d.GetDictionaryCount());
            else
                std::fprintf(msg, "dictionary %d: %s\n", n, Utf16ToUtf8(d.GetDictionaryName(n)).c_str());
        }
    } else if (name == "/fold") {
        const std::string fold = arg == "off" ? "none" : arg;
        if (arg.empty() || !IsFoldList(fold))
            std::fprintf(msg, "/fold takes case, width, kana and accents, comma-separated, or off (now %s)\n",
                         s.fold.c_str());
        else {
            s.fold = fold;
            std::fprintf(msg, "folding: %s\n", arg == "off" ? "off" : fold.c_str());
        }
    } else {
        std::fprintf(msg, "unknown command %s (/help lists them)\n", name.c_str());
    }
    return true;
}

int RunRepl(const REPL_OPTIONS& opt)
{
    if (int status = CheckBookOptions(opt.books); status != kExitOk)
        return status;
    LOOKUP_SETTINGS s;
    const std::string method = opt.method.empty() ? ToolConfig().Method() : opt.method;
    if (!method.empty() && (s.nMethod = SearchMethodNumber(method)) < 0)
        return UsageError("--method must be forward, backward, exact, keyword, cross, fulltext, combined, glob, regex or fuzzy");
    if (opt.bNoFold || (opt.fold.empty() && ToolConfig().Fold() == 0))
        s.fold = "none";
    else if (!opt.fold.empty())
        s.fold = opt.fold;
    if (!IsFoldList(s.fold))
        return UsageError("--fold takes case, width, kana and accents, comma-separated");
    if (opt.color != "auto" && opt.color != "always" && opt.color != "never")
        return UsageError("--color must be auto, always or never");
    const bool bTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    s.bColor = UseColor(opt.color);
    CScratchFolder scratch(false);
    Quillex::Dictionary d;
    if (OpenSearchGroup(opt.books, scratch, d) <= 0) {
        CloseGroup(d, opt.books.group.empty());
        return kExitFailed;
    }
    CLineReader reader(bTerminal, bTerminal ? HistoryPath() : std::string());
    if (bTerminal)
        std::printf("quillex: %d dictionaries; /help lists the commands\n", d.GetDictionaryCount());
    std::string line;
    while (reader.ReadLine("quillex> ", line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        line = line.substr(start, line.find_last_not_of(" \t") - start + 1);
        reader.Remember(line);
        if (line[0] == '/') {
            if (!RunCommand(line, d, s, stdout))
                break;
        } else {
            LookUpWord(d, line, s, stdout, stdout);
        }
        std::fflush(stdout);
    }
    CloseGroup(d, opt.books.group.empty());
    return kExitOk;
}

}  // namespace

void AddReplCommands(CCommandTable& table)
{
    auto opt = std::make_shared<REPL_OPTIONS>();
    CLI::App& cmd = table.Add("repl", "look words up one after another, with line editing and a history on a terminal "
                                      "(also quillex alone on a terminal)",
                              [opt] { return RunRepl(*opt); });
    AddBookOptions(cmd, opt->books);
    cmd.add_option("--method", opt->method, "the search method to start with (as search takes it; default exact)")->type_name("M");
    cmd.add_option("--fold", opt->fold, "folding levels to start with: case, width, kana, accents")
        ->type_name("LEVELS");
    cmd.add_flag("--no-fold", opt->bNoFold, "start without folding")->disable_flag_override();
    cmd.add_option("--color", opt->color, "colour the headers: auto, always, never")->type_name("WHEN");
}
