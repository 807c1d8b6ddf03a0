#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace vesk::packing_advice {

// A database value as the windows show it: Null as "", a number without
// trailing zeros (30, 40.5), anything else as its text.
QString fieldText(const QVariant& value);

// A date or date-time value (also ISO text from the embedded engine) as a
// date; a null date for Null or a text that is no date.
QDate dateOf(const QVariant& value);

// A date as the header labels show it: "dd-MMM-yyyy" with the English month,
// "" for a null date.
QString dateLabel(const QDate& date);

} // namespace vesk::packing_advice
