#pragma once

#include "platform/db/database.h"
#include "platform/widgets/messages.h"

#include <QString>
#include <memory>
#include <vector>

namespace vesk::bench {

// Message boxes that nobody sees: every box answers `answer` (No declines
// the print question after a save).
class SilentMessages : public widgets::Messages {
public:
    explicit SilentMessages(widgets::Answer answer = widgets::Answer::Ok) : answer_(answer) {}

protected:
    widgets::Answer display(const QString&, widgets::Icon, widgets::Buttons, const QString&) override { return answer_; }

private:
    widgets::Answer answer_;
};

// The middle of the measured times.
double median(std::vector<double> v);

// /proc/loadavg as it reads, for judging the absolute times.
QString machineLoad();

// An embedded database in `folder` with every table of the program and the
// plant objects, empty.
std::unique_ptr<db::Database> emptyDatabase(const QString& folder);

} // namespace vesk::bench
