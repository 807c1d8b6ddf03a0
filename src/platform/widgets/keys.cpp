#include "platform/widgets/keys.h"

#include "platform/widgets/messages.h"
#include "platform/widgets/validated_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

namespace vesk::widgets {

bool isPlainEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

EnterAsTab::EnterAsTab(QWidget* window)
    : QObject(window)
    , window_(window)
{
}

EnterAsTab* EnterAsTab::install(QWidget* window)
{
    auto* f = new EnterAsTab(window);
    qApp->installEventFilter(f);
    return f;
}

namespace {

// A control of the window, also when the window is a form inside an MDI
// sub-window (whose controls' top-level window is the main window).
bool belongsTo(const QWidget* w, const QWidget* window)
{
    return w == window || window->isAncestorOf(w);
}

bool insideItemView(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(p))
            return true;
    }
    return false;
}

} // namespace

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || delivering_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isPlainEnter(key))
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !belongsTo(target, window_) || target != QApplication::focusWidget())
        return false;
    if (insideItemView(target) || qobject_cast<QTextEdit*>(target) || qobject_cast<QPlainTextEdit*>(target))
        return false;

    QPointer<EnterAsTab> self(this);

    // A focused button takes Enter as a press by the program's rule, and the
    // focus stays on it (a check box or option button moves on like a text
    // box).
    if (qobject_cast<QPushButton*>(target) || qobject_cast<QToolButton*>(target))
        return false;

    // The control's own Enter action first (returnPressed).
    const quint64 boxesBefore = Messages::shownCount();
    delivering_ = true;
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QApplication::sendEvent(target, &copy);
    if (!self)
        return true; // the Enter action closed the window
    delivering_ = false;

    // An action that told the clerk something in a message box has put the
    // focus where the clerk goes on (a refused entry keeps its field for the
    // next try): no Tab follows, so the focus stays where the action left it.
    if (Messages::shownCount() != boxesBefore)
        return true;

    // Otherwise a Tab to whatever holds the focus now.
    QWidget* focus = QApplication::focusWidget();
    if (focus && belongsTo(focus, window_) && window_->isVisible()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);
        QKeyEvent tabUp(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        if (QWidget* now = QApplication::focusWidget())
            QApplication::sendEvent(now, &tabUp);
    }
    return true;
}

bool enterPressesFocusedButton(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (!isPlainEnter(static_cast<QKeyEvent*>(event)))
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return false;
    // The key reaches the focused button first; its parents see it only when
    // the button ignored it, which this rule does not let happen.
    if (button != QApplication::focusWidget() || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

namespace {

// Runs the check of a field on Enter and remembers the text it passed.
class EnterInPlace : public QObject {
public:
    explicit EnterInPlace(QLineEdit* field) : QObject(field), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_ || event->type() != QEvent::KeyPress)
            return false;
        if (!isPlainEnter(static_cast<QKeyEvent*>(event)))
            return false;
        if (ValidatedField* check = ValidatedField::of(field_))
            check->takeInPlace();
        return true;
    }

private:
    QLineEdit* field_;
};

// F4 in a field presses its find picture.
class FindKey : public QObject {
public:
    FindKey(QLineEdit* field, QToolButton* picture) : QObject(field), picture_(picture) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F4 || (key->modifiers() & ~Qt::KeypadModifier) || !picture_ || !picture_->isEnabled()
            || !picture_->isVisible())
            return false;
        picture_->click();
        return true;
    }

private:
    QPointer<QToolButton> picture_;
};

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* edit = static_cast<QLineEdit*>(watched);
            // By the keyboard at once: the keys typed next (a reader's label)
            // may already be waiting, and must replace the text, not be
            // selected away. By the mouse after its press has placed the
            // cursor, unless something was typed meanwhile.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                QTimer::singleShot(0, edit, [edit, text = edit->text()] {
                    if (edit->text() == text)
                        SelectAllText(edit);
                });
            } else {
                SelectAllText(edit);
            }
        }
        return false;
    }
};

} // namespace

void enterTakesInPlace(QLineEdit* field)
{
    field->installEventFilter(new EnterInPlace(field));
}

QToolButton* findPicture(QWidget* parent, const QString& name, QLineEdit* field, const QString& caption)
{
    auto* picture = new QToolButton(parent);
    picture->setObjectName(name);
    picture->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    picture->setAutoRaise(true);
    picture->setAccessibleName(QStringLiteral("Find ") + caption);
    if (field) {
        picture->setToolTip(QStringLiteral("Find (F4)"));
        picture->setFocusPolicy(Qt::NoFocus);
        field->installEventFilter(new FindKey(field, picture));
    } else {
        picture->setToolTip(QStringLiteral("Find"));
        picture->setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it is
    }
    return picture;
}

void selectAllOnFocus(QLineEdit* edit)
{
    edit->installEventFilter(new SelectAllFilter(edit));
}

void SelectAllText(QLineEdit* edit)
{
    edit->setSelection(0, static_cast<int>(edit->text().size()));
}

} // namespace vesk::widgets
