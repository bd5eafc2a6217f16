#pragma once
// Runs the registered benchmarks and prints, after them, the ratio of each
// named pair's times: "ratio Ours/Bare: 1.07".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vb::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> times_;
};

// pairs: {ours, baseline} benchmark names.
inline int RunWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [ours, base] : pairs) {
        const double a = reporter.Time(ours), b = reporter.Time(base);
        if (a > 0 && b > 0) std::printf("ratio %s / %s: %.3f\n", ours.c_str(), base.c_str(), a / b);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace vb::bench
