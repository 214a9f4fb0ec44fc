// viewer_pool_bench.cpp -- the viewer's API without HTTP: lookups (an
// exact search of all dictionaries and the entry of its first hit) per
// second by 1, 2, 4 and 8 threads over a pool of as many engines on the
// group of the dictionaries given, to tell how far the engines scale on
// their own from what the HTTP layer adds (bench/viewer_bench.sh).
// QX_DIRECT=1 in the environment: each thread calls an engine of its own
// without the API (the engines' own scaling); QX_SQLITE_MEMSTATUS=1 leaves
// SQLite's memory count on, as it is in a program that does not turn it off.
//   viewer_pool_bench WORDFILE LOOKUPS DICTIONARY_FILE...
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "CEnginePool.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"
#include "viewer/CViewerApi.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: viewer_pool_bench WORDFILE LOOKUPS DICTIONARY_FILE...\n");
        return 2;
    }
    std::vector<std::string> words;
    std::ifstream in(argv[1]);
    for (std::string w; std::getline(in, w);)
        if (!w.empty())
            words.push_back(w);
    const int nLookups = std::max(1, std::atoi(argv[2]));
    // As `quillex serve` does: SQLite's count of the memory it holds takes
    // one lock for the whole process on every allocation.
    if (!std::getenv("QX_SQLITE_MEMSTATUS"))
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("qx-pool-bench-" + std::to_string(::getpid()));
    double dOne = 0;
    for (int nThreads : {1, 2, 4, 8}) {
        std::vector<std::unique_ptr<Quillex::Dictionary>> engines;
        std::vector<Quillex::Dictionary*> pointers;
        for (int i = 0; i < nThreads; ++i) {
            auto d = std::make_unique<Quillex::Dictionary>();
            d->InitializeDictionary();
            d->SetDataPath(ToU16Path(data));
            d->SelectGroup(u"TAVOLET.grp", false);
            for (int a = 3; a < argc; ++a)
                d->AddCatalog(ToU16Path(std::filesystem::absolute(argv[a])));
            d->SetHighlight(1);
            pointers.push_back(d.get());
            engines.push_back(std::move(d));
        }
        CEnginePool pool(pointers);
        CViewerApi api(&pool, data.string(), "TAVOLET.grp");
        auto lookup = [&](const std::string& w) {
            int nStatus = 200;
            const nlohmann::json j = api.Search(w, 2, true, 0, 0, false, &nStatus);
            if (j.contains("hits") && !j["hits"].empty())
                api.EntryByAddress(j["hits"][0]["dict"], j["hits"][0]["page"], j["hits"][0]["offset"], &nStatus);
        };
        for (const std::string& w : words)   // every dictionary opened on every engine
            for (int i = 0; i < nThreads; ++i)
                lookup(w);
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        const bool bDirect = std::getenv("QX_DIRECT") != nullptr;
        for (int t = 0; t < nThreads; ++t)
            threads.emplace_back([&, t] {
                for (int k = 0; k < nLookups; ++k) {
                    const std::string& w = words[size_t(t * 31 + k) % words.size()];
                    if (!bDirect) {
                        lookup(w);
                        continue;
                    }
                    // The engine alone, one to a thread.
                    Quillex::Dictionary& d = *pointers[size_t(t)];
                    d.SetSearchAllDict(1);
                    d.SelectSearchMethod(2);
                    if (d.SearchWord(Utf8ToUtf16(w)) > 0 && d.SelectItem(0) >= 0)
                        d.GetText();
                }
            });
        for (std::thread& th : threads)
            th.join();
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double rate = double(nLookups) * nThreads / secs;
        if (nThreads == 1)
            dOne = rate;
        std::printf("%d threads, %d engines: %.0f lookups/s (%.2fx of one thread)\n", nThreads, nThreads, rate,
                    rate / dOne);
        for (auto& d : engines)
            d->FinalizeDictionary();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
