// main.cpp -- the quillex command line tool: builds the command table from
// the command files and runs it. Links the public library (everything goes
// through Quillex::Dictionary) and its text converters.
//
//   quillex --version | --help
//   quillex COMMAND --help
//   quillex list|text|search|show|zinfo|zcheck|compress|uncompress ...
//
// Exit status: 0 success, 1 nothing found or a failure, 2 bad arguments.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "quillex/Version.h"

int main(int argc, char** argv)
{
    CLI::App app("quillex: look words up in electronic books and dictionaries", "quillex");
    app.set_version_flag("--version", std::string("quillex ") + Quillex::VersionString());
    app.footer("Exit status: 0 success, 1 nothing found or a failure, 2 bad arguments.\n"
               "quillex COMMAND --help shows the options of a command.");
    CCommandTable table(app);
    // "quillex version" and "quillex help", as before the options existed.
    table.Add("version", "print the version", [] {
        std::printf("quillex %s\n", Quillex::VersionString());
        return kExitOk;
    });
    table.Add("help", "print this help", [&app] {
        std::fputs(app.help().c_str(), stdout);
        return kExitOk;
    });
    AddListCommands(table);
    AddSearchCommands(table);
    AddZipCommands(table);
    return table.Run(argc, argv);
}
