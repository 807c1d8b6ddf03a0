#include "verification/scan_policy.h"

#include "platform/db/datetime.h"
#include "platform/db/dialect.h"
#include "reports/shipment_dialogs.h"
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

bool Qa2Policy::nextOrOpenBox(int n, int last, bool boxOpen)
{
    // The next outer box, or the one still being filled (after a restart).
    return n == last + 1 || (n == last && boxOpen);
}

bool Qa2Policy::inSequence(int n, int last, bool boxOpen) const
{
    return nextOrOpenBox(n, last, boxOpen);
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

db::BoundStatement Qa2Policy::printQuery(const ScanSession& session) const
{
    return reports::qa2ReportQuery(store_.dialect(), session.fields.ship);
}

} // namespace vesk::verification
