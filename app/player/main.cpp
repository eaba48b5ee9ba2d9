#include <atomic>
#include <csignal>
#include <iostream>

#include "app/player/PlayerApp.h"

namespace {
std::atomic<bool> g_stop{false};
extern "C" void OnSignal(int) { g_stop.store(true); }
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::vector<std::string> args(argv + 1, argv + argc);
    return playerapp::Main(args, std::cout, std::cerr, &g_stop);
}
