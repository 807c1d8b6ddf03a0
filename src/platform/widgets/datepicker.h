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

    Messages& messages_;
    QAction* drop_ = nullptr;
    QDate date_;
    QDate atEntry_; // what it held when the clerk came in
};

} // namespace vesk::widgets
