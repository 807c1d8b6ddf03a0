#include "platform/widgets/datepicker.h"

#include "platform/widgets/messages.h"
#include "platform/widgets/validated_field.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

namespace vesk::widgets {

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");
// The first and last dates both engines store.
const QDate kFirst(1753, 1, 1);
const QDate kLast(9999, 12, 31);

} // namespace

DatePicker::DatePicker(Messages& messages, QWidget* parent)
    : QLineEdit(parent)
    , messages_(messages)
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Digits only, each in its place: a key is never dropped or moved.
    setInputMask(QStringLiteral("99/99/9999;_"));
    drop_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop_->setToolTip(QStringLiteral("Calendar"));
    connect(drop_, &QAction::triggered, this, [this] { showCalendar(); });
    connect(this, &QLineEdit::textEdited, this, [this] { typed(); });
    ValidatedField::attach(this, [this] { return leave(); });
    setDate(QDate::currentDate());
}

QDate DatePicker::dateOf(const QString& shown)
{
    const QStringList parts = shown.split(u'/');
    if (parts.size() != 3)
        return {};
    QList<int> numbers;
    for (int i = 0; i < 3; ++i) {
        const QString digits = QString(parts[i]).remove(u'_').trimmed();
        const int width = i == 2 ? 4 : 2;
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (!ok || digits.isEmpty() || digits.size() > width || (i == 2 && digits.size() != 4))
            return {};
        numbers << n;
    }
    const QDate d(numbers[2], numbers[1], numbers[0]);
    return d.isValid() && d >= kFirst && d <= kLast ? d : QDate();
}

QAbstractButton* DatePicker::calendarButton() const
{
    for (QObject* o : drop_->associatedObjects()) {
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b;
    }
    return nullptr;
}

void DatePicker::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    setText(date.toString(kFormat));
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged(date_);
}

void DatePicker::typed()
{
    // Every whole date typed is taken at once; anything else waits for the
    // check when the box is left.
    if (displayText().contains(u'_'))
        return;
    const QDate d = dateOf(displayText());
    if (d.isValid() && d != date_) {
        date_ = d;
        emit dateChanged(date_);
    }
}

bool DatePicker::leave()
{
    const QString shown = displayText();
    const QDate d = dateOf(shown);
    if (d.isValid()) {
        setDate(d);
        return true;
    }
    const QDate kept = atEntry_.isValid() ? atEntry_ : date_;
    messages_.show(QStringLiteral("%1 is not a date (day/month/year). The date stays %2.")
                       .arg(shown, kept.toString(kFormat)),
                   Icon::Information);
    setDate(kept);
    selectAll();
    return false;
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    atEntry_ = date_;
    QLineEdit::focusInEvent(event);
    // Come in from the keyboard, the next date typed replaces the whole one.
    const Qt::FocusReason r = event->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)
        selectAll();
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    // F4 and Alt+Down drop the calendar down, as they drop a list: the
    // keyboard's way to pick a date.
    if (event->key() == Qt::Key_F4 || ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down)) {
        showCalendar();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    // "/" ends the day or the month typed so far ("1/2/2027"): what is left
    // of it is emptied, never kept from the date that was there.
    if (event->text() == QLatin1String("/") && !hasSelectedText()) {
        const int pos = cursorPosition();
        const int end = pos == 1 || pos == 2 ? 2 : pos == 4 || pos == 5 ? 5 : -1;
        if (end > 0) {
            setSelection(pos, end - pos);
            if (hasSelectedText())
                del();
            setCursorPosition(end + 1);
            typed();
        }
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DatePicker::step(int by)
{
    if (!isEnabled() || isReadOnly())
        return;
    // A text that is no whole date is not stepped: leaving the box says so.
    const QDate shown = dateOf(displayText());
    if (!shown.isValid())
        return;
    const int selected = selectionStart();
    const int selectionLength = selectedText().size();
    const int cursor = cursorPosition();
    const int at = selected >= 0 ? selected : cursor;
    const auto wrap = [](int value, int count) { return ((value - 1) % count + count) % count + 1; };
    int day = shown.day();
    int month = shown.month();
    int year = shown.year();
    if (at <= 2) {
        day = wrap(day + by, shown.daysInMonth());
    } else if (at <= 5) {
        month = wrap(month + by, 12);
    } else {
        year += by;
    }
    const QDate stepped(year, month, qMin(day, QDate(year, month, 1).daysInMonth()));
    if (!stepped.isValid() || stepped < kFirst || stepped > kLast)
        return;
    setDate(stepped);
    // The same part stays under the cursor for the next step.
    if (selectionLength > 0)
        setSelection(selected, selectionLength);
    else
        setCursorPosition(cursor);
}

void DatePicker::showCalendar()
{
    if (!isEnabled() || isReadOnly())
        return;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setLocale(locale());
    calendar->setDateRange(kFirst, kLast);
    const QDate shown = dateOf(displayText());
    calendar->setSelectedDate(shown.isValid() ? shown : date_);
    layout->addWidget(calendar);
    const auto pick = [this, popup](const QDate& d) {
        setDate(d);
        popup->close();
        setFocus(Qt::PopupFocusReason);
    };
    connect(calendar, &QCalendarWidget::activated, popup, pick);
    connect(calendar, &QCalendarWidget::clicked, popup, pick);
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
}

} // namespace vesk::widgets
