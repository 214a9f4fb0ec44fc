// DslCommands.cpp -- "quillex dsl index FILE...": each DSL source (.dsl or
// .dsl.dz) indexed into "name.dsl.ebd" beside it. On a terminal a progress
// bar runs while a file is indexed (the index is built on a second thread
// and the engine's getPercent is polled); every file ends with one line:
//   FILE: N cards, M headwords, S.SS s
// or "FILE: indexing failed" (or "FILE: another build is running", or
// "no such file: FILE") on standard error. --mask sets the index mask
// (default 1: word and exact search through the index; add 4 for end-word
// search). The exit status is 1 when any file failed. An index goes to the
// cache folder when the source's folder takes no files. The commands that
// search index the DSL sources of their group the same way before the
// search (IndexDslSourcesFirst), with the bar on a terminal.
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
#include "DslProgress.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

constexpr int kDslIndexContent = 4;

struct DSL_OPTIONS
{
    unsigned nMask = 1;
    std::vector<std::string> files;
};

int RunDslIndex(const DSL_OPTIONS& options)
{
    if (options.files.empty())
        return UsageError("dsl index needs at least one FILE");
    Quillex::Dictionary dict;
    dict.InitializeDictionary();
    const bool bTerminal = isatty(STDERR_FILENO) != 0;
    int nFailed = 0;
    for (const std::string& file : options.files)
        if (!FileIsThere(file) || !IndexDslSource(dict, file, int(options.nMask), bTerminal, stdout))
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
