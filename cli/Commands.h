// Commands.h -- the commands of the quillex tool: argument parsing and one
// function per command. Each command creates its own Quillex::Dictionary,
// writes results to standard output and problems to standard error, and
// returns the exit status.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Quillex {
class Dictionary;
}

enum : int
{
    kExitOk = 0,
    kExitFailed = 1,    // nothing found, or an operation failed
    kExitUsage = 2,     // bad arguments
};

struct CLI_OPTIONS
{
    std::vector<std::string> dicts;   // --dicts: folders scanned for books (at most two)
    std::string group;                // --group: group file
    std::string data;                 // --data: data folder
    std::string out;                  // --out: output folder of compress/uncompress
    int nLevel = 2;                   // --level: EBZip level 0-5
    bool bRemove = false;             // --remove: delete the input after success
    bool bRaw = false;                // --raw: tagged text instead of HTML
    int nNext = 0;                    // --next: entries shown after the first
    int nDict = 0;                    // text: dictionary number
    unsigned nPage = 0;               // text, show --addr: page of the address
    int nOffs = 0;                    // text, show --addr: offset of the address
    int nMethod = 0;                  // search, show: --method as a search method number
    bool bAll = false;                // search, show: --all dictionaries
    int nMax = 0;                     // search, show: --max hits per dictionary (0: the engine's)
    bool bJson = false;               // search: --json
    bool bWithText = false;           // search: --with-text
    bool bHtml = false;               // show: --html
    int nHit = 0;                     // show: --hit, the hit shown
    bool bAddr = false;               // show: --addr DICT:PAGE[:OFFSET] given
    std::string query;                // search, show: the query
    std::vector<std::string> files;   // operands
};

// A temporary folder removed with the object (empty path when none could
// be made).
class CScratchFolder
{
public:
    CScratchFolder();
    virtual ~CScratchFolder();
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Initializes d over the data folder (the scratch folder without --data) and
// opens the group; returns the number of dictionaries, -1 when there is no
// data folder.
int OpenGroup(const CLI_OPTIONS& opt, const CScratchFolder& scratch, Quillex::Dictionary& d);

// Parses the arguments after the command name. false with a message for an
// unknown command or option, a missing or bad value, or missing operands.
bool ParseOptions(const std::string& cmd, const std::vector<std::string>& args, CLI_OPTIONS& opt,
                  std::string& error);

int RunList(const CLI_OPTIONS& opt);
int RunText(const CLI_OPTIONS& opt);
int RunZInfo(const CLI_OPTIONS& opt);
int RunZCheck(const CLI_OPTIONS& opt);
int RunCompress(const CLI_OPTIONS& opt);
int RunUncompress(const CLI_OPTIONS& opt);

// Parses the options and operands of search and show (SearchCommands.cpp).
bool ParseSearchOption(const std::string& name, const std::string& value, CLI_OPTIONS& opt,
                       std::string& error);
bool CheckSearchOperands(const std::string& cmd, CLI_OPTIONS& opt, std::string& error);
int RunSearch(const CLI_OPTIONS& opt);
int RunShow(const CLI_OPTIONS& opt);
