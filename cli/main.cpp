// main.cpp -- the quillex command line tool: builds the command table from
// the command files and runs it. Links the public library (everything goes
// through Quillex::Dictionary) and its text converters.
//
//   quillex --version | --help
//   quillex COMMAND --help
//   quillex list|text|search|show|zinfo|zcheck|compress|uncompress|serve|dictd ...
//   quillex userdict create|add|delete|import|export|list ...
//   quillex dsl index FILE...
//   quillex fts build|search|remove ...
//   quillex info|hexdump|menu|copyright ...
//
// Exit status: 0 success, 1 nothing found or a failure, 2 bad arguments.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
    table.Add("version", "print the version", []() -> int {
        std::printf("quillex %s\n", Quillex::VersionString());
        return kExitOk;
    });
    auto topic = std::make_shared<std::string>();
    table.Add("help", "print this help, or the help of COMMAND", [&app, topic]() -> int {
        // app.help() would give the help of the command chosen: this one.
        if (topic->empty()) {
            std::fputs(app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal).c_str(),
                       stdout);
            return kExitOk;
        }
        std::vector<CLI::App*> found =
            app.get_subcommands([&topic](CLI::App* pCommand) { return pCommand->get_name() == *topic; });
        if (found.empty())
            return UsageError("unknown command '" + *topic + "'");
        std::fputs(found[0]->help(app.get_name()).c_str(), stdout);
        return kExitOk;
    }).add_option("COMMAND", *topic, "a command");
    AddListCommands(table);
    AddSearchCommands(table);
    AddZipCommands(table);
    AddServerCommands(table);
    AddUserDictCommands(table);
    AddDslCommands(table);
    AddFtsCommands(table);
    AddInfoCommands(table);
    return table.Run(argc, argv);
}
