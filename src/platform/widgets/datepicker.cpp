#include "platform/widgets/datepicker.h"

#include <QLocale>

namespace vesk::widgets {

DatePicker::DatePicker(QWidget* parent)
    : QDateEdit(parent)
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

} // namespace vesk::widgets
