#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

// Text of report values. The formats are the report designer's ("DD/MM/YYYY",
// "dd-mmm-yyyy", "#,##0.00"...), applied with a fixed English locale so that
// output does not depend on the machine's locale.
namespace vesk::reporting {

// A number from a report value: a number, or a text holding one.
bool toNumber(const QVariant& value, double* out);

// Whether the value is of a number type (not a text holding digits).
bool isNumeric(const QVariant& value);

// An output format read once, for formatting many values with it.
class ValueFormat {
public:
    ValueFormat(); // no format: the value's default text
    explicit ValueFormat(const QString& format);

    const QString& text() const;
    bool isEmpty() const;
    // A date format ("DD/MM/YYYY"), as opposed to a number format ("0.00").
    bool isDate() const;

    // The value in this format. A date format applies to values that read
    // as dates (a date or date-time value, or a text in one of the forms of
    // db::decodeDateTime, also the day-first ones), a number format to
    // values that read as numbers; any other value keeps its default text.
    // Null reads as "".
    QString apply(const QVariant& value) const;

    // The spreadsheet number format that shows a number as apply() does;
    // "General" for no format. Only for formats that are not date formats.
    const QString& spreadsheetFormat() const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> d_;
};

// The value in the output format `format` (see ValueFormat::apply).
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
// A date or date-time value in the general form; any other value as it is.
QVariant asGeneralDate(const QVariant& value);

} // namespace vesk::reporting
