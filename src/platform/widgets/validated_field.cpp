#include "platform/widgets/validated_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace vesk::widgets {

namespace {

// The window a control belongs to: its top-level window, or the form inside
// an MDI sub-window.
QWidget* formOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p;
    }
    return nullptr;
}

// Eats the mouse press that is being delivered to the control that took the
// focus from a field whose check refused, and its release: that control's
// click must not happen.
class ClickEater : public QObject {
public:
    static void eatClickOn(QWidget* target)
    {
        auto* e = new ClickEater(target);
        qApp->installEventFilter(e);
        // Without a press in flight (the focus moved otherwise) it goes at once.
        QTimer::singleShot(0, e, [e] {
            if (!e->pressed_) {
                qApp->removeEventFilter(e);
                e->deleteLater();
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != target_.data())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed_ = true;
            return true;
        case QEvent::MouseButtonRelease:
            if (!pressed_)
                return false;
            qApp->removeEventFilter(this);
            deleteLater();
            return true;
        default:
            return false;
        }
    }

private:
    explicit ClickEater(QWidget* target) : target_(target) {}
    QPointer<QWidget> target_;
    bool pressed_ = false;
};

// Failures caught by the program's guard so far.
quint64 failuresCaught = 0;

QString textOf(const QWidget* field)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    return QString();
}

// What an input of a check holds, as far as the check can read it.
QVariant valueOf(const QWidget* input)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(input))
        return button->isChecked();
    return textOf(input);
}

} // namespace

ValidatedField::ValidatedField(QWidget* field, RoutedCheck check)
    : QObject(field)
    , field_(field)
    , check_(std::move(check))
{
    setObjectName(QStringLiteral("ValidatedField"));
    field_->installEventFilter(this);
    seenText_ = textOf(field_);
    // What the user types is compared with the checked text when the field
    // is left; any other change (the window's own, a list entry chosen) lets
    // the checked text go, so that it is checked again if it comes back.
    // An edit tells it was typed before the change itself is told.
    const auto typed = [this](const QString& text) { typed_ = text; };
    if (auto* edit = qobject_cast<QLineEdit*>(field_)) {
        connect(edit, &QLineEdit::textEdited, this, typed);
        connect(edit, &QLineEdit::textChanged, this, &ValidatedField::textChanged);
    } else if (auto* combo = qobject_cast<QComboBox*>(field_)) {
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, typed);
        connect(combo, &QComboBox::currentTextChanged, this, &ValidatedField::textChanged);
        connect(combo, &QComboBox::editTextChanged, this, &ValidatedField::textChanged);
    }
}

ValidatedField* ValidatedField::attach(QWidget* field, Check check)
{
    return attachRouted(field, [check = std::move(check)] { return Outcome{check ? check() : true, nullptr}; });
}

ValidatedField* ValidatedField::attachRouted(QWidget* field, RoutedCheck check)
{
    if (ValidatedField* existing = of(field)) {
        existing->check_ = std::move(check);
        return existing;
    }
    return new ValidatedField(field, std::move(check));
}

ValidatedField* ValidatedField::of(const QWidget* field)
{
    return field ? field->findChild<ValidatedField*>(QStringLiteral("ValidatedField"), Qt::FindDirectChildrenOnly) : nullptr;
}

void ValidatedField::noteFailure()
{
    ++failuresCaught;
}

quint64 ValidatedField::failuresNoted()
{
    return failuresCaught;
}

bool ValidatedField::validate()
{
    if (running_)
        return false;
    running_ = true;
    const quint64 failuresBefore = failuresCaught;
    QPointer<ValidatedField> self(this);
    Outcome outcome = check_ ? check_() : Outcome{};
    if (self) {
        running_ = false;
        // Only a check that ran to its end and took the text checked it (a
        // look-up that failed did not): the text as the check left it, a key
        // it cut from a label included.
        ranToEnd_ = failuresCaught == failuresBefore;
        // A check that could not finish keeps the keyboard in its field,
        // whatever its own answer would have been: the text was not checked.
        if (!ranToEnd_)
            outcome.pass = false;
        route_ = outcome.pass ? outcome.focusTo : nullptr;
        routeAlways_ = outcome.pass && outcome.always;
        const bool taken = ranToEnd_ && outcome.taken.value_or(outcome.pass);
        // One check of several fields holds for all of them, or for none.
        QList<ValidatedField*> all{this};
        for (const QPointer<ValidatedField>& partner : partners_) {
            if (partner)
                all << partner.data();
        }
        for (ValidatedField* vf : all) {
            if (taken)
                vf->markChecked();
            else
                vf->letGo();
        }
    }
    return outcome.pass;
}

bool ValidatedField::takeInPlace()
{
    // A text already taken is not taken again (a reader's Enter and a
    // second press of Enter).
    if (isChecked() || takenInPlace())
        return true;
    if (!validate())
        return false;
    route_ = nullptr;
    // A run that failed is run again by the next Enter or departure.
    inPlace_ = ranToEnd_;
    inPlaceText_ = textOf(field_);
    return true;
}

bool ValidatedField::takenInPlace() const
{
    return inPlace_ && textOf(field_) == inPlaceText_;
}

void ValidatedField::textChanged()
{
    const QString text = textOf(field_);
    seenText_ = text;
    // Typed, or made by the field itself while it handles a key (a list's
    // completion of what is typed, an arrow key's next entry); a combo box
    // tells the same change twice: compared when the field is left.
    if (keyUnderWay_ || (typed_ && *typed_ == text))
        return;
    windowChangedText();
}

void ValidatedField::noteUnseenChange()
{
    // A text set while the field's signals were blocked (a window that
    // refills a list quietly) is the window's own change too; it shows before
    // the next key, focus or departure.
    const QString text = textOf(field_);
    if (text == seenText_)
        return;
    seenText_ = text;
    windowChangedText();
}

void ValidatedField::windowChangedText()
{
    typed_.reset();
    // The check's own changes and putText count when they are done.
    if (running_ || putting_)
        return;
    letGo();
    inPlace_ = false;
}

void ValidatedField::markChecked()
{
    checked_ = true;
    checkedText_ = textOf(field_);
    checkedInputs_.clear();
    for (const QPointer<QWidget>& input : inputs_)
        checkedInputs_ << valueOf(input);
}

void ValidatedField::letGo()
{
    checked_ = false;
    checkedText_.clear();
    checkedInputs_.clear();
}

bool ValidatedField::inputsAsChecked() const
{
    for (int i = 0; i < inputs_.size(); ++i) {
        if (inputs_[i] && valueOf(inputs_[i]) != checkedInputs_.value(i))
            return false;
    }
    return true;
}

bool ValidatedField::isChecked() const
{
    return checked_ && textOf(field_) == checkedText_ && inputsAsChecked();
}

void ValidatedField::alsoReads(const QList<QWidget*>& inputs)
{
    for (QWidget* input : inputs) {
        if (input)
            inputs_ << input;
    }
    if (checked_)
        markChecked();
}

void ValidatedField::oneCheck(const QList<QWidget*>& fields)
{
    QList<ValidatedField*> checks;
    for (QWidget* field : fields) {
        if (ValidatedField* vf = of(field))
            checks << vf;
    }
    for (ValidatedField* vf : checks) {
        QList<QWidget*> others;
        for (ValidatedField* other : checks) {
            if (other != vf) {
                others << other->field_;
                vf->partners_ << other;
            }
        }
        vf->alsoReads(others);
    }
}

void ValidatedField::putText(QLineEdit* field, const QString& text)
{
    if (field->text() == text)
        return;
    ValidatedField* vf = of(field);
    if (vf)
        vf->putting_ = true;
    field->setText(text);
    if (vf) {
        vf->putting_ = false;
        vf->markChecked();
    }
}

void ValidatedField::filledFromRecord(const QList<QWidget*>& fields)
{
    // Every text first is in place: each check's inputs are read as they
    // now stand.
    for (QWidget* field : fields) {
        if (ValidatedField* vf = of(field)) {
            vf->noteUnseenChange();
            vf->markChecked();
        }
    }
}

void ValidatedField::markPassed()
{
    // Covers the focus change that follows at once, also for a check that
    // did not take the text.
    passed_ = true;
    QTimer::singleShot(0, this, [this] { passed_ = false; });
}

bool ValidatedField::departureAllowed()
{
    if (running_)
        return false;
    noteUnseenChange();
    if (passed_ || isChecked() || takenInPlace())
        return true;
    if (!validate())
        return false;
    markPassed();
    return true;
}

bool ValidatedField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        noteUnseenChange();
        keyUnderWay_ = true;
        break;
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        noteUnseenChange();
        keyUnderWay_ = false;
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Tab (also the Tab that Enter becomes) is checked before the focus
        // moves.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            route_ = nullptr;
            if (!departureAllowed())
                return true;
            // A routed check sends the focus to its control instead of the
            // next one, at once, before the next key arrives.
            if (QWidget* to = route_.data(); to && to != field_) {
                route_ = nullptr;
                to->setFocus(Qt::OtherFocusReason);
                return true;
            }
            return false;
        }
        return false;
    }
    case QEvent::FocusIn:
        passed_ = false;
        inPlace_ = false;
        return false;
    case QEvent::FocusOut:
        break;
    default:
        return false;
    }

    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        break;
    default:
        // Another window, a menu, a popup, or the program moving the focus
        // itself: no departure by the user.
        return false;
    }
    if (passed_) {
        passed_ = false;
        return false;
    }
    if (running_ || !field_->isVisible() || !field_->isEnabled() || isChecked() || takenInPlace())
        return false;
    QWidget* to = QApplication::focusWidget();
    if (to && formOf(to) != formOf(field_))
        return false;
    const bool mouse = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    QPointer<QWidget> field(field_);
    const bool passed = validate();
    if (!field)
        return false;
    if (passed) {
        // A route that holds however the field is left takes the focus from
        // the clicked control, which still gets its click.
        QWidget* routeTo = route_.data();
        if (routeTo && routeAlways_ && routeTo != field_ && routeTo != to && routeTo->isEnabled() && routeTo->isVisible()) {
            route_ = nullptr;
            routeTo->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    if (mouse && to)
        ClickEater::eatClickOn(to);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

ValidatedField* ValidatedField::pendingIn(QWidget* anyWidget)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !anyWidget || formOf(focus) != formOf(anyWidget))
        return nullptr;
    QWidget* form = formOf(focus);
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (ValidatedField* vf = of(w))
            return vf;
        if (w == form)
            break;
    }
    return nullptr;
}

bool ValidatedField::settle(QWidget* anyWidget)
{
    ValidatedField* vf = pendingIn(anyWidget);
    return !vf || vf->departureAllowed();
}

void ValidatedField::onClick(QAbstractButton* button, std::function<void()> action)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button, action = std::move(action)] {
        if (!settle(button))
            return;
        // The check has run for this click only: a field that still holds
        // the focus after the action is checked again when it is left.
        QPointer<ValidatedField> pending(pendingIn(button));
        action();
        if (pending)
            pending->passed_ = false;
    });
}

} // namespace vesk::widgets
