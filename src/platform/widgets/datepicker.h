#pragma once

#include <QDate>
#include <QLineEdit>

class QAbstractButton;
class QAction;

namespace vesk::widgets {

class Messages;

// A date box with a drop-down calendar, showing the date day first
// ("dd/MM/yyyy") whatever the machine's locale. The clerk types the date as
// it reads; a text that is no date (31/02/2026, an unfinished one) is
// refused when the box is left: it says so, keeps the date it had and
// keeps the focus. Nothing typed is ever taken as another date.
//
// Up and Down step the day, month or year under the cursor (the day when
// the whole date is selected), each within its own range, so a step never
// changes a part the clerk did not point at: the day after the month's last
// is the 1st of the same month, the month after December is January of the
// same year. A month or
// year step that would make a day the month does not have (31/01 and one
// month on) lands on the month's last day (28/02 or 29/02).
class DatePicker : public QLineEdit {
    Q_OBJECT
public:
    explicit DatePicker(Messages& messages, QWidget* parent = nullptr);

    QDate date() const { return date_; }
    // An invalid date changes nothing.
    void setDate(const QDate& date);

    // The date a shown text stands for ("1_/2_/2026" reads as 01/02/2026),
    // or an invalid date.
    static QDate dateOf(const QString& shown);

    // The button at the box's end that drops the calendar down.
    QAbstractButton* calendarButton() const;

signals:
    void dateChanged(const QDate& date);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typed();
    bool leave();
    void showCalendar();
    // One step up (+1) or down (-1) of the part under the cursor.
    void step(int by);

    Messages& messages_;
    QAction* drop_ = nullptr;
    QDate date_;
    QDate atEntry_; // what it held when the clerk came in
};

} // namespace vesk::widgets
