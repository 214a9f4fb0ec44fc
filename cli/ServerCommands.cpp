// ServerCommands.cpp -- the commands that keep running and serve the group's
// dictionaries to other programs: `quillex serve` (the web viewer, over
// HTTP, run by quillex-serve: see ServeCommand.cpp) and `quillex dictd` (the
// DICT protocol). Both listen on 127.0.0.1 unless --listen says otherwise,
// print where they listen, and end cleanly on SIGINT or SIGTERM.
#include <cstdio>
#include <memory>
#include <string>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CDictBackend.h"
#include "CDictServer.h"
#include "CliArgs.h"
#include "Commands.h"
#include "ServeExec.h"
#include "ServerOptions.h"
#include "ServerSignals.h"
#include "quillex/Dictionary.h"

namespace {

int RunDictd(const SERVER_OPTIONS& opt)
{
    if (int status = CheckBookOptions(opt.books, "dictd", false); status != kExitOk)
        return status;
    CScratchFolder scratch;
    Quillex::Dictionary d;
    if (OpenSearchGroup(opt.books, scratch, d) < 0) {
        d.FinalizeDictionary();
        return kExitFailed;
    }
    CDictBackend backend(&d);
    DICT_SERVER_OPTIONS so;
    so.szListen = opt.listen;
    so.nPort = int(opt.nPort);
    so.nIdleSeconds = int(opt.nIdle);
    CDictServer server(&backend, so);
    const int nPort = server.Start();
    if (nPort < 0) {
        std::fprintf(stderr, "quillex: %s\n", server.Error().c_str());
        d.FinalizeDictionary();
        return kExitFailed;
    }
    std::printf("quillex: serving %zu databases over DICT at %s\n", backend.Databases().size(),
                HostPort(opt.listen, nPort).c_str());
    std::fflush(stdout);
    RunUntilSignal([&] { server.Run(); return kExitOk; }, [&] { server.Stop(); });
    d.FinalizeDictionary();
    return kExitOk;
}

}  // namespace

void AddServerCommands(CCommandTable& table)
{
    // serve runs in quillex-serve: the options are checked here first, so a
    // bad one is reported without starting it.
    auto serve = std::make_shared<SERVER_OPTIONS>();
    CLI::App& s = table.Add("serve", kServeHelp, [&table, serve] { return ExecServeTool(table.Arguments()); });
    AddServerOptions(s, *serve, 8080);

    auto dictd = std::make_shared<SERVER_OPTIONS>();
    CLI::App& c = table.Add("dictd", "serve the group's dictionaries over the DICT protocol (RFC 2229)",
                            [dictd] { return RunDictd(*dictd); });
    AddServerOptions(c, *dictd, 2628);
    c.add_option("--timeout", dictd->nIdle, "seconds an idle connection is kept (default 600)")
        ->check(NumberFromOne(86400, "--timeout takes a number of seconds from 1 to 86400"));
}
