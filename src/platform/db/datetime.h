#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <optional>

// The one decoder of dates and times read from either engine. SQL Server
// (ODBC) hands back typed values, or text such as "2015-11-18 15:04:05.1230000"
// where the driver does not know the type; the embedded engine hands back the
// ISO text the program stored ("2015-11-18 15:04:05", "2015-11-18").
namespace vesk::db {

// A date and time as stored: the wall-clock fields, no time zone. Decoding
// never asks for the workstation's time zone, so a report of many rows does
// not pay for a zone look-up per value.
struct DateTime {
    QDate date;
    QTime time{0, 0}; // midnight for a value without a time of day

    // The same wall-clock time as a local QDateTime (one zone look-up).
    QDateTime toLocal() const { return QDateTime(date, time); }
    bool operator==(const DateTime&) const = default;
};

// Which texts read as dates.
enum class DateTexts {
    // Only what the engines hand back: "yyyy-MM-dd", optionally followed by
    // " HH:mm", " HH:mm:ss" or " HH:mm:ss.f" with 1 to 9 digits of fraction
    // ('T' may stand for the blank).
    Database,
    // Also the day-first texts that windows stored in text columns and that
    // users type: "18/11/2015", "18/11/2015 15:04:05", "25-Nov-2015",
    // "25-Nov-2015 15:04:05", "25-Nov-15" (day and month with one or two
    // digits, hours with one or two).
    AlsoEntered,
};

// The date and time of a database value: a QDateTime or QDate value, or a text
// in one of the forms of `texts` (blanks around it ignored). Nothing for Null,
// an empty text, a number, or a text in no such form or with an impossible
// date or time.
std::optional<DateTime> decodeDateTime(const QVariant& value, DateTexts texts = DateTexts::Database);

} // namespace vesk::db
