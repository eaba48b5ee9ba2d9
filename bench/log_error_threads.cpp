// Report lines from four threads, and the flush that turns the queue into one upload body, against a plain
// fmt-built line in a mutex-guarded queue and a plain concatenation of it.

#include <fmt/format.h>

#include <deque>
#include <mutex>
#include <string>

#include "bench/Ratio.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"

namespace {

// Two pairs of benchmarks share state: the logger pair works on the static Logger, the plain pair
// on the one queue that Plain returns. Setup puts the logger in a known state before its runs. The
// flush runs refill their queue with timing paused, so the clock covers the flushing and not the
// queueing.
constexpr const char* kLineFormat =
    "clientversion:{} uid: {} device:{} ip:{} platname:{} platChannel:{} scenename:{} debug_build_ver:{} \n {} ";

struct PlainQueue {
    std::mutex mutex;
    std::deque<std::string> lines;
};
// The static local gives all four threads, and later the flush benchmark, the same queue and
// mutex.
PlainQueue& Plain() {
    static PlainQueue q;
    return q;
}

void Setup() {
    velko::Logger::Reset();
    velko::Setting::isWhiteList = false;
    velko::Logger::Set(velko::ReportField::errorReportUri, "");  // flushes build the body, nothing is posted
    velko::Logger::Set(velko::ReportField::clientVerstion, "1.0.3");
    velko::Logger::Set(velko::ReportField::loginUid, "100234");
}

void BM_LoggerLogError(benchmark::State& state) {
    // One thread resets the logger for all four; the others wait at the start of the timed loop,
    // where the benchmark library holds every thread until all have arrived.
    if (state.thread_index() == 0) Setup();
    int i = 0;
    for (auto _ : state) velko::Logger::LogError("socket receive failed, code {0}", ++i);
}
BENCHMARK(BM_LoggerLogError)->Threads(4)->UseRealTime();

void BM_PlainQueuedLine(benchmark::State& state) {
    PlainQueue& q = Plain();
    int i = 0;
    for (auto _ : state) {
        std::string msg = fmt::format("socket receive failed, code {}", ++i);
        // Nine arguments fill the nine placeholders; the version and uid repeat the values that
        // Setup gives the logger.
        std::string line = fmt::format(kLineFormat, "1.0.3", "100234", std::string("headless") + "/" + "", "",
                                       "", "outnet", "Launch", "PEL_ALPHA_1", msg);
        // Both strings are formatted before the lock is taken, so the threads contend for the
        // queue operations alone.
        std::lock_guard lock(q.mutex);
        // Dropping the oldest line at 1000 keeps the queue from growing with the iteration count.
        if (q.lines.size() >= 1000) q.lines.pop_front();
        q.lines.push_back(std::move(line));
    }
}
BENCHMARK(BM_PlainQueuedLine)->Threads(4)->UseRealTime();

constexpr int kFlushLines = 1000;

void BM_LoggerFlush(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kFlushLines; ++i) velko::Logger::LogError("socket receive failed, code 10054");
        state.ResumeTiming();
        for (int t = 0; t < 5; ++t) velko::Logger::CheckReportError();
    }
}
BENCHMARK(BM_LoggerFlush);

void BM_PlainFlush(benchmark::State& state) {
    PlainQueue& q = Plain();
    const std::string line = velko::Logger::BuildReportLine("socket receive failed, code 10054");
    std::string body;
    for (auto _ : state) {
        state.PauseTiming();
        // Replaces whatever the queue held, including lines left by BM_PlainQueuedLine, so each
        // flush joins exactly 1000 lines.
        q.lines.assign(kFlushLines, line);
        state.ResumeTiming();
        std::lock_guard lock(q.mutex);
        body.clear();
        for (const std::string& l : q.lines) {
            body += l;
            body += " | \n";
        }
        q.lines.clear();
        std::string sent = body;
        benchmark::DoNotOptimize(sent);
    }
}
BENCHMARK(BM_PlainFlush);

}  // namespace

int main(int argc, char** argv) {
    // Benchmarks are named with their suffixes: UseRealTime adds "/real_time" and Threads(4) adds
    // "/threads:4".
    return benchsupport::RunWithRatios(
        argc, argv,
        {{"log_error_threads", "BM_LoggerLogError/real_time/threads:4", "BM_PlainQueuedLine/real_time/threads:4"},
         {"log_flush", "BM_LoggerFlush", "BM_PlainFlush"}});
}
