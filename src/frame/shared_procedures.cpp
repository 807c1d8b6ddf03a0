#include "frame/shared_procedures.h"

#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/errors.h"

#include <QComboBox>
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
    const auto dt = db::decodeDateTime(db.scalar(QStringLiteral("SELECT ") + db.dialect().now()));
    if (!dt)
        throw DbError(QStringLiteral("The database server did not return its date."));
    return dt->toLocal();
}

void FillCustomerCombo(db::Database& db, QComboBox* combo)
{
    const db::RowSet rs = db.query(QStringLiteral("SELECT cust_id FROM vqa2_zq_customer_master ORDER BY cust_id"));
    combo->clear();
    for (int i = 0; i < rs.size(); ++i)
        combo->addItem(rs.text(i, QStringLiteral("cust_id")));
}

db::RowSet GetCustomerInfo(db::Database& db, const QString& customerId)
{
    return db.query(QStringLiteral("SELECT cust_name, currency_code FROM %1 WHERE cust_id = ?")
                        .arg(db.dialect().zqObject(QStringLiteral("tzq_customer_master"))),
                    {customerId});
}

qint32 RoundUp(double value)
{
    const double c = std::ceil(value);
    if (!std::isfinite(c) || c < std::numeric_limits<qint32>::min() || c > std::numeric_limits<qint32>::max())
        throw VeskError(QStringLiteral("Overflow"));
    return static_cast<qint32>(c) + 0; // + 0 turns -0 into 0
}

QString NewPickingListNo(db::Database& db, const QDate& today)
{
    const db::Dialect& d = db.dialect();
    const QString yymm = today.toString(QStringLiteral("yyMM"));
    const QString seq = d.toInt(d.substring(QStringLiteral("pl_no"), 15, 5));
    const QString sql = QStringLiteral("SELECT MAX(%1) AS number FROM tQA2_PL_MASTER WHERE %2 = ? AND %3 = ?")
                            .arg(seq, d.substring(QStringLiteral("pl_no"), 11, 2), d.substring(QStringLiteral("pl_no"), 13, 2));
    const QVariant highest = db.scalar(sql, {yymm.left(2), yymm.mid(2, 2)});
    const qint64 next = highest.isNull() ? 1 : highest.toLongLong() + 1;
    if (next > 99999)
        throw VeskError(QStringLiteral("All 99999 picking list numbers of %1 are used. No new picking list can be numbered this month.")
                            .arg(today.toString(QStringLiteral("MM/yyyy"))));
    return QStringLiteral("P") + yymm + QStringLiteral("%1").arg(next, 5, 10, QLatin1Char('0'));
}

QVariant NullIfEmpty(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    // VB's Trim removes spaces only.
    int b = 0;
    int e = static_cast<int>(text.size());
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace vesk
