// process_pairs.cpp -- whole-process timing of two commands in pairs: for
// each item (a word of a file, or a count of repeats) command A and command
// B run once each, in turn (which goes first alternates), and the ratio B/A
// of the pair is kept. Prints the median wall time of each, the median of
// the ratios, and whether it reaches the target. Each run is posix_spawn'ed
// with its output to /dev/null and timed from the spawn to its reaping.
//
//   process_pairs --target 3 --words FILE --label-a L --label-b L -- A... -- B...
//   process_pairs --target 0.5 --repeat 200 ... -- A... -- B...
//
// (target below 1: A may take at most 1/target of B's time). "{}" in a
// command's words is replaced by the item.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct RUN
{
    double dMs = 0;
    int nExit = -1;
};

RUN Run(const std::vector<std::string>& cmd, const std::string& item)
{
    std::vector<std::string> words;
    for (const std::string& w : cmd)
        words.push_back(w == "{}" ? item : w);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    RUN r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    r.dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&fa);
    return r;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    double dTarget = 1;
    int nRepeat = 0;
    std::string words;
    std::string labelA = "A";
    std::string labelB = "B (reference)";
    std::vector<std::string> cmds[2];
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc)
            break;
        const char* v = argv[++i];
        if (opt == "--target")
            dTarget = std::atof(v);
        else if (opt == "--repeat")
            nRepeat = std::atoi(v);
        else if (opt == "--words")
            words = v;
        else if (opt == "--label-a")
            labelA = v;
        else if (opt == "--label-b")
            labelB = v;
    }
    int k = -1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0 && k < 1)
            ++k;
        else if (k >= 0)
            cmds[k].push_back(argv[i]);
    }
    if (cmds[0].empty() || cmds[1].empty()) {
        std::fprintf(stderr, "usage: process_pairs [--target X] [--words FILE | --repeat N] -- A... -- B...\n");
        return 2;
    }
    std::vector<std::string> items;
    if (!words.empty()) {
        std::ifstream in(words, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                items.push_back(line);
    } else {
        items.assign(size_t(std::max(nRepeat, 1)), "x");
    }
    for (const std::string& item : items) {   // warm-up: caches, page cache
        Run(cmds[0], item);
        Run(cmds[1], item);
    }
    std::vector<double> ta, tb, ratios;
    int nOkA = 0, nOkB = 0;
    for (size_t n = 0; n < items.size(); ++n) {
        RUN a, b;
        if (n % 2 == 0) {
            a = Run(cmds[0], items[n]);
            b = Run(cmds[1], items[n]);
        } else {
            b = Run(cmds[1], items[n]);
            a = Run(cmds[0], items[n]);
        }
        ta.push_back(a.dMs);
        tb.push_back(b.dMs);
        ratios.push_back(b.dMs / a.dMs);
        nOkA += a.nExit == 0;
        nOkB += b.nExit == 0;
    }
    const double dRatio = Median(ratios);
    std::printf("%zu pairs, each run a whole process; medians\n", items.size());
    std::printf("%-44s %8s %7s\n", "command", "ms/run", "exit 0");
    std::printf("%-44s %8.3f %7d\n", labelA.c_str(), Median(ta), nOkA);
    std::printf("%-44s %8.3f %7d\n", labelB.c_str(), Median(tb), nOkB);
    if (dTarget >= 1)
        std::printf("median of pair ratios: %s is %.2fx faster (target: at least %gx): %s\n", labelA.c_str(), dRatio,
                    dTarget, dRatio >= dTarget ? "met" : "NOT met");
    else
        std::printf("median of pair ratios: %s takes %.2fx the time of %s (target: at most %gx): %s\n",
                    labelA.c_str(), 1 / dRatio, labelB.c_str(), 1 / dTarget, dRatio >= dTarget ? "met" : "NOT met");
    return 0;
}
