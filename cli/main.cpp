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
//   quillex repl ...  (and quillex alone on a terminal)
//
// Exit status: 0 success, 1 nothing found or a failure, 2 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <CLI/CLI.hpp>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "ToolDocs.h"
#include "quillex/Version.h"

namespace {

using REGISTER_COMMANDS = void (*)(CCommandTable&);

// Which function registers each command name. A run registers only the
// command it was given (search and show alone, the other files' commands
// by file: the table is the start-up's largest cost); a word that is none
// of these (an option, --help, a mistyped command) gets every file, so help
// and messages see the whole table.
struct COMMAND_FILE
{
    const char* szName;
    REGISTER_COMMANDS fnRegister;
};

constexpr COMMAND_FILE kCommandFiles[] = {
    {"list", AddListCommands},       {"text", AddListCommands},        {"search", AddSearchCommand},
    {"show", AddShowCommand},        {"zinfo", AddZipCommands},        {"zcheck", AddZipCommands},
    {"compress", AddZipCommands},    {"uncompress", AddZipCommands},   {"serve", AddServerCommands},
    {"dictd", AddServerCommands},    {"userdict", AddUserDictCommands}, {"dsl", AddDslCommands},
    {"fts", AddFtsCommands},         {"info", AddInfoCommands},        {"hexdump", AddInfoCommands},
    {"menu", AddInfoCommands},       {"copyright", AddInfoCommands},
    {"repl", AddReplCommands},
};

constexpr REGISTER_COMMANDS kAllFiles[] = {
    AddListCommands, AddSearchCommands, AddZipCommands, AddServerCommands,
    AddUserDictCommands, AddDslCommands, AddFtsCommands, AddInfoCommands, AddReplCommands,
};

// Whether szFirst names a command of kCommandFiles: the run then needs no
// other command of the table.
bool NamesOneCommand(const char* szFirst)
{
    for (const COMMAND_FILE& f : kCommandFiles)
        if (szFirst != nullptr && std::strcmp(szFirst, f.szName) == 0)
            return true;
    return false;
}

// "quillex version" and "quillex help", as before the options existed.
void AddVersionAndHelp(CLI::App& app, CCommandTable& table)
{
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
}

void AddCommandsFor(CCommandTable& table, const char* szFirst)
{
    if (szFirst != nullptr && std::strcmp(szFirst, "--version") == 0)
        return;
    // The documents written from the table need all of it.
    if (szFirst != nullptr && (std::strcmp(szFirst, "--manual-page") == 0 || std::strcmp(szFirst, "--bash-completion") == 0)) {
        for (REGISTER_COMMANDS fn : kAllFiles)
            fn(table);
        return;
    }
    for (const COMMAND_FILE& f : kCommandFiles) {
        if (szFirst != nullptr && std::strcmp(szFirst, f.szName) == 0) {
            f.fnRegister(table);
            return;
        }
    }
    for (REGISTER_COMMANDS fn : kAllFiles)
        fn(table);
}

}  // namespace

int main(int argc, char** argv)
{
    // The version alone, without the table: CLI11 answers --version by
    // throwing, and the unwinding would cost more than all else here.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("quillex %s\n", Quillex::VersionString());
        return kExitOk;
    }
    // No command on a terminal: the interactive mode.
    char szRepl[] = "repl";
    char* replArgv[] = {argc > 0 ? argv[0] : szRepl, szRepl, nullptr};
    if (argc == 1 && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        argc = 2;
        argv = replArgv;
    }
    CLI::App app("quillex: look words up in electronic books and dictionaries", "quillex");
    app.set_version_flag("--version", std::string("quillex ") + Quillex::VersionString());
    app.footer("Exit status: 0 success, 1 nothing found or a failure, 2 bad arguments.\n"
               "quillex COMMAND --help shows the options of a command.");
    CCommandTable table(app);
    if (!NamesOneCommand(argc > 1 ? argv[1] : nullptr))
        AddVersionAndHelp(app, table);
    AddCommandsFor(table, argc > 1 ? argv[1] : nullptr);
    // The build writes the manual page and the completion script with these.
    if (argc == 2 && std::strcmp(argv[1], "--manual-page") == 0) {
        std::fputs(ManualPage(app, Quillex::VersionString()).c_str(), stdout);
        return kExitOk;
    }
    if (argc == 2 && std::strcmp(argv[1], "--bash-completion") == 0) {
        std::fputs(BashCompletion(app).c_str(), stdout);
        return kExitOk;
    }
    const int status = table.Run(argc, argv);
    // The command has run: what it wrote is flushed and its temporary
    // folder removed; the table, the options and the libraries' static
    // objects are left to the exit instead of being destroyed one by one.
    // (Built with the address sanitizer they are destroyed, so that its
    // leak check runs.)
#if !defined(__SANITIZE_ADDRESS__)
    RemoveFallbackDataFolder();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    return status;
}
