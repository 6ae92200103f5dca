// What the benchmark programs share: keeping one figure per benchmark for the
// comparison each prints after its runs, and the repetition flags they run
// with by default.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchfigures {

// Keeps one figure per benchmark: the named aggregate ("median", or a
// statistic the benchmark registers, such as "min") when there are
// repetitions, else the single run's; and that run's counters.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    using Figure = std::function<double(const Run&)>;
    FigureReporter(std::string aggregate, Figure figure);

    void ReportRuns(const std::vector<Run>& runs) override;
    // 0 for a benchmark that did not run or failed.
    double operator[](const std::string& name) const;
    // The kept run's counter of that name; 0 when it has none.
    double counter(const std::string& name, const std::string& counterName) const;

private:
    std::string aggregate_;
    Figure figure_;
    std::map<std::string, double> figures_;
    std::map<std::string, benchmark::UserCounters> counters_;
};

// The bytes the process's heap holds now: malloc's blocks, those it maps of
// their own included, whoever took them (a C library's as well).
size_t heapBytesInUse();

// Figures a reporter keeps.
double cpuTime(const benchmark::ConsoleReporter::Run& run);
double realTime(const benchmark::ConsoleReporter::Run& run);
// The run's "frames/s" counter.
double framesPerSecond(const benchmark::ConsoleReporter::Run& run);

// A statistic to register as "min": the fastest repetition is the one least
// disturbed by other work on the machine.
double fastest(const std::vector<double>& values);

// Google Benchmark started with the default flags: other work on the machine
// shifts single runs, so each benchmark runs `repetitions` times,
// interleaved, and only the aggregates are shown; flags given on the command
// line come later and win. False when the command line holds an argument it
// does not know (it has then said which).
bool initialize(int argc, char** argv, int repetitions);

// Whether the command line asks for one quick pass (scripts/bench --short
// gives a minimum time): a benchmark that runs a fixed amount of work runs a
// fraction of it then, so that a pass proves it still builds and runs.
bool isShortRun(int argc, char** argv);

}  // namespace benchfigures
