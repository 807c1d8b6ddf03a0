/*
 * Holds small helpers shared by the windows: writing the error log, reading the server clock,
 * reading customers from the plant system, rounding up and normalizing entered text. Each database
 * helper takes the caller's Database and issues one statement with bound parameters.
 */
#include "frame/shared_procedures.h"

#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/errors.h"

#include <cmath>
#include <limits>

namespace vesk {

void WriteErrorLog(db::Database& db, const QDateTime& errorDate, const QString& shipNo, const QString& outerBox,
                   const QString& errorMessage, const QString& userId)
{
    db.exec(QStringLiteral("INSERT INTO tQA2_ERROR_MASTER (ERROR_DATE, SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {errorDate, shipNo, outerBox, errorMessage, userId});
}

QDateTime GetServerDate(db::Database& db)
{
    // Selects the dialect's current-time expression. A result that cannot be decoded throws
    // instead of returning an invalid date.
    const auto dt = db::decodeDateTime(db.scalar(QStringLiteral("SELECT ") + db.dialect().now()));
    if (!dt)
        throw DbError(QStringLiteral("The database server did not return its date."));
    // Converted to local time, so callers compare it with local times.
    return dt->toLocal();
}

QStringList CustomerIds(db::Database& db)
{
    // Reads the view by its name as written, while GetCustomerInfo passes its table through the
    // dialect's zqObject mapping.
    const db::RowSet rs = db.query(QStringLiteral("SELECT cust_id FROM vqa2_zq_customer_master ORDER BY cust_id"));
    QStringList ids;
    for (int i = 0; i < rs.size(); ++i)
        ids << rs.text(i, QStringLiteral("cust_id"));
    return ids;
}

db::RowSet GetCustomerInfo(db::Database& db, const QString& customerId)
{
    return db.query(QStringLiteral("SELECT cust_name, currency_code FROM %1 WHERE cust_id = ?")
                        .arg(db.dialect().zqObject(QStringLiteral("tzq_customer_master"))),
                    {customerId});
}

qint32 RoundUp(double value)
{
    // For example, 2.1 gives 3, -2.5 gives -2, and 3e9, infinity or NaN throw because they fall
    // outside qint32.
    const double c = std::ceil(value);
    if (!std::isfinite(c) || c < std::numeric_limits<qint32>::min() || c > std::numeric_limits<qint32>::max())
        throw VeskError(QStringLiteral("Overflow"));
    return static_cast<qint32>(c) + 0; // + 0 turns -0 into 0
}

QVariant NullIfEmpty(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    // Only spaces are trimmed: a tab or line break typed or scanned stays.
    int b = 0;
    int e = static_cast<int>(text.size());
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace vesk
