#include "platform/widgets/accessible_names.h"

#include "platform/widgets/datepicker.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vesk::widgets {

namespace {

// A list as screen readers and UI automation see it: named by its caption,
// its entry as its value. (Qt's own interface names a list by its current
// entry on Linux, so "PDF" or "ALL" would stand for the caption and change
// with every choice.)
class AccessibleList : public QAccessibleWidget {
public:
    explicit AccessibleList(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return combo()->accessibleName();
        case QAccessible::Value:
            return combo()->isEditable() && combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.collapsed = !s.expanded;
        s.editable = combo()->isEditable();
        return s;
    }

    // The drop-down list, then the edit field of a list one may type into.
    int childCount() const override { return combo()->isEditable() && combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    // A list one may type into is its edit's focus proxy: the edit is what
    // holds the focus for it, and what a screen reader reads.
    QAccessibleInterface* focusChild() const override
    {
        if (combo()->isEditable() && combo()->lineEdit() && combo()->hasFocus())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return QAccessibleWidget::focusChild();
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* accessibleList(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox"))
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return new AccessibleList(combo);
    return nullptr;
}

// Lists read by their name from now on, the lists of `form` too, whose
// interfaces Qt may have made while building them.
void listsReadByName(QWidget* form)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleList);
        return true;
    }();
    Q_UNUSED(installed);
    for (QComboBox* combo : form->findChildren<QComboBox*>()) {
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(combo);
        if (made && !dynamic_cast<AccessibleList*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}


bool namesItself(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QAbstractItemView*>(w);
}

// A label that captions a control, not one that shows a value (the value
// labels are named "lbl..." after the designed forms).
bool isCaption(const QLabel* l)
{
    return !l->text().trimmed().isEmpty() && !l->objectName().startsWith(QLatin1String("lbl"))
           && l->textFormat() != Qt::RichText;
}

int overlap(int a1, int a2, int b1, int b2)
{
    return qMin(a2, b2) - qMax(a1, b1);
}

// Where a caption's text stands in its container: a label's box may reach
// under the field beside it, its text does not.
QRect textArea(const QLabel* l)
{
    const QRect box = l->geometry();
    QString shown = l->text().simplified();
    shown.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
    const int advance = l->fontMetrics().horizontalAdvance(shown) + 2 * l->margin() + qMax(0, l->indent());
    if (advance >= box.width())
        return box;
    QRect text = box;
    if (l->alignment() & Qt::AlignRight)
        text.setLeft(box.right() - advance + 1);
    else if (l->alignment() & Qt::AlignHCenter)
        text = QRect(box.center().x() - advance / 2, box.top(), advance, box.height());
    else
        text.setWidth(advance);
    return text;
}

// The caption on the left of `w` in its row, else the nearest one above it
// over its columns (right above a grid: a caption further up belongs to the
// fields there).
const QLabel* captionLabelOf(const QWidget* w, bool* isAbove)
{
    const QWidget* container = w->parentWidget();
    if (!container)
        return nullptr;
    const QRect r = w->geometry();
    const bool grid = qobject_cast<const QAbstractItemView*>(w) != nullptr;
    const QLabel* left = nullptr;
    const QLabel* above = nullptr;
    for (QObject* o : container->children()) {
        auto* l = qobject_cast<const QLabel*>(o);
        if (!l || !isCaption(l) || (l->isHidden() && !w->isHidden()))
            continue;
        const QRect c = textArea(l);
        const int rows = overlap(c.top(), c.bottom(), r.top(), r.bottom());
        if (c.left() < r.left() && c.right() <= r.left() + 2 && rows >= qMin(c.height(), r.height()) / 2) {
            if (!left || c.right() > textArea(left).right())
                left = l;
        } else if (c.bottom() <= r.top() + 2 && r.top() - c.bottom() <= (grid ? 5 : 2 * r.height())
                   && overlap(c.left(), c.right(), r.left(), r.right()) > 0) {
            if (!above || c.bottom() > textArea(above).bottom())
                above = l;
        }
    }
    *isAbove = !left && above;
    return left ? left : above;
}

// The caption of `w` as a clerk reads it. A caption above a field may run
// over several lines, each its own label, stacked at one left edge with less
// than a line between them: it is read whole, from its first line (the
// approval's password box is read by the request for the approval code,
// not by the line right above it).
QString captionOf(const QWidget* w)
{
    bool isAbove = false;
    const QLabel* line = captionLabelOf(w, &isAbove);
    if (!line)
        return {};
    QStringList lines{captionAsName(line->text())};
    while (isAbove) {
        const QRect at = textArea(line);
        const QLabel* up = nullptr;
        for (QObject* o : w->parentWidget()->children()) {
            auto* l = qobject_cast<const QLabel*>(o);
            if (!l || l == line || !isCaption(l) || (l->isHidden() && !line->isHidden()))
                continue;
            const QRect c = textArea(l);
            const int gap = at.top() - c.bottom();
            if (qAbs(c.left() - at.left()) <= 2 && gap >= -2 && gap < c.height() && (!up || c.bottom() > textArea(up).bottom()))
                up = l;
        }
        if (!up || lines.size() >= 8)
            break;
        lines.prepend(captionAsName(up->text()));
        line = up;
    }
    return lines.join(u' ');
}

QString nameFor(QWidget* w, const QList<QLabel*>& labels)
{
    for (const QLabel* l : labels) {
        if (l->buddy() == w && !l->text().isEmpty())
            return captionAsName(l->text());
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button && !button->text().isEmpty())
        return captionAsName(button->text());
    const QString captionText = captionOf(w);
    if (button && !button->toolTip().isEmpty())
        return captionText.isEmpty() ? button->toolTip() : button->toolTip() + u' ' + captionText;
    return captionText;
}

} // namespace

bool insideCompound(const QWidget* w, const QWidget* form)
{
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

QString captionAsName(const QString& caption)
{
    QString s = caption;
    s.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
    s = s.simplified();
    while (s.endsWith(u':'))
        s.chop(1);
    return s.trimmed();
}

void nameControls(QWidget* form)
{
    listsReadByName(form);
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!namesItself(w) || !w->accessibleName().isEmpty() || insideCompound(w, form))
            continue;
        const QString name = nameFor(w, labels);
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
    // The edit inside a list one may type into takes the focus for it, so
    // it is what a screen reader reads: it carries the list's name.
    for (QComboBox* combo : form->findChildren<QComboBox*>()) {
        QLineEdit* edit = combo->lineEdit();
        if (edit && edit->accessibleName().isEmpty() && !combo->accessibleName().isEmpty())
            edit->setAccessibleName(combo->accessibleName());
    }
    // A date box's calendar button after its date box: "Ship Date calendar".
    for (DatePicker* date : form->findChildren<DatePicker*>()) {
        QAbstractButton* button = date->calendarButton();
        if (button && button->accessibleName().isEmpty() && !date->accessibleName().isEmpty())
            button->setAccessibleName(date->accessibleName() + QStringLiteral(" calendar"));
    }
}

} // namespace vesk::widgets
