// ServerSignals.cpp -- see ServerSignals.h.
#include "ServerSignals.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

std::atomic<bool> g_bSignalled{false};

extern "C" void OnSignal(int)
{
    g_bSignalled.store(true);
}

}  // namespace

int RunUntilSignal(const std::function<int()>& fnRun, const std::function<void()>& fnStop)
{
    // Clears a signal left over from an earlier call, which would otherwise stop this run at once.
    g_bSignalled.store(false);
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::atomic<bool> bDone{false};
    std::thread watcher([&] {
        while (!bDone.load()) {
            // exchange() clears the flag as it reads it, so one signal is not acted on again in
            // the next round.
            if (g_bSignalled.exchange(false))
                fnStop();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const int nResult = fnRun();
    bDone.store(true);
    // The watcher holds references to bDone and fnStop, so it must end before they go.
    watcher.join();
    return nResult;
}
