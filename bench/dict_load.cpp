// dict_load.cpp -- load generator for DICT servers: C connections, each
// sending DEFINE (or MATCH) commands for words from a list, one at a time,
// until every connection has made its share of N lookups. Prints lookups
// per second and the 50th and 99th percentile latency. Only addresses on
// this machine are accepted.
//   dict_load HOST PORT CONNECTIONS LOOKUPS DATABASE WORDFILE [match|prefix]
// (match: MATCH with the exact strategy; prefix: MATCH with the prefix one)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One client's socket plus the bytes received but not yet consumed. Each thread in main owns one:
// Connect opens it, Line cuts replies out of buf, and Answer reads lines up to a final status. The
// next command goes out only after that, so a connection never has two lookups in flight.
struct CONN
{
    int fd = -1;
    std::string buf;
};

bool Connect(CONN& c, const char* szHost, int nPort)
{
    c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(nPort));
    // Takes numeric IPv4 text only, so a host name fails here instead of being resolved.
    if (::inet_pton(AF_INET, szHost, &a.sin_addr) != 1)
        return false;
    if (::connect(c.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return false;
    // Turns off Nagle's algorithm, so that a small command is not held back and the delay counted
    // as server latency.
    int nOn = 1;
    ::setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
    return true;
}

// Next line without CR LF; bOk false on end or timeout.
std::string Line(CONN& c, bool& bOk)
{
    for (;;) {
        const size_t e = c.buf.find("\r\n");
        if (e != std::string::npos) {
            // One recv may bring several lines or part of one; what follows the CR LF stays in buf
            // for the next call.
            std::string line = c.buf.substr(0, e);
            c.buf.erase(0, e + 2);
            return line;
        }
        pollfd p{c.fd, POLLIN, 0};
        char tmp[16384];
        // The 10 seconds apply to each wait for data, not to the whole line. Timeout, error and a
        // close by the peer all give n <= 0.
        const ssize_t n = ::poll(&p, 1, 10000) > 0 ? ::recv(c.fd, tmp, sizeof tmp, 0) : -1;
        if (n <= 0) {
            bOk = false;
            return std::string();
        }
        c.buf.append(tmp, size_t(n));
    }
}

// Reads one answer to DEFINE or MATCH; false on a broken connection.
bool Answer(CONN& c)
{
    bool bOk = true;
    for (;;) {
        const std::string line = Line(c, bOk);
        if (!bOk || line.size() < 3)
            return false;
        // These two codes announce a text block closed by a lone ".". It must be swallowed here,
        // or a text line starting with 2, 4 or 5 would pass for the final status.
        if (line.compare(0, 3, "151") == 0 || line.compare(0, 3, "152") == 0) {
            while (bOk && Line(c, bOk) != ".") {
            }
            if (!bOk)
                return false;
            continue;
        }
        // Other 1xx lines, such as 150, are read past. A 552 for no match ends the answer too, so
        // it counts as a completed lookup.
        if (line[0] == '2' || line[0] == '4' || line[0] == '5')
            return true;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(stderr, "usage: dict_load HOST PORT CONNECTIONS LOOKUPS DATABASE WORDFILE [match]\n");
        return 2;
    }
    const std::string host = argv[1];
    if (host.rfind("127.", 0) != 0) {
        std::fprintf(stderr, "dict_load: only loopback addresses are allowed\n");
        return 2;
    }
    const int nPort = std::atoi(argv[2]);
    const int nConns = std::max(1, std::atoi(argv[3]));
    const int nLookups = std::max(1, std::atoi(argv[4]));
    const std::string db = argv[5];
    const std::string mode = argc > 7 ? argv[7] : "";
    const bool bMatch = mode == "match" || mode == "prefix";
    const std::string strategy = mode == "prefix" ? "prefix" : "exact";
    std::vector<std::string> words;
    std::ifstream in(argv[6]);
    for (std::string w; std::getline(in, w);)
        if (!w.empty())
            words.push_back(w);
    if (words.empty()) {
        std::fprintf(stderr, "dict_load: no words in %s\n", argv[6]);
        return 2;
    }
    std::atomic<int> nFailed{0};
    // Sized before the threads start, one slot each, so they record without a lock.
    std::vector<std::vector<double>> latency(static_cast<size_t>(nConns));
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < nConns; ++t) {
        threads.emplace_back([&, t] {
            CONN c;
            bool bOk = true;
            // On a lost connection Line returns an empty string, which fails the comparison just
            // as a wrong greeting does.
            if (!Connect(c, host.c_str(), nPort) || Line(c, bOk).compare(0, 3, "220") != 0) {
                ++nFailed;
                return;
            }
            // The remainder goes to the first threads: 10 lookups over 4 connections give 3, 3, 2
            // and 2.
            const int nShare = nLookups / nConns + (t < nLookups % nConns ? 1 : 0);
            for (int i = 0; i < nShare; ++i) {
                // Spreads the starting points: with 1000 words, threads 0, 1 and 2 begin at 0, 919
                // and 838.
                const std::string& w = words[size_t(t * 7919 + i) % words.size()];
                const std::string cmd =
                    (bMatch ? "MATCH " + db + " " + strategy + " \"" : "DEFINE " + db + " \"") + w + "\"\r\n";
                const auto s = std::chrono::steady_clock::now();
                // MSG_NOSIGNAL makes a closed peer an error return rather than a SIGPIPE that ends
                // the process. A failure abandons the rest of the share, so nFailed counts
                // connections, not lookups.
                if (::send(c.fd, cmd.data(), cmd.size(), MSG_NOSIGNAL) != ssize_t(cmd.size()) || !Answer(c)) {
                    ++nFailed;
                    break;
                }
                latency[size_t(t)].push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - s).count());
            }
            ::send(c.fd, "QUIT\r\n", 6, MSG_NOSIGNAL);
            ::close(c.fd);
        });
    }
    for (std::thread& th : threads)
        th.join();
    // Includes connecting and the greeting, unlike the latencies.
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<double> all;
    for (const auto& v : latency)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    const double p50 = all.empty() ? 0 : all[all.size() / 2];
    // With 200 samples, p50 is element 100 and p99 element 198 of the sorted list.
    const double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    std::printf("%zu lookups over %d connections in %.3f s: %.0f lookups/s, p50 %.0f us, p99 %.0f us, %d failed\n",
                all.size(), nConns, secs, double(all.size()) / secs, p50, p99, nFailed.load());
    return nFailed.load() ? 1 : 0;
}
