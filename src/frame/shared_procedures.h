#pragma once

#include "platform/db/rowset.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class QComboBox;

namespace vesk::db {
class Database;
}

namespace vesk {

// One error-log row for a rejected box or quantity of a scan window.
void WriteErrorLog(db::Database& db, const QDateTime& errorDate, const QString& shipNo, const QString& outerBox,
                   const QString& errorMessage, const QString& userId);

// The database server's current date and time.
QDateTime GetServerDate(db::Database& db);

// Fills a combo box with the customer ids, ascending.
void FillCustomerCombo(db::Database& db, QComboBox* combo);

// cust_name and currency_code of one customer of the plant system; empty
// when the customer does not exist.
db::RowSet GetCustomerInfo(db::Database& db, const QString& customerId);

// The smallest whole number not below the argument. Throws VeskError when
// the result does not fit 32 bits.
qint32 RoundUp(double value);

// "P" + yyMM of `today` + the next five-digit sequence of that month over
// all picking lists. Throws VeskError when the month has used all 99999.
QString NewPickingListNo(db::Database& db, const QDate& today = QDate::currentDate());

// Null for the empty text, otherwise the text without outer spaces.
QVariant NullIfEmpty(const QString& text);

} // namespace vesk
