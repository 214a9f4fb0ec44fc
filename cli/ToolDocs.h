// ToolDocs.h -- the tool's manual page (roff, section 1) and its bash
// completion script, both written from the command table, so they list
// exactly the commands and options the tool takes. The build runs
// `quillex --manual-page` and `quillex --bash-completion` and installs
// what they print.
#pragma once
#include <string>

#include <CLI/CLI.hpp>

std::string ManualPage(const CLI::App& app, const std::string& version);
std::string BashCompletion(const CLI::App& app);
