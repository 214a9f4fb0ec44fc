// main.cpp -- the quillex command line tool. Links the public library only:
// everything goes through Quillex::Dictionary.
//
//   quillex --version
//   quillex list [--dicts FOLDER]... [--group FILE] [--data FOLDER]
//   quillex text [--dicts FOLDER]... [--group FILE] [--data FOLDER]
//                [--next N] [--raw] DICT PAGE [OFFSET]
//   quillex search [--dicts FOLDER]... [--group FILE] [--data FOLDER] [--method M]
//                  [--all] [--max N] [--json] [--with-text] QUERY
//   quillex show [--dicts FOLDER]... [--group FILE] [--data FOLDER] [--method M]
//                [--all] [--max N] [--html] (--hit N QUERY | --addr DICT:PAGE[:OFFSET])
//   quillex zinfo FILE...
//   quillex zcheck FILE...
//   quillex compress [--level N] [--out FOLDER] [--remove] FILE...
//   quillex uncompress [--out FOLDER] [--remove] FILE...
//
// Exit status: 0 success, 1 nothing found or a failure, 2 bad arguments.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CliText.h"
#include "Commands.h"
#include "quillex/Version.h"

namespace {

const char kUsage[] =
    "usage: quillex --version\n"
    "       quillex list [--dicts FOLDER]... [--group FILE] [--data FOLDER]\n"
    "       quillex text [--dicts FOLDER]... [--group FILE] [--data FOLDER]\n"
    "                    [--next N] [--raw] DICT PAGE [OFFSET]\n"
    "       quillex search [--dicts FOLDER]... [--group FILE] [--data FOLDER]\n"
    "                      [--method forward|backward|exact|keyword|cross|fulltext|combined]\n"
    "                      [--all] [--max N] [--json] [--with-text] QUERY\n"
    "       quillex show [--dicts FOLDER]... [--group FILE] [--data FOLDER] [--method M]\n"
    "                    [--all] [--max N] [--html] [--hit N] QUERY\n"
    "       quillex show [--dicts FOLDER]... [--group FILE] [--data FOLDER] [--html]\n"
    "                    --addr DICT:PAGE[:OFFSET]\n"
    "       quillex zinfo FILE...\n"
    "       quillex zcheck FILE...\n"
    "       quillex compress [--level 0-5] [--out FOLDER] [--remove] FILE...\n"
    "       quillex uncompress [--out FOLDER] [--remove] FILE...\n";

int Usage(const std::string& message)
{
    if (!message.empty())
        std::fprintf(stderr, "quillex: %s\n", message.c_str());
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("no command given");
    const std::string& cmd = args[0];
    if (cmd == "--version" || cmd == "version") {
        std::printf("quillex %s\n", Quillex::VersionString());
        return kExitOk;
    }
    // "--help" after a command, before any "--", asks for the usage too.
    bool bHelp = cmd == "help";
    for (const std::string& a : args) {
        if (a == "--")
            break;
        bHelp = bHelp || a == "--help" || a == "-h";
    }
    if (bHelp) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }

    CLI_OPTIONS opt;
    std::string error;
    if (!ParseOptions(cmd, std::vector<std::string>(args.begin() + 1, args.end()), opt, error))
        return Usage(error);
    if (cmd == "list")
        return RunList(opt);
    if (cmd == "text")
        return RunText(opt);
    if (cmd == "search")
        return RunSearch(opt);
    if (cmd == "show")
        return RunShow(opt);
    if (cmd == "zinfo")
        return RunZInfo(opt);
    if (cmd == "zcheck")
        return RunZCheck(opt);
    if (cmd == "compress")
        return RunCompress(opt);
    return RunUncompress(opt);
}
