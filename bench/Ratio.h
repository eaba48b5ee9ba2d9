#pragma once
// Runs each figure's system and baseline benchmarks interleaved, repetition after repetition, and ends with one
// line per figure:
//
//   ratio <name>: <median> spread <min>-<max>
//
// where each repetition gives one ratio (the system's time over the baseline's, or for a throughput figure the
// system's throughput over the baseline's, or the ratio of a named counter) and the figure is the median of
// them. Running the two sides next to each other, in alternating order, lets a machine whose load drifts touch
// both sides alike; the median ignores the odd repetition that a burst of other work spoiled.
//
//   int main(int argc, char** argv) {
//       return benchsupport::RunWithRatios(argc, argv, {{"frame_loop", "BM_PlayerStep", "BM_VirtualLoop"}});
//   }
//
// --ratio_repetitions=N sets the number of repetitions (default 5). With --benchmark_filter the matching benchmarks
// run once each, as Google Benchmark runs them, and no figure is printed (for profiling one side).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

struct RatioSpec {
    RatioSpec(std::string figure, std::string systemRun, std::string baselineRun, bool isThroughput = false,
              std::string counterName = {})
        : name(std::move(figure)),
          system(std::move(systemRun)),
          baseline(std::move(baselineRun)),
          throughput(isThroughput),
          counter(std::move(counterName)) {}
    std::string name;      // the figure's name
    std::string system;    // benchmark name of the system's run (as printed, arguments included)
    std::string baseline;  // benchmark name of the baseline's run
    bool throughput;
    std::string counter;  // when set, the ratio of this user counter (lower is better) instead of the times
};

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Plain text, so the ratio lines that follow start their own lines for scripts to read.
    RecordingReporter() : ConsoleReporter(OO_None) {}
    // The machine description once, not once per run.
    bool ReportContext(const Context& context) override {
        if (m_contextShown) return true;
        m_contextShown = true;
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate || r.error_occurred) continue;
            Result& slot = m_last[r.benchmark_name()];
            slot.seconds = r.GetAdjustedRealTime() * TimeUnitSeconds(r.time_unit);
            slot.counters.clear();
            for (const auto& [key, counter] : r.counters) slot.counters[key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Forget() { m_last.clear(); }
    // The measure of the last run of that benchmark; negative when it did not run or failed.
    double Measure(const std::string& name, const std::string& counter) const {
        const auto it = m_last.find(name);
        if (it == m_last.end()) return -1;
        if (counter.empty()) return it->second.seconds;
        const auto c = it->second.counters.find(counter);
        return c == it->second.counters.end() ? -1 : c->second;
    }

private:
    struct Result {
        double seconds = -1;
        std::map<std::string, double> counters;
    };
    static double TimeUnitSeconds(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond: return 1e-9;
            case benchmark::kMicrosecond: return 1e-6;
            case benchmark::kMillisecond: return 1e-3;
            case benchmark::kSecond: return 1.0;
        }
        return 1.0;
    }
    std::map<std::string, Result> m_last;
    bool m_contextShown = false;
};

// A filter matching exactly that benchmark name.
inline std::string ExactFilter(const std::string& name) {
    std::string out = "^";
    for (const char c : name) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
        out += c;
    }
    return out + "$";
}

// Takes --ratio_repetitions=N out of the arguments; answers N (default 5).
inline int TakeRepetitions(int& argc, char** argv) {
    constexpr const char* flag = "--ratio_repetitions=";
    int repetitions = 5;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            repetitions = std::max(1, std::atoi(argv[i] + std::strlen(flag)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return repetitions;
}

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioSpec>& specs) {
    const int repetitions = TakeRepetitions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    if (const std::string filter = benchmark::GetBenchmarkFilter(); !filter.empty() && filter != "." && filter != "all") {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }
    std::vector<std::vector<double>> ratios(specs.size());
    std::vector<std::string> missing(specs.size());
    for (int rep = 0; rep < repetitions; ++rep) {
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const RatioSpec& s = specs[i];
            // Alternate which side goes first, so a side never always follows the same work.
            const bool systemFirst = rep % 2 == 0;
            reporter.Forget();
            benchmark::RunSpecifiedBenchmarks(&reporter, ExactFilter(systemFirst ? s.system : s.baseline));
            benchmark::RunSpecifiedBenchmarks(&reporter, ExactFilter(systemFirst ? s.baseline : s.system));
            const double sys = reporter.Measure(s.system, s.counter);
            const double base = reporter.Measure(s.baseline, s.counter);
            if (sys <= 0 || base <= 0) {
                missing[i] = sys <= 0 ? s.system : s.baseline;
                continue;
            }
            // Each pair does the same work per iteration, so a throughput ratio is the inverse time ratio.
            ratios[i].push_back(s.throughput ? base / sys : sys / base);
        }
    }
    benchmark::Shutdown();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        std::vector<double>& r = ratios[i];
        if (r.empty()) {
            std::printf("ratio %s: n/a (missing %s)\n", specs[i].name.c_str(), missing[i].c_str());
            continue;
        }
        std::sort(r.begin(), r.end());
        const std::size_t n = r.size();
        const double median = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
        std::printf("ratio %s: %.3f spread %.3f-%.3f\n", specs[i].name.c_str(), median, r.front(), r.back());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace benchsupport
