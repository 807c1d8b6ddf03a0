/*
 * Every message box passes through showWithDefault, which first lets the innermost ShowFilledFirst
 * fill its window, then counts the box, turns its line ends into plain line breaks and hands it to
 * the subclass's display. ShowFilledFirst objects form a stack through innermost and outer_, and
 * each one records the event-loop depth it was made at. QtMessages builds the real box and maps
 * the program's enums to and from QMessageBox values.
 */
#include "platform/widgets/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

namespace vesk::widgets {

namespace {
// Grows by one for each box, before it is displayed, so a key handler that compares shownCount
// before and after its action sees the change.
quint64 shown = 0;
// Top of the stack: the constructor pushes and the destructor pops, so these objects must end in
// the reverse order they were made, as scoped locals do.
ShowFilledFirst* innermost = nullptr;

// How many event loops run inside one another on this thread (a dialog's,
// a message box's, a wait's).
int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}
} // namespace

ShowFilledFirst::ShowFilledFirst(std::function<void()> show)
    : show_(std::move(show))
    , outer_(innermost)
    , loopLevel_(loopLevel())
{
    innermost = this;
}

ShowFilledFirst::~ShowFilledFirst()
{
    innermost = outer_;
}

void ShowFilledFirst::showNow()
{
    ShowFilledFirst* s = innermost;
    // showing_ stops a box shown by show_ itself from running show_ again. Made at loop level 1, a
    // box shown from a dialog the step opened (level 2) runs no fill.
    if (!s || s->showing_ || !s->show_ || s->loopLevel_ != loopLevel())
        return;
    s->showing_ = true;
    // Clears showing_ even when show_ throws.
    const auto done = qScopeGuard([s] { s->showing_ = false; });
    s->show_();
}

QString messageAsShown(QString text)
{
    // A carriage return left in would be read out by a screen reader as a
    // character of its own.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

Answer firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::Ok:
    case Buttons::OkCancel:
        break;
    }
    return Answer::Ok;
}

Answer Messages::show(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    return showWithDefault(text, icon, buttons, title, firstButton(buttons));
}

bool Messages::askBeforeDeleting(const QString& text, Icon icon, const QString& title)
{
    return showWithDefault(text, icon, Buttons::YesNo, title, Answer::No) == Answer::Yes;
}

Answer Messages::showWithDefault(const QString& text, Icon icon, Buttons buttons, const QString& title,
                                 Answer defaultButton)
{
    ShowFilledFirst::showNow();
    ++shown;
    return display(messageAsShown(text), icon, buttons, title, defaultButton);
}

quint64 Messages::shownCount()
{
    return shown;
}

Answer QtMessages::display(const QString& text, Icon icon, Buttons buttons, const QString& title, Answer defaultButton)
{
    // Made on the heap and watched: the window it belongs to may be deleted
    // while it is up (in its own event loop), and takes its children along.
    QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(title.isEmpty() ? title_ : title);
    box->setText(text);
    switch (icon) {
    case Icon::None: box->setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box->setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    case Icon::Question: box->setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNoCancel: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    switch (defaultButton) {
    case Answer::Ok: box->setDefaultButton(QMessageBox::Ok); break;
    case Answer::Yes: box->setDefaultButton(QMessageBox::Yes); break;
    case Answer::No: box->setDefaultButton(QMessageBox::No); break;
    case Answer::Cancel: box->setDefaultButton(QMessageBox::Cancel); break;
    }
    // A null box (its parent deleted while it was up) makes the delete do nothing.
    const int answer = box->exec();
    delete box.data();
    switch (answer) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Any other result, Ok included, reads as Ok.
    default: return Answer::Ok;
    }
}

} // namespace vesk::widgets
