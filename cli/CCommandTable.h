// CCommandTable.h -- the one table of the quillex tool's commands: each
// command's name, help text, options (a CLI11 subcommand) and handler.
// Command files register their commands through one function each
// (Commands.h); main() builds the table, and Run() parses the arguments,
// reports bad ones with the tool's messages and the generated help, and runs
// the handler of the command given.
// Owns the handlers; borrows the CLI11 application, which must outlive it.
// A handler's options live in objects the handler owns (captured by the
// function), so they stay valid for as long as the table.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// Runs a command after its arguments were parsed; returns the exit status.
// A handler that finds its operands wrong returns UsageError(message).
using COMMAND_HANDLER = std::function<int()>;

class CCommandTable
{
public:
    explicit CCommandTable(CLI::App& app);
    virtual ~CCommandTable();

    // Adds command name below parent (the tool itself, or a family made by
    // AddFamily) with its help text and handler; the caller adds the
    // command's options and operands to the returned subcommand.
    CLI::App& Add(CLI::App& parent, const std::string& name, const std::string& help,
                  COMMAND_HANDLER handler);
    CLI::App& Add(const std::string& name, const std::string& help, COMMAND_HANDLER handler);
    // Adds a family of commands ("dsl index", "fts build"): a name that needs
    // one of the commands added below it.
    CLI::App& AddFamily(const std::string& name, const std::string& help);

    // Parses the arguments and runs the command; the exit status.
    int Run(int argc, const char* const* argv);
    // The arguments Run was given, without the tool's name.
    const std::vector<std::string>& Arguments() const { return m_arguments; }

private:
    struct COMMAND
    {
        CLI::App* pApp;
        COMMAND_HANDLER handler;
    };

    int BadArguments(const CLI::App& where, const std::string& message) const;
    // The tool's message for e; first is the first argument.
    std::string Message(const CLI::ParseError& e, const std::string& first) const;

    CLI::App& m_app;
    std::vector<COMMAND> m_commands;
    std::vector<std::string> m_arguments;
};
