// ServeCommand.cpp -- `quillex serve`, the web viewer over HTTP, as run by
// quillex-serve (the tool execs that program: the HTTP server and its
// libraries are linked into it alone). Listens on 127.0.0.1 unless --listen
// says otherwise, prints where it listens, and ends cleanly on SIGINT or
// SIGTERM.
#include "ServeCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CEnginePool.h"
#include "CEngineSet.h"
#include "CliArgs.h"
#include "ServerOptions.h"
#include "ServerSignals.h"
#include "quillex/Dictionary.h"
#include "cli/viewer/CViewerApi.h"
#include "cli/viewer/CViewerServer.h"
#include "cli/viewer/CViewerStore.h"
#include "cli/viewer/ViewerAssets.h"

namespace {

int RunServe(const SERVER_OPTIONS& opt)
{
    if (int status = CheckBookOptions(opt.books); status != kExitOk)
        return status;
    CEngineSet::PrepareProcess();
    CScratchFolder scratch;
    Quillex::Dictionary d;
    BOOK_FOLDERS folders;
    const int nDicts = OpenSearchGroup(opt.books, scratch, d, &folders);
    if (nDicts < 0 || (nDicts == 0 && !opt.bAllowEmpty)) {
        if (nDicts == 0)
            std::fprintf(stderr, "quillex: --allow-empty starts the viewer without dictionaries\n");
        d.FinalizeDictionary();
        return kExitFailed;
    }
    d.SetHighlight(1);
    std::error_code ec;
    const std::filesystem::path files = std::filesystem::path(folders.data) / "files";
    std::filesystem::create_directories(files, ec);
    // The icons entries show beside sound and movie links are the host's to
    // supply in files/; the viewer's own are used where none are there yet.
    for (size_t i = 0; i < kViewerAssetCount; ++i) {
        const std::string name = std::string(kViewerAssets[i].szPath).substr(1);
        if ((name == "sound.png" || name == "movie.png") && !std::filesystem::exists(files / name, ec)) {
            std::ofstream out(files / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(kViewerAssets[i].pData), std::streamsize(kViewerAssets[i].nSize));
        }
    }
    CEngineSet engines(d, opt.books, folders, opt.nEngines, true);
    CEnginePool pool(engines.Engines());
    CViewerApi api(&pool, folders.data, folders.group);
    CViewerStore store(folders.data);
    VIEWER_OPTIONS vo;
    vo.pStore = &store;
    vo.szListen = opt.listen;
    vo.nPort = int(opt.nPort);
    vo.szFilesDir = files.string();
    CViewerServer server(&api, vo);
    const int nPort = server.Start();
    if (nPort < 0) {
        std::fprintf(stderr, "quillex: cannot listen on %s\n", HostPort(opt.listen, int(opt.nPort)).c_str());
        d.FinalizeDictionary();
        return kExitFailed;
    }
    std::printf("quillex: serving %d dictionaries at http://%s/ (%zu engines)\n", nDicts,
                HostPort(opt.listen, nPort).c_str(), pool.Size());
    std::fflush(stdout);
    RunUntilSignal([&] { server.Run(); return kExitOk; }, [&] { server.Stop(); });
    d.FinalizeDictionary();
    return kExitOk;
}

}  // namespace

void AddServeCommand(CCommandTable& table)
{
    auto serve = std::make_shared<SERVER_OPTIONS>();
    CLI::App& s = table.Add("serve", kServeHelp, [serve] { return RunServe(*serve); });
    AddServeOptions(s, *serve);
}
