#include "picking_list/picking_list_no.h"

#include "platform/db/database.h"
#include "platform/errors.h"

namespace vesk::picking_list {

QString NewPickingListNo(db::Database& db, const QDate& today)
{
    const db::Dialect& d = db.dialect();
    const QString yymm = today.toString(QStringLiteral("yyMM"));
    const QString seq = d.toInt(d.substring(QStringLiteral("pl_no"), 15, 5));
    // Inside a save's transaction the rows read stay locked until it ends,
    // so a second workstation's save waits and then sees this number.
    const QString sql = QStringLiteral("SELECT MAX(%1) AS number FROM tQA2_PL_MASTER%2 WHERE %3 = ? AND %4 = ?")
                            .arg(seq, d.holdLock(), d.substring(QStringLiteral("pl_no"), 11, 2),
                                 d.substring(QStringLiteral("pl_no"), 13, 2));
    const QVariant highest = db.scalar(sql, {yymm.left(2), yymm.mid(2, 2)});
    const qint64 next = highest.isNull() ? 1 : highest.toLongLong() + 1;
    if (next > 99999)
        throw VeskError(QStringLiteral("All 99999 picking list numbers of %1 are used. No new picking list can be numbered this month.")
                            .arg(today.toString(QStringLiteral("MM/yyyy"))));
    return QStringLiteral("P") + yymm + QStringLiteral("%1").arg(next, 5, 10, QLatin1Char('0'));
}

} // namespace vesk::picking_list
