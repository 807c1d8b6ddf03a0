#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMdiSubWindow;
class QWidget;

namespace vesk::widgets {

// The step a window runs each time it becomes the active window (its lists
// read again): a top-level window, or a form inside an MDI sub-window when
// its sub-window is the active one of the active main window.
//
// A window made active again by the closing of its own message box, after a
// failure was caught while it was active (a look-up that could not finish,
// the step's own included), runs no step: what could not finish is told once
// per action of the user, and the keyboard stays in the field that held it.
// Coming back from another window of the program runs the step.
//
//     activation_ = ActivationStep::attach(this, [this] { reread(); });
class ActivationStep : public QObject {
    Q_OBJECT
public:
    static ActivationStep* attach(QWidget* form, std::function<void()> step);

    // The window is being shown: runs the step now, as its first activation;
    // the activation that the showing brings does not run it again.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActivationStep(QWidget* form, std::function<void()> step);
    void activated();
    void deactivated();
    void run();
    void watchSubWindow();
    void activeWindowChanged();

    QWidget* form_;
    std::function<void()> step_;
    QPointer<QMdiSubWindow> sub_;
    bool active_ = false;
    // Another window of the program was active since the form was left.
    bool elsewhere_ = false;
    // Failures caught by the program's guard up to the last activation, and
    // up to the form's leaving after it.
    quint64 failuresAtActivation_ = 0;
    quint64 failuresAtLeaving_ = 0;
};

} // namespace vesk::widgets
