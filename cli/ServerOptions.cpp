// ServerOptions.cpp -- the options of the two servers.
#include "ServerOptions.h"

#include "CliArgs.h"

// Registers the command-line options of the two servers and formats the address they listen on.
// The shared options write straight into the caller's SERVER_OPTIONS, so it has to outlive
// parsing; AddServeOptions builds on them with port 8080 and one extra flag.
void AddServerOptions(CLI::App& cmd, SERVER_OPTIONS& opt, unsigned nDefaultPort)
{
    // Set before parsing: CLI11 overwrites the field only when --port is given.
    opt.nPort = nDefaultPort;
    AddBookOptions(cmd, opt.books);
    cmd.add_option("--port", opt.nPort, "port to listen on (0: any free port)")
        ->check(NumberUpTo(65535, "--port takes a number from 0 to 65535"));
    cmd.add_option("--listen", opt.listen, "address to listen on (default 127.0.0.1: this machine only)")
        ->check(NotEmpty("--listen needs an address"));
    cmd.add_option("--engines", opt.nEngines,
                   "engines opened on the group, each answering one request at a time "
                   "(default: one per core, at most 16)")
        ->check(NumberFromOne(64, "--engines takes a number from 1 to 64"));
}

void AddServeOptions(CLI::App& cmd, SERVER_OPTIONS& opt)
{
    AddServerOptions(cmd, opt, 8080);
    cmd.add_flag("--allow-empty", opt.bAllowEmpty,
                 "start even when no dictionary is found (add them in the viewer's list)")
        ->disable_flag_override();
}

std::string HostPort(const std::string& address, int nPort)
{
    // A colon marks an IPv6 address; the brackets keep its colons apart from the one before the
    // port.
    const bool bV6 = address.find(':') != std::string::npos;
    return (bV6 ? "[" + address + "]" : address) + ":" + std::to_string(nPort);
}
