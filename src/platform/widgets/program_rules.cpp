#include "platform/widgets/program_rules.h"

#include "platform/widgets/accessible_names.h"
#include "platform/widgets/dialog_return.h"
#include "platform/widgets/held_close.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QValidator>
#include <QWidget>
#include <algorithm>

namespace vesk::widgets {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// A one-line field takes no line break. A text pasted or dropped into it
// keeps its lines on the one line, a blank for each break between them;
// breaks at its ends go (a cell copied from a sheet ends in one). The field
// holds the text so before anyone hears of the change.
class OneLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        if (std::none_of(input.cbegin(), input.cend(), isLineBreak))
            return Acceptable;
        QString out;
        out.reserve(input.size());
        bool pending = false;
        int at = -1;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (i == pos)
                at = int(out.size()) + (pending ? 1 : 0);
            const QChar c = input.at(i);
            if (isLineBreak(c)) {
                pending = !out.isEmpty();
                continue;
            }
            if (pending)
                out += u' ';
            pending = false;
            out += c;
        }
        input = out;
        pos = at < 0 ? int(out.size()) : std::min(at, int(out.size()));
        return Acceptable;
    }
};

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
        case QEvent::Close:
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            return holdCloseUnderModal(watched, event);
        case QEvent::Polish:
            // Every one-line field, unless it checks its text its own way
            // (a spin box's, a date's).
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->validator())
                edit->setValidator(new OneLine(edit));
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
        focusOnAShowingControl(w, mdiForm);
        if (window) {
            fitToScreen(w);
            dialogShown(w);
        }
    }

    // A window opens with the focus on a control the clerk sees and can use:
    // where the window put it, unless that control is on a page that does
    // not show or is disabled; then on the first such control in Tab order.
    // A window without a focus of its own gets its first control when it is
    // activated (a dialog its default button), but a work window in the MDI
    // area gets its first Tab stop whether it shows or not: it is given one
    // here.
    static void focusOnAShowingControl(QWidget* window, bool mdiForm)
    {
        auto usable = [window](const QWidget* c) {
            return c != window && window->isAncestorOf(c) && c->isVisibleTo(window) && c->isEnabled();
        };
        QWidget* focus = window->focusWidget();
        if (focus ? usable(focus) : !mdiForm)
            return;
        for (QWidget* c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain()) {
            if (usable(c) && (c->focusPolicy() & Qt::TabFocus)) {
                c->setFocus(Qt::OtherFocusReason);
                return;
            }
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
    // The control that takes the focus comes into view, by key or not.
    QObject::connect(qApp, &QApplication::focusChanged, rules, [](QWidget*, QWidget* now) {
        if (now)
            scrollIntoView(now);
    });
}

} // namespace vesk::widgets
