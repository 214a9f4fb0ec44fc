// DslProgress.cpp -- a DSL source indexed by the tool, with a progress bar
// on a terminal: the index is built on a second thread while the engine's
// getPercent is polled. Used by "quillex dsl index" and, before a search,
// for the DSL sources of the group that have no index yet.
#include "DslProgress.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

#include "CliArgs.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

constexpr int kDslIndexContent = 4;
constexpr int kBarWidth = 40;

void DrawBar(const std::string& name, int nPercent)
{
    const int nFill = nPercent * kBarWidth / 100;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", name.c_str(), std::string(size_t(nFill), '#').c_str(),
                 std::string(size_t(kBarWidth - nFill), ' ').c_str(), nPercent);
    std::fflush(stderr);
}

}  // namespace

int CreateDslIndexWithBar(Quillex::Dictionary& dict, const std::string& file, int nMask, bool bTerminal)
{
    const std::u16string path = ToU16Path(AbsolutePath(file));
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
    return nResult;
}

namespace {

int IndexOne(Quillex::Dictionary& dict, const std::string& file, int nMask, bool bTerminal, FILE* pSummary)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int nResult = CreateDslIndexWithBar(dict, file, nMask, bTerminal);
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
    if (pSummary) {
        std::fprintf(pSummary, "%s: %d cards, %d headwords, %.2f s\n", file.c_str(), nCards, nHeadwords, dSeconds);
        std::fflush(pSummary);
    }
    return 1;
}

}  // namespace

int IndexDslSource(Quillex::Dictionary& dict, const std::string& file, int nMask, bool bTerminal, FILE* pSummary)
{
    return IndexOne(dict, file, nMask, bTerminal, pSummary);
}

void IndexDslSourcesFirst(Quillex::Dictionary& dict)
{
    // Elsewhere the first open indexes them without a word.
    if (isatty(STDERR_FILENO) == 0)
        return;
    for (int i = 0; i < dict.GetDictionaryCount(); ++i) {
        if (!dict.NeedsDSLIndex(i))
            continue;
        const std::string file = Utf16ToUtf8(dict.GetDictionaryPath(i));
        std::fprintf(stderr, "quillex: indexing %s (once; it is kept for later runs)\n", file.c_str());
        IndexOne(dict, file, 1, true, stderr);
    }
}

