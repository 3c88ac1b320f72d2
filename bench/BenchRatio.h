#pragma once
// Runs the registered benchmarks and prints, for each pair named "X/layer" and
// "X/direct", how many times the layer costs the direct way.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// What a bench aims at for the runs whose label starts with a name: the layer at
// most `ratio` times its direct way, and (where it runs at several sizes) at its
// largest size at most `growth` times its time at the smallest. 0 where none.
struct Goal {
    double ratio = 0;
    double growth = 0;
};

inline std::map<std::string, Goal>& goals() {
    static std::map<std::string, Goal> g;
    return g;
}

// Sets the goal of the runs whose label starts with `name` ("register" for
// "register_local_300000"); the longest name that fits a label is its goal.
inline void setGoal(const std::string& name, Goal goal) {
    goals()[name] = goal;
}

inline const Goal* goalOf(const std::string& label) {
    const Goal* found = nullptr;
    size_t longest = 0;
    for (const auto& [name, goal] : goals())
        if (label.rfind(name, 0) == 0 && name.size() >= longest) {
            found = &goal;
            longest = name.size();
        }
    return found;
}

// " (goal 2.00)" after a ratio, " (goal 1.20)" after a growth; said where a run has
// none, so that a bench without one shows.
inline std::string goalText(const std::string& label, bool growth) {
    const Goal* g = goalOf(label);
    const double value = g ? (growth ? g->growth : g->ratio) : 0;
    if (value <= 0) return " (no goal)";
    char text[48];
    std::snprintf(text, sizeof text, " (goal %.2f)", value);
    return text;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            aggregates_[r.benchmark_name()] = r.aggregate_name;
        }
    }
    // A run's time; with repetitions, the median of them: the last repetition alone
    // met whatever load the machine had at that moment.
    double steadyTime(const std::string& name) const {
        auto median = times_.find(name + "_median");
        if (median != times_.end()) return median->second;
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }
    void printRatios() const {
        for (const auto& [name, stored] : times_) {
            const auto slash = name.find("/layer");
            if (slash == std::string::npos) continue;
            const std::string direct = name.substr(0, slash) + "/direct" + name.substr(slash + 6);
            const std::string plainName = withoutLibraryParts(name);
            auto it = times_.find(direct);
            if (it == times_.end() || it->second <= 0) continue;
            const bool plain = aggregates_.at(name).empty();
            const double t = plain ? steadyTime(name) : stored;
            const double d = plain ? steadyTime(direct) : it->second;
            if (d <= 0) continue;
            // With repetitions, each aggregate (mean, median, ...) has its own ratio.
            const std::string& aggregate = aggregates_.at(name);
            if (aggregate == "stddev" || aggregate == "cv") continue;
            // A size after the pair's name ("X/layer/300000") stays in its label.
            std::string size = plainName.substr(slash + 6);
            if (size.size() < 2 || size.find_first_not_of("0123456789", 1) != std::string::npos)
                size.clear();
            const std::string label =
                name.substr(0, slash) + size + (aggregate.empty() ? "" : " " + aggregate);
            std::printf("ratio %s: %.2f%s\n", label.c_str(), t / d, goalText(label, false).c_str());
        }
        printGrowth();
    }

    // For each "X/layer/N" run at several sizes N: the time at the largest size over
    // the time at the smallest.
    void printGrowth() const {
        std::map<std::string, std::map<long, double>> bySize;
        for (const auto& [name, t] : times_) {
            if (!aggregates_.at(name).empty()) continue;
            const std::string plainName = withoutLibraryParts(name);
            const auto slash = plainName.rfind('/');
            if (slash == std::string::npos || plainName.find("/layer/") == std::string::npos)
                continue;
            const std::string size = plainName.substr(slash + 1);
            if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) continue;
            bySize[plainName.substr(0, slash)][std::stol(size)] = steadyTime(name);
        }
        for (const auto& [name, times] : bySize) {
            if (times.size() < 2 || times.begin()->second <= 0) continue;
            std::printf("growth %s: %ld over %ld: %.2f%s\n", name.c_str(), times.rbegin()->first,
                        times.begin()->first, times.rbegin()->second / times.begin()->second,
                        goalText(name, true).c_str());
        }
    }

private:
    // A run's name without what the library adds to it ("/iterations:100" and the
    // like), so that its size is the last part.
    static std::string withoutLibraryParts(const std::string& name) {
        std::string plain;
        size_t from = 0;
        while (from <= name.size()) {
            const size_t to = std::min(name.find('/', from), name.size());
            const std::string part = name.substr(from, to - from);
            if (part.find(':') == std::string::npos) plain += (plain.empty() ? "" : "/") + part;
            from = to + 1;
        }
        return plain;
    }

    std::map<std::string, double> times_;
    std::map<std::string, std::string> aggregates_;
};

// The label of one run of a family measured on both databases at several sizes:
// "X_local_N/layer", "X_mariadb_N/direct".
inline std::string familyLabel(const std::string& name, bool server, int size, bool layer) {
    return name + (server ? "_mariadb_" : "_local_") + std::to_string(size) +
           (layer ? "/layer" : "/direct");
}

// Also prints, for each family labelled as above, the growth of its layer from the
// small size to the large one.
class GrowthReporter : public RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name.empty()) layerTimes_[r.benchmark_name()] = 0;
    }
    // For each family, its layer at its largest size over its layer at its smallest
    // (each database has sizes of its own).
    void printFamilyGrowth() const {
        // family -> size -> the rest of the name after "/layer"
        std::map<std::string, std::map<long, std::string>> sized;
        for (const auto& entry : layerTimes_) {
            const std::string& name = entry.first;
            const auto layer = name.find("/layer");
            if (layer == std::string::npos) continue;
            const auto cut = name.rfind('_', layer);
            if (cut == std::string::npos) continue;
            const std::string size = name.substr(cut + 1, layer - cut - 1);
            if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string rest = name.substr(layer);
            sized[name.substr(0, cut) + rest][std::stol(size)] = name;
        }
        for (const auto& [key, bySize] : sized) {
            if (bySize.size() < 2) continue;
            const double smallTime = steadyTime(bySize.begin()->second);
            const double t = steadyTime(bySize.rbegin()->second);
            if (smallTime <= 0) continue;
            const std::string family = key.substr(0, key.find("/layer"));
            std::printf("ratio %s_growth: %.2f (%ld over %ld)%s\n", family.c_str(), t / smallTime,
                        bySize.rbegin()->first, bySize.begin()->first,
                        goalText(family, true).c_str());
        }
    }

private:
    std::map<std::string, double> layerTimes_;  // the plain runs seen (their times: times_)
};

// The sizes a bench runs at: CORV_BENCH_SIZES (comma-separated) when set, as the
// tests' quick run sets the smallest one, else the bench's own.
inline std::vector<int> sizes(std::vector<int> defaults) {
    const QString given = qEnvironmentVariable("CORV_BENCH_SIZES");
    if (given.isEmpty()) return defaults;
    std::vector<int> out;
    for (const QString& s : given.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(s.trimmed().toInt());
    return out;
}

// The tests' quick run (CORV_BENCH_QUICK set): a few rounds, only to show that
// the bench still runs to its end.
inline bool quick() {
    return qEnvironmentVariableIsSet("CORV_BENCH_QUICK");
}

// Arguments that make a family's pairs steady on a shared machine, unless the
// caller gives repetitions of its own or asks for the quick run: a layer and its
// direct way timed one after the other, each for half a second, meet different
// loads, so every run is repeated five times with the repetitions of all runs
// interleaved in random order, and ratios and growths come from the medians.
inline void steadyByDefault(int& argc, char**& argv) {
    static std::vector<std::string> owned;
    static std::vector<char*> args;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) return;
    if (quick()) return;
    owned.assign(argv, argv + argc);
    owned.push_back("--benchmark_repetitions=5");
    owned.push_back("--benchmark_enable_random_interleaving=true");
    args.clear();
    for (std::string& a : owned) args.push_back(a.data());
    args.push_back(nullptr);
    argc = int(owned.size());
    argv = args.data();
}

inline int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

// A family is one measurement taken on both databases, at each size, through the
// program's layer and directly: "X_local_N/layer" beside "X_local_N/direct".
using Family = void (*)(benchmark::State&, bool server, int size, bool layer);

// The sizes of a family on the local file and on the server; CORV_BENCH_SIZES
// replaces both.
inline void registerFamily(const char* name, Family f, const std::vector<int>& localSizes,
                           const std::vector<int>& serverSizes) {
    for (bool server : {false, true})
        for (int size : sizes(server ? serverSizes : localSizes))
            for (bool layer : {true, false}) {
                const std::string label = familyLabel(name, server, size, layer);
                benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& s) {
                    f(s, server, size, layer);
                })->Unit(benchmark::kMillisecond);
            }
}

inline void registerFamily(const char* name, Family f, const std::vector<int>& sizes) {
    registerFamily(name, f, sizes, sizes);
}

// Runs what is registered, then prints the ratios and each family's growth from its
// smallest size to its largest, each with its goal.
inline int runWithGrowth(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    reporter.printFamilyGrowth();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
