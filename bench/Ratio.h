#pragma once
// Runs the registered benchmarks and ends with one "ratio <name>: <value>" line per figure:
// the system's time over the baseline's, or for a throughput figure the system's throughput over the baseline's.
//
//   int main(int argc, char** argv) {
//       return benchsupport::RunWithRatios(argc, argv, {{"frame_loop", "BM_PlayerStep", "BM_VirtualLoop"}});
//   }

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

struct RatioSpec {
    std::string name;      // the figure's name as the issue gives it
    std::string system;    // benchmark name of the system's run (as printed, arguments included)
    std::string baseline;  // benchmark name of the baseline's run
    bool throughput = false;
};

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Plain text, so the ratio lines that follow start their own lines for scripts to read.
    RecordingReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate || r.error_occurred) continue;
            auto& slot = times[r.benchmark_name()];
            slot.first += r.GetAdjustedRealTime() * TimeUnitSeconds(r.time_unit);
            slot.second += 1;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const std::string& name) const {
        auto it = times.find(name);
        if (it == times.end() || it->second.second == 0) return -1;
        return it->second.first / it->second.second;
    }

private:
    static double TimeUnitSeconds(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond: return 1e-9;
            case benchmark::kMicrosecond: return 1e-6;
            case benchmark::kMillisecond: return 1e-3;
            case benchmark::kSecond: return 1.0;
        }
        return 1.0;
    }
    std::map<std::string, std::pair<double, int>> times;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioSpec>& specs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const RatioSpec& s : specs) {
        const double sys = reporter.Seconds(s.system);
        const double base = reporter.Seconds(s.baseline);
        if (sys <= 0 || base <= 0) {
            std::printf("ratio %s: n/a (missing %s or %s)\n", s.name.c_str(), s.system.c_str(), s.baseline.c_str());
            continue;
        }
        // Each pair does the same work per iteration, so a throughput ratio is the inverse time ratio.
        const double value = s.throughput ? base / sys : sys / base;
        std::printf("ratio %s: %.3f\n", s.name.c_str(), value);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace benchsupport
