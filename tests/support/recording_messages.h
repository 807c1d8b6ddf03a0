#pragma once

#include "platform/widgets/messages.h"

#include <QList>
#include <QString>
#include <functional>

namespace vesk::test {

// Records every message box and answers questions from a queue (Yes when
// the queue is empty, or the default button when `answerWithDefault` is on,
// as a clerk pressing Enter would answer).
//
// Every Yes/No question that speaks of deleting or cancelling must have No
// as its default button; one that has Yes fails the running test. So does a
// message whose text holds a carriage return, which a screen reader reads.
class RecordingMessages : public widgets::Messages {
public:
    struct Shown {
        QString text;
        widgets::Icon icon;
        widgets::Buttons buttons;
        QString title;
        widgets::Answer defaultButton;
    };

    QList<Shown> shown;
    QList<widgets::Answer> answers;
    bool answerWithDefault = false;
    // Called as each message is shown, while it would stand: a test notes
    // what the window shows under it.
    std::function<void(const Shown&)> whenShown;

    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

    // A question whose Yes would delete or cancel something, by its text.
    static bool asksToDelete(const QString& text);

protected:
    widgets::Answer display(const QString& text, widgets::Icon icon, widgets::Buttons buttons, const QString& title,
                            widgets::Answer defaultButton) override;
};

} // namespace vesk::test
