// CliArgs.h -- what every command of the quillex tool shares: exit statuses,
// decimal numbers of arguments, the validators that give the tool's own
// messages for bad option values, and the report of a usage error.
#pragma once
#include <string>
#include <string_view>
#include <filesystem>

#include <CLI/CLI.hpp>

enum : int
{
    kExitOk = 0,
    kExitFailed = 1,    // nothing found, or an operation failed
    kExitUsage = 2,     // bad arguments
};

// A decimal number (digits only, no sign) of at most nMax; false for
// anything else, n unchanged.
bool ParseNumber(std::string_view s, unsigned nMax, unsigned& n);

// Validators of option values: each fails with message as the whole text
// the user sees.
CLI::Validator NumberUpTo(unsigned nMax, const std::string& message);
CLI::Validator NumberFromOne(unsigned nMax, const std::string& message);
CLI::Validator NotEmpty(const std::string& message);

// Prints "quillex: message" to standard error and returns kExitUsage; the
// command table then adds the command's help.
int UsageError(const std::string& message);

// s made absolute and normal; s itself when the current folder is unknown.
std::filesystem::path AbsolutePath(const std::string& s);

// True when something is at path; otherwise prints "quillex: no such file:
// path" to standard error and returns false.
bool FileIsThere(const std::string& path);
