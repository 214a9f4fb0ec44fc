// CliArgs.cpp -- numbers and value checks of the quillex tool's arguments.
// Numbers go through std::from_chars, which knows no locale, no sign and no
// base prefix; the whole text must be the number.
#include "CliArgs.h"

#include <charconv>
#include <cstdio>
#include <system_error>

// ParseNumber does the checking for both number validators, which discard the value and only
// choose between an empty string, meaning accepted to CLI11, and the message. The remaining
// helpers report bad usage and resolve or check paths.
bool ParseNumber(std::string_view s, unsigned nMax, unsigned& n)
{
    if (s.empty() || s[0] < '0' || s[0] > '9')
        return false;
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // "12a" stops at the "a" with no error, so end must be checked as well; a number too big for
    // unsigned sets ec. n is written only after every check passes.
    if (ec != std::errc() || end != s.data() + s.size() || v > nMax)
        return false;
    n = v;
    return true;
}

CLI::Validator NumberUpTo(unsigned nMax, const std::string& message)
{
    return CLI::Validator(
        [nMax, message](std::string& s) {
            unsigned n = 0;
            return ParseNumber(s, nMax, n) ? std::string() : message;
        },
        "");
}

CLI::Validator NumberFromOne(unsigned nMax, const std::string& message)
{
    return CLI::Validator(
        [nMax, message](std::string& s) {
            unsigned n = 0;
            // n is read only after a successful parse; "0" and "00" both fail here.
            return ParseNumber(s, nMax, n) && n > 0 ? std::string() : message;
        },
        "");
}

CLI::Validator NotEmpty(const std::string& message)
{
    return CLI::Validator([message](std::string& s) { return s.empty() ? message : std::string(); },
                          "");
}

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "quillex: %s\n", message.c_str());
    return kExitUsage;
}

std::filesystem::path AbsolutePath(const std::string& s)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(s), ec);
    // lexically_normal works on the text alone: in /w, "x/../b" gives /w/b without looking at the
    // disk or following links.
    return ec ? std::filesystem::path(s) : p.lexically_normal();
}

bool FileIsThere(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(path), ec))
        return true;
    std::fprintf(stderr, "quillex: no such file: %s\n", path.c_str());
    return false;
}
