#include <atomic>
#include <csignal>
#include <iostream>

#include "app/player/PlayerApp.h"

namespace {
std::atomic<bool> g_stop{false};
std::atomic<int> g_signal{0};
extern "C" void OnSignal(int signal) {
    g_signal.store(signal);
    g_stop.store(true);
}
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int code = playerapp::Main(args, std::cout, std::cerr, &g_stop);
    // The run ended cleanly after the signal; the exit code says which one stopped it.
    switch (g_signal.load()) {
        case SIGINT: return playerapp::kExitInterrupted;
        case SIGTERM: return playerapp::kExitTerminated;
        default: return code;
    }
}
