/*
 * Keeps one figure per benchmark from the library's reports, while the console still prints every
 * run, and starts the library with default repetition flags placed in front of the command line's
 * own. FigureReporter applies its figure function to each run it keeps and stores that run's
 * counters by function name, so callers read them back after RunSpecifiedBenchmarks returns. A
 * failed run is never stored, so its name reads 0. heapBytesInUse samples glibc's mallinfo2, so a
 * benchmark can track the largest heap it sees.
 */
#include "BenchFigures.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace benchfigures {

FigureReporter::FigureReporter(std::string aggregate, Figure figure)
    : aggregate_(std::move(aggregate)), figure_(std::move(figure)) {}

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const std::string& name = run.run_name.function_name;
        const bool wanted = run.run_type == Run::RT_Aggregate && run.aggregate_name == aggregate_;
        // An iteration run is taken only while its name has no figure, so the first one stands in
        // until an aggregate of the chosen name arrives and replaces it; a matching aggregate
        // always overwrites.
        const bool single = run.run_type == Run::RT_Iteration && !figures_.count(name);
        if (wanted || single) {
            figures_[name] = figure_(run);
            counters_[name] = run.counters;
        }
    }
    // Figures are stored before the runs go on, so the console output is the library's own.
    ConsoleReporter::ReportRuns(runs);
}

double FigureReporter::operator[](const std::string& name) const {
    const auto found = figures_.find(name);
    return found == figures_.end() ? 0.0 : found->second;
}

double FigureReporter::counter(const std::string& name, const std::string& counterName) const {
    const auto found = counters_.find(name);
    if (found == counters_.end()) return 0.0;
    const auto counter = found->second.find(counterName);
    return counter == found->second.end() ? 0.0 : counter->second.value;
}

size_t heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in chunks handed out from the arenas, hblkhd bytes in blocks malloc
    // mapped separately; large allocations land only in the second.
    return info.uordblks + info.hblkhd;
}

double cpuTime(const benchmark::ConsoleReporter::Run& run) { return run.GetAdjustedCPUTime(); }

double realTime(const benchmark::ConsoleReporter::Run& run) { return run.GetAdjustedRealTime(); }

double framesPerSecond(const benchmark::ConsoleReporter::Run& run) {
    const auto counter = run.counters.find("frames/s");
    return counter == run.counters.end() ? 0.0 : counter->second.value;
}

double fastest(const std::vector<double>& values) {
    // An empty set of repetitions gives 0 rather than dereferencing end().
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

namespace {

// The result ends with a null pointer that benchmark::Initialize's count leaves out.
std::vector<char*> withDefaultFlags(int argc, char** argv, int repetitions) {
    // Static so the flag's buffer outlives the call, since the returned pointers refer to it; each
    // call rewrites it.
    static std::string repetitionFlag;
    repetitionFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    // The defaults sit right after the program name, so any of the same flags given on the command
    // line comes later and overrides them.
    std::vector<char*> args = {argv[0], repetitionFlag.data(), interleaving, aggregatesOnly};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    return args;
}

}  // namespace

bool initialize(int argc, char** argv, int repetitions) {
    // The library may keep pointers into the arguments: they live as long as the program.
    static std::vector<char*> args;
    args = withDefaultFlags(argc, argv, repetitions);
    // The null terminator is not counted: with argc 2 the vector holds 4 defaults and the user's
    // one flag, then null, so count is 5.
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    // ReportUnrecognizedArguments returns true when any argument is left unparsed, hence the
    // negation.
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

bool isShortRun(int argc, char** argv) {
    // A match only at offset 0 is a prefix test: "--benchmark_min_time=0.01s" counts, an argument
    // containing the flag later does not; argv[0] is skipped.
    return std::any_of(argv + 1, argv + argc,
                       [](const char* argument) { return std::strstr(argument, "--benchmark_min_time") == argument; });
}

}  // namespace benchfigures
