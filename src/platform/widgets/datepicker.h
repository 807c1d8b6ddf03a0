#pragma once

#include <QDateEdit>

namespace vesk::widgets {

// A date criterion: a date box with a drop-down calendar, showing the date
// day first ("dd/MM/yyyy") whatever the machine's locale.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
};

} // namespace vesk::widgets
