/*
 * Each message passes through display, which appends it to shown, runs the whenShown hook, adds a
 * test failure for a carriage return or a delete question without No as its default, and then
 * picks the answer; texts lists the recorded texts, and asksToDelete is the word test behind the
 * default-button check.
 */
#include "support/recording_messages.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vesk::test {

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

bool RecordingMessages::asksToDelete(const QString& text)
{
    // Whole words only, in any case: "Delete this row?" matches, "deleted" does not.
    static const QRegularExpression words(QStringLiteral("\\b(delete|cancel)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(text).hasMatch();
}

widgets::Answer RecordingMessages::display(const QString& text, widgets::Icon icon, widgets::Buttons buttons,
                                           const QString& title, widgets::Answer defaultButton)
{
    shown.append({text, icon, buttons, title, defaultButton});
    if (whenShown)
        whenShown(shown.back());
    if (text.contains(u'\r'))
        ADD_FAILURE() << "a message shows a carriage return: " << text.toStdString();
    if (buttons == widgets::Buttons::YesNo && asksToDelete(text) && defaultButton != widgets::Answer::No)
        ADD_FAILURE() << "a question that deletes has Yes as its default button: " << text.toStdString();
    // Queued answers win over answerWithDefault, which wins over the fallback: Ok for Ok and
    // OkCancel, Yes for the rest.
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (answerWithDefault)
        return defaultButton;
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
