#include "platform/widgets/program_rules.h"

#include "platform/widgets/accessible_names.h"
#include "platform/widgets/dialog_return.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace vesk::widgets {

namespace {

class ProgramRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return enterPressesFocusedButton(watched, event);
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && !event->spontaneous())
                opened(w);
            return false;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && !event->spontaneous())
                dialogHidden(w);
            return false;
        default:
            return false;
        }
    }

private:
    static void opened(QWidget* w)
    {
        const bool window = w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
        const bool mdiForm = qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (!window && !mdiForm)
            return;
        nameControls(w);
        if (window) {
            fitToScreen(w);
            dialogShown(w);
        }
    }
};

} // namespace

void installProgramRules()
{
    static ProgramRules* rules = nullptr;
    if (rules)
        return;
    rules = new ProgramRules(qApp);
    qApp->installEventFilter(rules);
}

} // namespace vesk::widgets
