#include "platform/widgets/closebutton.h"

#include <QCloseEvent>
#include <QWidget>

namespace vesk::widgets {

namespace {

constexpr const char* kFilterName = "vesk_close_blocker";

class CloseBlocker : public QObject {
public:
    explicit CloseBlocker(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kFilterName)); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Every close request is refused (title bar, Alt+F4); the program
        // ends such a window with QDialog::done() or hide(), which send none.
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

CloseBlocker* findBlocker(const QWidget* w)
{
    return w->findChild<CloseBlocker*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly);
}

} // namespace

void DisableCloseButton(QWidget* window, bool disable)
{
    const bool visible = window->isVisible();
    if (disable) {
        if (!findBlocker(window))
            window->installEventFilter(new CloseBlocker(window));
        window->setWindowFlag(Qt::CustomizeWindowHint, true);
        window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    } else {
        delete findBlocker(window);
        window->setWindowFlag(Qt::WindowCloseButtonHint, true);
    }
    // Changing window flags hides a shown window.
    if (visible)
        window->show();
}

bool isCloseButtonDisabled(const QWidget* window)
{
    return findBlocker(window) != nullptr;
}

} // namespace vesk::widgets
