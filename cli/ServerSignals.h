// ServerSignals.h -- ends a long-running command (serve, dictd) cleanly on
// SIGINT or SIGTERM: the handler only sets a flag; a watcher thread calls
// the stop function once it sees it, so nothing but the flag is touched in
// signal context.
#pragma once
#include <functional>

// Installs the handlers and runs fnRun on this thread; fnStop is called
// from the watcher thread after a signal. Returns fnRun's result.
int RunUntilSignal(const std::function<int()>& fnRun, const std::function<void()>& fnStop);
