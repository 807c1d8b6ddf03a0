#pragma once

#include "platform/widgets/messages.h"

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

} // namespace vesk::bench
