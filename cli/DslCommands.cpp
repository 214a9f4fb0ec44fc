// DslCommands.cpp -- "quillex dsl index FILE...": each DSL source (.dsl or
// .dsl.dz) indexed into "name.dsl.ebd" beside it. On a terminal a progress
// bar runs while a file is indexed (the index is built on a second thread
// and the engine's getPercent is polled); every file ends with one line:
//   FILE: N cards, M headwords, S.SS s
// or "FILE: indexing failed" (or "FILE: another build is running") on
// standard error. --mask sets the index mask
// (default 1: word and exact search through the index; add 4 for end-word
// search). The exit status is 1 when any file failed.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

constexpr int kDslIndexContent = 4;
constexpr int kBarWidth = 40;

struct DSL_OPTIONS
{
    unsigned nMask = 1;
    std::vector<std::string> files;
};

void DrawBar(const std::string& name, int nPercent)
{
    const int nFill = nPercent * kBarWidth / 100;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", name.c_str(), std::string(size_t(nFill), '#').c_str(),
                 std::string(size_t(kBarWidth - nFill), ' ').c_str(), nPercent);
    std::fflush(stderr);
}

int IndexOne(Quillex::Dictionary& dict, const std::string& file, int nMask, bool bTerminal)
{
    const std::u16string path = ToU16Path(AbsolutePath(file));
    const auto t0 = std::chrono::steady_clock::now();
    int nResult = -1;
    if (bTerminal) {
        // getPercent may be called while another thread indexes.
        std::atomic<bool> bDone{false};
        std::thread worker([&] {
            nResult = dict.CreateDSLIndex(path, nMask, kDslIndexContent);
            bDone = true;
        });
        while (!bDone) {
            DrawBar(file, dict.getPercent());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        worker.join();
        std::fprintf(stderr, "\r%s\r", std::string(file.size() + kBarWidth + 8, ' ').c_str());
    } else {
        nResult = dict.CreateDSLIndex(path, nMask, kDslIndexContent);
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (nResult == -2) {
        std::fprintf(stderr, "%s: another build is running\n", file.c_str());
        return 0;
    }
    if (nResult != 0) {
        std::fprintf(stderr, "%s: indexing failed\n", file.c_str());
        return 0;
    }
    int nCards = 0, nHeadwords = 0;
    dict.DSLIndexCounts(nCards, nHeadwords);
    std::printf("%s: %d cards, %d headwords, %.2f s\n", file.c_str(), nCards, nHeadwords, dSeconds);
    std::fflush(stdout);
    return 1;
}

int RunDslIndex(const DSL_OPTIONS& options)
{
    if (options.files.empty())
        return UsageError("dsl index needs at least one FILE");
    Quillex::Dictionary dict;
    dict.InitializeDictionary();
    const bool bTerminal = isatty(STDERR_FILENO) != 0;
    int nFailed = 0;
    for (const std::string& file : options.files)
        if (!IndexOne(dict, file, int(options.nMask), bTerminal))
            ++nFailed;
    dict.FinalizeDictionary();
    return nFailed ? kExitFailed : kExitOk;
}

}  // namespace

void AddDslCommands(CCommandTable& table)
{
    CLI::App& family = table.AddFamily("dsl", "DSL dictionaries (Lingvo source format)");
    auto options = std::make_shared<DSL_OPTIONS>();
    CLI::App& index = table.Add(family, "index", "index DSL sources (.dsl, .dsl.dz) into NAME.dsl.ebd beside them",
                                [options] { return RunDslIndex(*options); });
    index.add_option("--mask", options->nMask, "index mask: 1 word search, +4 end-word search (default 1)")
        ->type_name("N")
        ->check(NumberUpTo(255, "--mask must be a number up to 255"));
    index.add_option("FILE", options->files, "DSL sources to index");
}
