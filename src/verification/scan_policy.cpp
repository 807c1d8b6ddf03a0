#include "verification/scan_policy.h"

#include "platform/db/datetime.h"
#include "platform/db/dialect.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QLocale>

namespace vesk::verification {

QString labelText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (const auto dt = db::decodeDateTime(value))
        return QLocale(QLocale::English).toString(dt->date, QStringLiteral("dd-MMM-yyyy"));
    return value.toString();
}

QHash<QString, QString> headerOf(const db::RowSet& rs)
{
    QHash<QString, QString> header;
    for (int c = 0; c < rs.columnCount(); ++c)
        header.insert(rs.columns().at(c).toUpper(), labelText(rs.value(0, c)));
    return header;
}

bool ScanPolicy::isDuplicate(const ScanSession& session, const QString& boxId) const
{
    return session.rows.rowsOfBoxId(boxId) > 0;
}

bool Qa2Policy::hasShipPrefix(const QString& label) const
{
    return label.startsWith(QLatin1String("1SR"));
}

QString Qa2Policy::cutScanKey(const QString& label, const ScanFields&)
{
    return label.mid(3, 16);
}

bool Qa2Policy::nextOrOpenBox(int n, int last, bool lastBoxOpen)
{
    // The next outer box, or the one still being filled (after a restart).
    return n == last + 1 || (n == last && lastBoxOpen);
}

bool Qa2Policy::inSequence(int n, int last, bool lastBoxOpen) const
{
    return nextOrOpenBox(n, last, lastBoxOpen);
}

std::optional<ScanOrder> Qa2Policy::lookupOrder(const QString& key, const ScanFields&)
{
    const db::RowSet rs = store_.lookupOrder(key);
    if (rs.isEmpty())
        return std::nullopt;
    ScanOrder order;
    order.header = headerOf(rs);
    order.totalQty = store_.GetTotalQtyByShipId(key);
    return order;
}

qint64 Qa2Policy::totalBoxQty(const QString& key, int outerBox, const ScanFields&)
{
    return store_.GetTotalQtyByShipIdOuterBox(key, outerBox);
}

QString Qa2Policy::lotOf(const QString& boxId, const ScanFields&)
{
    return boxId.mid(2, 10);
}

bool Qa2Policy::isValidBox(const ScanSession& session, const QString& boxId)
{
    return store_.IsValidBoxId(boxId, session.fields.ship, session.currentOuterBox(), 3, 10, boxId.mid(2, 10));
}

QString Qa2Policy::cutQuantity(const QString& label, const ScanFields&)
{
    return label.mid(1);
}

bool Qa2Policy::quantityTooLarge(const ScanSession& session, qint64 qty)
{
    return qty > session.balBoxQty.value_or(0);
}

QString Qa2Policy::summaryInvoiceNo(const ScanSession& session) const
{
    return session.header.value(QStringLiteral("INVOICE_NO"));
}

BoundQuery Qa2Policy::qa2ReportQuery(const db::Dialect& d, const QString& shipNo)
{
    const QString sql
        = QStringLiteral("SELECT A.SHIP_NO, A.INVOICE_NO, A.PA_SO_NO AS SALES_ORDER, A.PA_LINE AS LINE_ITEM, C.CUST_PART_NO, "
                         "A.PA_DATE, A.PA_SHIP_DATE, C.CUST_PO_NO, A.PA_SHIP_TO AS SHIPTO_CUST, A.PA_CURRENCY AS CURRENCY_CODE, "
                         "A.PA_DEVICE_TYPE AS DEVICE_TYPE, A.PA_TOTAL_ORDER_QTY AS TOTAL_QTY, B.OUTER_BOX, "
                         "B.BOX_ID, B.LOT_NO, B.QTY, B.SCAN_BY, %1 AS SCAN_BY1, B.CREATE_DATE "
                         "FROM tQA2_PACKING_ADVICE_MASTER A INNER JOIN tQA2_QA2_DETAILS B ON A.SHIP_NO = B.SHIP_NO "
                         "LEFT OUTER JOIN %2 C ON C.SHIP_NO = A.SHIP_NO WHERE A.SHIP_NO = ?")
              .arg(d.concat({QStringLiteral("B.SCAN_BY"), QStringLiteral("' on'")}),
                   d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")));
    return {sql, {shipNo}};
}

BoundQuery Qa2Policy::printQuery(const ScanSession& session) const
{
    return qa2ReportQuery(store_.dialect(), session.fields.ship);
}

} // namespace vesk::verification
