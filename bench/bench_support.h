#pragma once

#include "platform/db/database.h"
#include "platform/widgets/messages.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vesk::bench {

// Message boxes that nobody sees: every box answers `answer` (No declines
// the print question after a save).
class SilentMessages : public widgets::Messages {
public:
    explicit SilentMessages(widgets::Answer answer = widgets::Answer::Ok) : answer_(answer) {}

protected:
    widgets::Answer display(const QString&, widgets::Icon, widgets::Buttons, const QString&, widgets::Answer) override
    {
        return answer_;
    }

private:
    widgets::Answer answer_;
};

// Runs a benchmark's measure; a failure (an exception) ends that benchmark
// with its text instead of ending the program.
void skipOnFailure(benchmark::State& state, const std::function<void()>& measure);

// The middle of the measured times.
double median(std::vector<double> v);

// A "Vm..." value of /proc/self/status in KB, or -1. The peak (VmHWM)
// belongs to this program's image alone: getrusage's ru_maxrss would carry
// a forking parent's size across the exec.
long statusKb(const char* key);

// /proc/loadavg as it reads, for judging the absolute times.
QString machineLoad();

// Runs `stepMs(size)` once for each size in turn, `rounds` times over, and
// returns every size's times. Interleaving makes a change of the machine's
// load fall on every size alike; `stepMs` returns the time that counts (for
// example the time of the step less a file sync measured in that same step).
std::map<int, std::vector<double>> interleaved(const std::vector<int>& sizes, int rounds,
                                               const std::function<double(int)>& stepMs);

// A growth measure, printed after the table as
//   growth NAME SMALL BIG ratio R small_ms A big_ms B load L
// where A and B are medians and L is the one-minute load when it was taken.
void reportGrowth(const QString& name, int small, int big, double smallMs, double bigMs);
// Convenience: medians of the two sizes of an interleaved run.
void reportGrowth(const QString& name, int small, int big, const std::map<int, std::vector<double>>& times);

// The body of a growth benchmark over two sizes: `stepMs` at each size in
// turn, `rounds` times; each size's median as a counter, and the growth
// line. A failure ends the benchmark with its text. Returns the times.
std::map<int, std::vector<double>> growthBenchmark(benchmark::State& state, const QString& name, int small, int big,
                                                   int rounds, const std::function<double(int)>& stepMs);

// A history measure: the same work over a small and a big history, printed
// after the table as
//   history NAME SMALL BIG ratio R small_ms A big_ms B load L
// where SMALL and BIG are the rows of the table that grows.
void reportHistory(const QString& name, int small, int big, const std::map<int, std::vector<double>>& times);

// The body of a history benchmark over two history sizes: one step of each
// size whose time is dropped (it warms the engine and the file), then
// `stepMs` at each size in turn, `rounds` times; each size's median as a
// counter, and the history line. A failure ends the benchmark with its
// text. Returns the times kept.
std::map<int, std::vector<double>> historyBenchmark(benchmark::State& state, const QString& name, int small, int big,
                                                    int rounds, const std::function<double(int)>& stepMs);

// Reads every file of `folder` once, so that the page cache holds them
// before a warm measure.
void warmFiles(const QString& folder);

// A peak memory above the program, printed after the table as
//   memory NAME SIZE extra_mb M
void reportMemory(const QString& name, int size, double extraMb);

// Prints every line reported so far, in the order they were reported.
void printGrowthLines();

// An embedded database in `folder` with every table of the program and the
// plant objects, empty.
std::unique_ptr<db::Database> emptyDatabase(const QString& folder);
// The database that emptyDatabase made in `folder`, as it is now.
std::unique_ptr<db::Database> benchDatabase(const QString& folder);

// Runs this program again as `vesk_bench <flag>=<argument>` and reads the
// one number it prints: a measure taken in a fresh process. -1 when the run
// failed.
double freshProcessMs(const char* flag, const QString& argument);

// The file sync that every accepted scan waits for, measured beside it: a
// record appended to a file in the scan journals' folder, then synced.
class SyncProbe {
public:
    explicit SyncProbe(const QString& folder);
    ~SyncProbe();
    SyncProbe(const SyncProbe&) = delete;
    SyncProbe& operator=(const SyncProbe&) = delete;
    // The time of one sync, in ms.
    double syncMs();

private:
    int fd_ = -1;
};

} // namespace vesk::bench
