#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Text of report values. The formats are the report designer's ("DD/MM/YYYY",
// "dd-mmm-yyyy", "#,##0.00"...), applied with a fixed English locale so that
// output does not depend on the machine's locale.
namespace vesk::reporting {

// A date and time from a report value: a date or date-time value, or a text
// in one of the forms the database hands back ("2015-11-18 15:04:05",
// "2015-11-18", "25-Nov-2015", "18/11/2015 15:04:05"). Invalid when the value
// is none of these.
QDateTime toDateTime(const QVariant& value);

// A number from a report value: a number, or a text holding one.
bool toNumber(const QVariant& value, double* out);

// The value in the output format `format`. A date format applies to values
// that read as dates, a number format to values that read as numbers; any
// other value keeps its text. Null reads as "". An empty format gives the
// value's default text (displayText).
QString formatValue(const QVariant& value, const QString& format);

// The default text of a value: a date and time in the workstation's general
// form, a date alone as "dd/MM/yyyy", a number without needless decimals.
QString displayText(const QVariant& value);

// The workstation's fixed forms (an English workstation with day-first dates
// and a 24-hour clock).
QString generalDate(const QDateTime& dt); // "18/11/2015 15:04:05", the date alone at midnight
QString longTime(const QTime& t);         // "15:04:05"
QString shortTime(const QTime& t);        // "15:04"

// Converters for report fields that format in code.
QVariant asFormatted(const QVariant& value, const QString& format);
QVariant asGeneralDate(const QVariant& value);

} // namespace vesk::reporting
