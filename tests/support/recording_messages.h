#pragma once

#include "platform/widgets/messages.h"

#include <QList>
#include <QString>

namespace vesk::test {

// Records every message box and answers questions from a queue (Yes when
// the queue is empty).
class RecordingMessages : public widgets::Messages {
public:
    struct Shown {
        QString text;
        widgets::Icon icon;
        widgets::Buttons buttons;
        QString title;
    };

    QList<Shown> shown;
    QList<widgets::Answer> answers;

    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

protected:
    widgets::Answer display(const QString& text, widgets::Icon icon, widgets::Buttons buttons,
                            const QString& title) override;
};

} // namespace vesk::test
