#include "platform/widgets/activation_step.h"

#include "platform/widgets/validated_field.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QWindow>

namespace vesk::widgets {

ActivationStep* ActivationStep::attach(QWidget* form, std::function<void()> step)
{
    return new ActivationStep(form, std::move(step));
}

ActivationStep::ActivationStep(QWidget* form, std::function<void()> step)
    : QObject(form)
    , form_(form)
    , step_(std::move(step))
{
    form_->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationStep::activeWindowChanged);
}

void ActivationStep::shown()
{
    if (active_)
        return;
    active_ = true;
    run();
}

bool ActivationStep::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != form_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        watchSubWindow();
        break;
    case QEvent::WindowActivate:
        // Inside an MDI area: only while its sub-window is the active one.
        if (!sub_ || !sub_->mdiArea() || sub_->mdiArea()->activeSubWindow() == sub_)
            activated();
        break;
    case QEvent::WindowDeactivate:
        deactivated();
        break;
    default:
        break;
    }
    return false;
}

void ActivationStep::watchSubWindow()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget());
    if (!sub || sub == sub_ || !sub->mdiArea())
        return;
    sub_ = sub;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
        if (w == sub && form_->isActiveWindow()) {
            activated();
            return;
        }
        deactivated();
        // Another work window of the main window.
        if (w && w != sub)
            elsewhere_ = true;
    });
}

void ActivationStep::activeWindowChanged()
{
    QWidget* now = QApplication::activeWindow();
    if (!now || now == form_->window())
        return;
    // A message box of the form's own window (the program shows them over
    // the active window) is no other window.
    auto* box = qobject_cast<QMessageBox*>(now);
    if (box && box->parentWidget() && box->parentWidget()->window() == form_->window())
        return;
    elsewhere_ = true;
}

void ActivationStep::activated()
{
    if (active_)
        return;
    active_ = true;
    // Back from the form's own message box that told of a failure: that
    // action has been told.
    const bool backFromFailure = !elsewhere_ && failuresAtLeaving_ != failuresAtActivation_;
    if (backFromFailure) {
        failuresAtActivation_ = ValidatedField::failuresNoted();
        return;
    }
    run();
}

void ActivationStep::deactivated()
{
    if (!active_)
        return;
    active_ = false;
    elsewhere_ = false;
    failuresAtLeaving_ = ValidatedField::failuresNoted();
}

void ActivationStep::run()
{
    // Counted before the step: a step that fails is not run again by the
    // activation its own message box brings.
    failuresAtActivation_ = ValidatedField::failuresNoted();
    if (step_)
        step_();
}

} // namespace vesk::widgets
