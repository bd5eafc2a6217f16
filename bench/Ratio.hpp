#pragma once
// Runs the registered benchmarks and prints, after them, the ratio of each
// named pair's times: "ratio Ours / Bare: 1.07". A benchmark's time is the
// median of its repetitions when it has them, else its time per iteration. A
// benchmark with arguments is named with them, as Google Benchmark prints it
// ("BM_Decode/5000").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vb::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Seconds, whatever unit the benchmark prints in.
            const double seconds =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians_[name] = seconds;
            } else if (r.run_type == Run::RT_Iteration) {
                single_[name] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
        const auto it = single_.find(name);
        return it == single_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> single_;
};

struct Ratio {
    std::string ours;      // benchmark function names
    std::string baseline;
    std::string label = {};  // what the line says; "ours / baseline" when empty
};

struct RunOptions {
    // Repetitions take turns, so that a busy machine weighs on both sides alike.
    bool interleave = false;
    // Times measured outside Google Benchmark (another program's), in seconds, by the name a
    // ratio uses for them.
    std::map<std::string, double> external = {};
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                         RunOptions options = {}) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (options.interleave) args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        const auto time = [&](const std::string& name) {
            const auto it = options.external.find(name);
            return it != options.external.end() ? it->second : reporter.Time(name);
        };
        const double a = time(r.ours), b = time(r.baseline);
        const std::string label = r.label.empty() ? r.ours + " / " + r.baseline : r.label;
        if (a > 0 && b > 0) std::printf("ratio %s: %.3f\n", label.c_str(), a / b);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace vb::bench
