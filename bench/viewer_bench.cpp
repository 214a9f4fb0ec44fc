// viewer_bench.cpp -- the web viewer's API under load: CLIENTS clients at
// once (8 unless told), each asking /api/search for an exact lookup in all
// dictionaries and then /api/entry for its first hit, against `quillex
// serve` on the dictionaries given. Prints lookups per second and the 50th
// and 99th percentile latency of a lookup (search and entry together);
// bench/viewer_bench.sh compares the figures of several runs. Only this
// machine is asked.
//   viewer_bench PORT WORDFILE [LOOKUPS] [CLIENTS]
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: viewer_bench PORT WORDFILE [LOOKUPS] [CLIENTS]\n");
        return 2;
    }
    const int nPort = std::atoi(argv[1]);
    const int nLookups = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4000;
    const int nClients = argc > 4 ? std::max(1, std::atoi(argv[4])) : 8;
    std::vector<std::string> words;
    std::ifstream in(argv[2]);
    for (std::string w; std::getline(in, w);)
        if (!w.empty())
            words.push_back(w);
    if (words.empty())
        return 2;
    std::atomic<int> nFailed{0}, nFound{0};
    std::vector<std::vector<double>> times(static_cast<size_t>(nClients));
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < nClients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1", nPort);
            cli.set_keep_alive(true);
            cli.set_tcp_nodelay(true);
            const int nShare = nLookups / nClients;
            for (int i = 0; i < nShare; ++i) {
                const std::string& w = words[size_t(c * 131 + i) % words.size()];
                const auto s = std::chrono::steady_clock::now();
                httplib::Params p = {{"q", w}, {"method", "2"}, {"all", "1"}};
                auto r = cli.Get("/api/search", p, httplib::Headers{});
                if (!r || r->status != 200) {
                    ++nFailed;
                    continue;
                }
                // The entry by the address the answer gives: the hit list
                // is the engine's one, and other clients search meanwhile.
                const nlohmann::json j = nlohmann::json::parse(r->body, nullptr, false);
                if (j.is_object() && j.contains("hits") && !j["hits"].empty()) {
                    const nlohmann::json& h = j["hits"][0];
                    auto e = cli.Get("/api/entry?dict=" + std::to_string(int(h["dict"])) + "&page=" +
                                     std::to_string(unsigned(h["page"])) + "&offset=" +
                                     std::to_string(int(h["offset"])));
                    if (!e || e->status != 200)
                        ++nFailed;
                    else
                        ++nFound;
                }
                times[size_t(c)].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count());
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<double> all;
    for (const auto& v : times)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    const double p50 = all.empty() ? 0 : all[all.size() / 2];
    const double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    std::printf("%zu lookups (%d with an entry shown) by %d clients in %.2f s: %.0f lookups/s, "
                "p50 %.2f ms, p99 %.2f ms, %d failed\n",
                all.size(), nFound.load(), nClients, secs, double(all.size()) / secs, p50, p99, nFailed.load());
    return nFailed.load() ? 1 : 0;
}
