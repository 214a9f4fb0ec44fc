// ServerCommands.cpp -- the commands that keep running and serve the group's
// dictionaries to other programs: `quillex serve` (the web viewer, over
// HTTP) and `quillex dictd` (the DICT protocol). Both listen on 127.0.0.1
// unless --listen says otherwise, print where they listen, and end cleanly
// on SIGINT or SIGTERM.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BookOptions.h"
#include "CEnginePool.h"
#include "CCommandTable.h"
#include "CDictBackend.h"
#include "CDictServer.h"
#include "CliArgs.h"
#include "Commands.h"
#include "ServerSignals.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"
#include "cli/viewer/CViewerApi.h"
#include "cli/viewer/CViewerServer.h"
#include "cli/viewer/CViewerStore.h"
#include "cli/viewer/ViewerAssets.h"

namespace {

struct SERVER_OPTIONS
{
    BOOK_OPTIONS books;
    unsigned nPort = 0;
    std::string listen = "127.0.0.1";
    unsigned nIdle = 600;     // dictd --timeout
    unsigned nEngines = 0;    // --engines (0: one per core, at most 16)
};

// Engines beside d on the same group, so that requests run at once: d's
// group (a scan included) is written to its file, and each further engine
// opens that file. Every engine gets d's highlighting.
class CEngineSet
{
public:
    CEngineSet(Quillex::Dictionary& d, const BOOK_OPTIONS& books, const BOOK_FOLDERS& folders, unsigned nWanted,
               bool bHighlight)
    {
        m_pointers.push_back(&d);
        unsigned n = nWanted ? nWanted : std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
        if (n <= 1)
            return;
        const std::u16string group =
            Utf8ToUtf16(std::filesystem::path(folders.group).lexically_relative(folders.data).string());
        d.SaveGroup(group);
        for (unsigned i = 1; i < n; ++i) {
            auto p = std::make_unique<Quillex::Dictionary>();
            p->InitializeDictionary();
            p->SetDataPath(Utf8ToUtf16(folders.data));
            if (!books.dicts.empty())
                p->SetDictionaryPath(Utf8ToUtf16(std::filesystem::absolute(books.dicts[0]).string()));
            if (books.dicts.size() > 1)
                p->SetDictionaryPath2(Utf8ToUtf16(std::filesystem::absolute(books.dicts[1]).string()));
            p->SelectGroup(group, false);
            p->SetHighlight(bHighlight ? 1 : 0);
            m_pointers.push_back(p.get());
            m_engines.push_back(std::move(p));
        }
    }
    virtual ~CEngineSet()
    {
        // The first engine is the caller's; the group file is its to write.
        for (auto& p : m_engines) {
            p->ClearGroup();
            p->FinalizeDictionary();
        }
    }
    std::vector<Quillex::Dictionary*> Pointers() const { return m_pointers; }

private:
    std::vector<std::unique_ptr<Quillex::Dictionary>> m_engines;
    std::vector<Quillex::Dictionary*> m_pointers;
};

// "127.0.0.1:8080" or "[::1]:8080".
std::string HostPort(const std::string& address, int nPort)
{
    const bool bV6 = address.find(':') != std::string::npos;
    return (bV6 ? "[" + address + "]" : address) + ":" + std::to_string(nPort);
}

// The servers run engines on many threads at once. SQLite (the user and
// DSL dictionaries) counts the memory it holds under one lock for the whole
// process on every allocation unless told not to, before its first use.
void PrepareForThreads()
{
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

int RunServe(const SERVER_OPTIONS& opt)
{
    if (int status = CheckBookOptions(opt.books, "serve", false); status != kExitOk)
        return status;
    PrepareForThreads();
    CScratchFolder scratch;
    Quillex::Dictionary d;
    BOOK_FOLDERS folders;
    const int nDicts = OpenSearchGroup(opt.books, scratch, d, &folders);
    if (nDicts < 0) {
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
    CEnginePool pool(engines.Pointers());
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

int RunDictd(const SERVER_OPTIONS& opt)
{
    if (int status = CheckBookOptions(opt.books, "dictd", false); status != kExitOk)
        return status;
    PrepareForThreads();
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

void AddCommonOptions(CLI::App& cmd, SERVER_OPTIONS& opt, unsigned nDefaultPort)
{
    opt.nPort = nDefaultPort;
    AddBookOptions(cmd, opt.books);
    cmd.add_option("--port", opt.nPort, "port to listen on (0: any free port)")
        ->check(NumberUpTo(65535, "--port takes a number from 0 to 65535"));
    cmd.add_option("--listen", opt.listen, "address to listen on (default 127.0.0.1: this machine only)")
        ->check(NotEmpty("--listen needs an address"));
}

}  // namespace

void AddServerCommands(CCommandTable& table)
{
    auto serve = std::make_shared<SERVER_OPTIONS>();
    CLI::App& s = table.Add("serve", "the web viewer: read the group's dictionaries in a browser",
                            [serve] { return RunServe(*serve); });
    AddCommonOptions(s, *serve, 8080);
    s.add_option("--engines", serve->nEngines, "engines opened on the group, one request each at a time "
                                               "(default: one per core, at most 16)")
        ->check(NumberFromOne(64, "--engines takes a number from 1 to 64"));

    auto dictd = std::make_shared<SERVER_OPTIONS>();
    CLI::App& c = table.Add("dictd", "serve the group's dictionaries over the DICT protocol (RFC 2229)",
                            [dictd] { return RunDictd(*dictd); });
    AddCommonOptions(c, *dictd, 2628);
    c.add_option("--timeout", dictd->nIdle, "seconds an idle connection is kept (default 600)")
        ->check(NumberFromOne(86400, "--timeout takes a number of seconds from 1 to 86400"));
}
