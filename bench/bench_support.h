#pragma once

#include "platform/db/database.h"
#include "platform/widgets/messages.h"

#include <QString>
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

// The middle of the measured times.
double median(std::vector<double> v);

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

// A peak memory above the program, printed after the table as
//   memory NAME SIZE extra_mb M
void reportMemory(const QString& name, int size, double extraMb);

// Prints every line reported so far, in the order they were reported.
void printGrowthLines();

// An embedded database in `folder` with every table of the program and the
// plant objects, empty.
std::unique_ptr<db::Database> emptyDatabase(const QString& folder);

} // namespace vesk::bench
