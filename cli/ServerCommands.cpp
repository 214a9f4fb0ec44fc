// ServerCommands.cpp -- the commands that keep running and serve the group's
// dictionaries to other programs: `quillex serve` (the web viewer, over
// HTTP, run by quillex-serve: see ServeCommand.cpp) and `quillex dictd` (the
// DICT protocol). Both listen on 127.0.0.1 unless --listen says otherwise,
// print where they listen, and end cleanly on SIGINT or SIGTERM.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <syslog.h>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CDictBackend.h"
#include "CDictServer.h"
#include "CEnginePool.h"
#include "CEngineSet.h"
#include "CliArgs.h"
#include "DictdConf.h"
#include "Commands.h"
#include "ServeExec.h"
#include "ServerOptions.h"
#include "ServerSignals.h"
#include "quillex/Dictionary.h"

namespace {

// The options of dictd: the servers' own, and its configuration and log.
struct DICTD_OPTIONS
{
    SERVER_OPTIONS server;
    std::string conf;         // dictd --conf: a dictd.conf
    std::string log;          // log file; empty: standard error
    bool bSyslog = false;     // log to the system log instead
};

// The configuration file's databases added to the group's --dict files;
// its messages on standard error. false when the file cannot be read.
bool ReadConf(const std::string& path, DICTD_OPTIONS& opt, DICTD_CONF& conf)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quillex: %s: cannot read the configuration\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    conf = ParseDictdConf(text.str(), path, [](const std::string& file, std::string* pText) {
        std::ifstream f(file, std::ios::binary);
        if (!f)
            return false;
        std::ostringstream all;
        all << f.rdbuf();
        *pText = all.str();
        return true;
    });
    for (const DICTD_CONF_DATABASE& db : conf.databases) {
        // The data is read from beside the index, where dictfmt writes it.
        std::error_code ec;
        std::filesystem::path beside = db.szIndex;
        beside.replace_extension();
        const std::filesystem::path data = std::filesystem::weakly_canonical(db.szData, ec);
        if (data != std::filesystem::weakly_canonical(beside.string() + ".dict.dz", ec) &&
            data != std::filesystem::weakly_canonical(beside.string() + ".dict", ec))
            conf.messages.push_back(db.szWhere + ": data " + db.szData +
                                    " is not beside its index; the data beside the index is read");
        opt.server.books.dictFiles.push_back(db.szIndex);
    }
    for (const std::string& m : conf.messages)
        std::fprintf(stderr, "quillex: %s\n", m.c_str());
    return true;
}

int RunDictd(DICTD_OPTIONS opt)
{
    DICTD_CONF conf;
    if (!opt.conf.empty() && !ReadConf(opt.conf, opt, conf))
        return kExitFailed;
    if (int status = CheckBookOptions(opt.server.books); status != kExitOk)
        return status;
    FILE* pLog = stderr;
    if (!opt.log.empty() && !(pLog = std::fopen(opt.log.c_str(), "a"))) {
        std::fprintf(stderr, "quillex: %s: cannot open the log\n", opt.log.c_str());
        return kExitFailed;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> logFile(pLog == stderr ? nullptr : pLog, &std::fclose);
    CEngineSet::PrepareProcess();
    CScratchFolder scratch;
    Quillex::Dictionary d;
    BOOK_FOLDERS folders;
    // No dictionaries is a failure (the message said so): a DICT server
    // cannot gain any while it runs.
    if (OpenSearchGroup(opt.server.books, scratch, d, &folders) <= 0) {
        d.FinalizeDictionary();
        return kExitFailed;
    }
    // Engines answer connections at once, each one request at a time.
    CEngineSet engines(d, opt.server.books, folders, opt.server.nEngines, false);
    CEnginePool pool(engines.Engines());
    CDictBackend backend(&pool);
    for (const DICTD_CONF_DATABASE& db : conf.databases) {
        const int k = backend.FindByPath(db.szIndex);
        if (k < 0)
            std::fprintf(stderr, "quillex: %s: database \"%s\" cannot be opened\n", db.szWhere.c_str(),
                         db.szName.c_str());
        else
            backend.Configure(k, db.szName, db.szShort, db.szInfo);
    }
    std::mutex logMutex;
    DICT_SERVER_OPTIONS so;
    if (!conf.access.empty())
        so.allow = [rules = conf.access](const std::string& address) { return DictdAccessAllows(rules, address); };
    if (opt.bSyslog)
        ::openlog("quillex-dictd", LOG_PID, LOG_DAEMON);
    so.log = [pLog, &logMutex, bSyslog = opt.bSyslog](const std::string& line) {
        if (bSyslog) {
            ::syslog(LOG_INFO, "%s", line.c_str());
            return;
        }
        const std::time_t now = std::time(nullptr);
        char stamp[32];
        std::tm tm{};
        ::gmtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(pLog, "%s %s\n", stamp, line.c_str());
        std::fflush(pLog);
    };
    so.szListen = opt.server.listen;
    so.nPort = int(opt.server.nPort);
    so.nIdleSeconds = int(opt.server.nIdle);
    CDictServer server(&backend, so);
    const int nPort = server.Start();
    if (nPort < 0) {
        std::fprintf(stderr, "quillex: %s\n", server.Error().c_str());
        d.FinalizeDictionary();
        return kExitFailed;
    }
    std::printf("quillex: serving %zu databases over DICT at %s (%zu engines)\n", backend.Databases().size(),
                HostPort(opt.server.listen, nPort).c_str(), pool.Size());
    std::fflush(stdout);
    RunUntilSignal([&] { server.Run(); return kExitOk; }, [&] { server.Stop(); });
    d.FinalizeDictionary();
    if (opt.bSyslog)
        ::closelog();
    return kExitOk;
}

}  // namespace

void AddServerCommands(CCommandTable& table)
{
    // serve runs in quillex-serve: the options are checked here first, so a
    // bad one is reported without starting it.
    auto serve = std::make_shared<SERVER_OPTIONS>();
    CLI::App& s = table.Add("serve", kServeHelp, [&table, serve] { return ExecServeTool(table.Arguments()); });
    AddServeOptions(s, *serve);

    auto dictd = std::make_shared<DICTD_OPTIONS>();
    CLI::App& c = table.Add("dictd", "serve the group's dictionaries over the DICT protocol (RFC 2229)",
                            [dictd] { return RunDictd(*dictd); });
    AddServerOptions(c, dictd->server, 2628);
    c.add_option("--conf", dictd->conf, "a dictd.conf: its database and access sections")
        ->check(NotEmpty("--conf needs a file"));
    c.add_option("--log", dictd->log, "file the log lines go to (default: standard error)")
        ->check(NotEmpty("--log needs a file"));
    c.add_flag("--syslog", dictd->bSyslog, "log to the system log (facility daemon) instead");
    c.add_option("--timeout", dictd->server.nIdle, "seconds an idle connection is kept (default 600)")
        ->check(NumberFromOne(86400, "--timeout takes a number of seconds from 1 to 86400"));
}
