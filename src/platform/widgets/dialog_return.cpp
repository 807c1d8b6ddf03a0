#include "platform/widgets/dialog_return.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace vesk::widgets {

namespace {

// Where a dialog came from, kept on the dialog while it is shown.
const char* const kOpener = "veskDialogOpener";

bool isDialog(const QWidget* w)
{
    return w->isWindow() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet);
}

} // namespace

void dialogShown(QWidget* dialog)
{
    if (!isDialog(dialog))
        return;
    // The window it belongs to, or else the one the keyboard was in.
    QWidget* opener = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    if (opener == dialog)
        opener = nullptr;
    dialog->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(opener)));
}

void dialogHidden(QWidget* dialog)
{
    if (!isDialog(dialog))
        return;
    const QVariant kept = dialog->property(kOpener);
    dialog->setProperty(kOpener, QVariant());
    // A dialog still up in front of the window keeps the keyboard.
    QPointer<QWidget> back = QApplication::activeModalWidget();
    if (!back)
        back = kept.value<QPointer<QWidget>>();
    // A window hidden meanwhile (Logout, the end of the program) is left so.
    if (!back || back == dialog || !back->isVisible() || back->isMinimized())
        return;
    // Asked of the window manager after the dialog's own hiding, so that it
    // comes last, whatever the window manager chose on its own before.
    back->activateWindow();
}

} // namespace vesk::widgets
