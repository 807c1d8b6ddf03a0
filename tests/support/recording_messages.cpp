#include "support/recording_messages.h"

namespace vesk::test {

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

widgets::Answer RecordingMessages::display(const QString& text, widgets::Icon icon, widgets::Buttons buttons,
                                           const QString& title)
{
    shown.append({text, icon, buttons, title});
    if (!answers.isEmpty())
        return answers.takeFirst();
    switch (buttons) {
    case widgets::Buttons::Ok:
        return widgets::Answer::Ok;
    case widgets::Buttons::OkCancel:
        return widgets::Answer::Ok;
    default:
        return widgets::Answer::Yes;
    }
}

} // namespace vesk::test
