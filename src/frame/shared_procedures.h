#pragma once

#include "platform/db/rowset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vesk::db {
class Database;
}

namespace vesk {

// One error-log row for a rejected box or quantity of a scan window.
void WriteErrorLog(db::Database& db, const QDateTime& errorDate, const QString& shipNo, const QString& outerBox,
                   const QString& errorMessage, const QString& userId);

// The database server's current date and time.
QDateTime GetServerDate(db::Database& db);

// The customer ids of the plant system, ascending (the customer lists of
// the windows).
QStringList CustomerIds(db::Database& db);

// cust_name and currency_code of one customer of the plant system; empty
// when the customer does not exist.
db::RowSet GetCustomerInfo(db::Database& db, const QString& customerId);

// The smallest whole number not below the argument. Throws VeskError when
// the result does not fit 32 bits.
qint32 RoundUp(double value);

// Null for the empty text, otherwise the text without outer spaces.
QVariant NullIfEmpty(const QString& text);

} // namespace vesk
