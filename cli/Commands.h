// Commands.h -- the commands of the quillex tool: argument parsing and one
// function per command. Each command creates its own Quillex::Dictionary,
// writes results to standard output and problems to standard error, and
// returns the exit status.
#pragma once
#include <string>
#include <vector>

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
    unsigned nPage = 0;               // text: page of the address
    int nOffs = 0;                    // text: offset of the address
    std::vector<std::string> files;   // operands
};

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
