// ServerOptions.h -- the options the two servers share (`quillex serve` and
// `quillex dictd`): the dictionaries, the port and the address to listen on.
// Both the tool and quillex-serve, the program that runs the web viewer,
// register `serve` with these, so its help and checks are the same in both.
#pragma once
#include <string>

#include <CLI/CLI.hpp>

#include "BookOptions.h"

struct SERVER_OPTIONS
{
    BOOK_OPTIONS books;
    unsigned nPort = 0;
    std::string listen = "127.0.0.1";
    unsigned nIdle = 600;     // dictd --timeout
    unsigned nEngines = 0;    // --engines (0: one per core, at most 16)
    bool bAllowEmpty = false; // serve --allow-empty: start with no dictionaries
};

inline constexpr const char* kServeHelp = "the web viewer: read the group's dictionaries in a browser";

// Adds the book options, --port (default nDefaultPort), --listen and
// --engines.
void AddServerOptions(CLI::App& cmd, SERVER_OPTIONS& opt, unsigned nDefaultPort);

// The options of `quillex serve`: the servers' own and --allow-empty (a
// viewer may start with no dictionaries, since its list can be edited
// while it runs; without it, a group with none is a failure, as it is for
// dictd, which has no way to gain any).
void AddServeOptions(CLI::App& cmd, SERVER_OPTIONS& opt);

// "127.0.0.1:8080" or "[::1]:8080".
std::string HostPort(const std::string& address, int nPort);
