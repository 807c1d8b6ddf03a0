#include "verification/pack_scan_policy.h"

#include "platform/db/dialect.h"
#include "platform/numeric.h"
#include "reports/shipment_dialogs.h"
#include "verification/pack_scan_setting_store.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QPair>
#include <QSet>

namespace vesk::verification {

namespace {

ScanOrder pickListOrder(const db::RowSet& rs)
{
    ScanOrder order;
    order.header = headerOf(rs);
    order.header.remove(QStringLiteral("TOTAL_SHIP_QTY"));
    order.totalQty = toWholeNumber(rs.text(0, QStringLiteral("TOTAL_SHIP_QTY"))).value_or(0);
    return order;
}

} // namespace

// ---- both pack scans

bool PackScanPolicy::hasShipPrefix(const QString& label) const
{
    return label.left(3).toUpper() == QLatin1String("1SR");
}

std::optional<LabelPositions> PackScanPolicy::positions(const QString& customer)
{
    const auto setting = PackScanSettingStore(store_.database()).GetSetting(customer);
    if (!setting)
        return std::nullopt;
    return LabelPositions::fromSetting(*setting);
}

QString PackScanPolicy::cutScanKey(const QString& label, const ScanFields& fields)
{
    const auto p = positions(fields.customer);
    return p ? cutAt(label, p->shipIdStart, p->shipIdLength) : QString();
}

QString PackScanPolicy::lotOf(const QString& boxId, const ScanFields& fields)
{
    const auto p = positions(fields.customer);
    return p ? cutAt(boxId, p->lotNoStart, p->lotNoLength) : QString();
}

QString PackScanPolicy::cutQuantity(const QString& label, const ScanFields& fields)
{
    const auto p = positions(fields.customer);
    return p ? verification::cutQuantity(label, p->qtyStart) : QString();
}

// ---- B2B

bool B2bPolicy::inSequence(int n, int last, bool boxOpen) const
{
    return Qa2Policy::nextOrOpenBox(n, last, boxOpen);
}

std::optional<ScanOrder> B2bPolicy::lookupOrder(const QString& key, const ScanFields&)
{
    const db::RowSet rs = store_.lookupOrder(key);
    if (!rs.isEmpty()) {
        ScanOrder order;
        order.header = headerOf(rs);
        order.totalQty = store_.GetTotalQtyByShipId(key);
        return order;
    }
    // Not a ship request of the view: a picking list of that ship id.
    const db::RowSet pl = store_.lookupPickListOrderByShipId(key);
    if (pl.isEmpty())
        return std::nullopt;
    return pickListOrder(pl);
}

qint64 B2bPolicy::totalBoxQty(const QString& key, int outerBox, const ScanFields& fields)
{
    return fields.hasPickList ? store_.GetPickListQtyByShipIdOuterBox(key, outerBox)
                              : store_.GetTotalQtyByShipIdOuterBox(key, outerBox);
}

Misfits B2bPolicy::misfits(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    const bool byPickList = fields.hasPickList;
    MoreChecks lotLimit;
    QHash<QPair<QString, int>, qint64> planned;
    if (limitsByTheLotsQuantity()) {
        lotLimit = [&](const ScanRow& row, int n) {
            const QPair<QString, int> at{FoldedScanKey(row.value(3)), n};
            auto p = planned.find(at);
            if (p == planned.end())
                p = planned.insert(at, lotQtyOfBox(key, n, row.value(3), fields));
            return toWholeNumber(row.value(4)).value_or(0) > *p ? Misfits{misfit::overLotQty(row, *p)} : Misfits{};
        };
    }
    return innerBoxesNotInTheOrder(store_, key, rows,
                                   [this, byPickList](const QString& lot, int n) {
                                       return byPickList ? store_.IsLotPackedInPickListOuterBox(lot, n)
                                                         : store_.IsLotPackedInOuterBox(lot, n);
                                   },
                                   lotLimit)
        + boxesOverTheirPackingAdvice(key, rows, fields);
}

QString B2bPolicy::fitsOtherwise(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    ScanFields other = fields;
    other.hasPickList = !fields.hasPickList;
    if (!misfits(key, rows, other).isEmpty())
        return {};
    const QString tick = other.hasPickList ? QStringLiteral("ticked") : QStringLiteral("unticked");
    return QStringLiteral("The unsaved scans of %1 fit its order with \"Has Pick List\" %2. Scan the label again with it %2.")
        .arg(key, tick);
}

qint64 B2bPolicy::lotQtyOfBox(const QString& key, int outerBox, const QString& lot, const ScanFields& fields)
{
    return fields.hasPickList ? store_.GetPickListQtyByShipIdOuterBoxLOTNO(key, outerBox, lot)
                              : store_.GetTotalQtyByShipIdOuterBoxLOTNO(key, outerBox, lot);
}

bool B2bPolicy::isValidBox(const ScanSession& session, const QString& boxId)
{
    const auto p = positions(session.fields.customer);
    if (!p)
        return false;
    const QString lot = cutAt(boxId, p->lotNoStart, p->lotNoLength);
    // A box id too short for the customer's lot has no lot to check.
    if (lot.isEmpty())
        return false;
    const int n = session.currentOuterBox();
    return session.fields.hasPickList
               ? store_.IsValidBoxIdByPickList(boxId, session.fields.ship, n, *p->lotNoStart, *p->lotNoLength, lot)
               : store_.IsValidBoxId(boxId, session.fields.ship, n, *p->lotNoStart, *p->lotNoLength, lot);
}

bool B2bPolicy::quantityTooLarge(const ScanSession& session, qint64 qty)
{
    if (qty > session.balBoxQty.value_or(0))
        return true;
    // Nor more than the packing advice puts of the lot into the box.
    return limitsByTheLotsQuantity()
           && qty > lotQtyOfBox(session.fields.ship, session.currentOuterBox(), session.fields.lot, session.fields);
}

QString B2bPolicy::summaryInvoiceNo(const ScanSession& session) const
{
    return session.header.value(QStringLiteral("INVOICE_NO"));
}

db::BoundStatement B2bPolicy::printQuery(const ScanSession& session) const
{
    return session.fields.hasPickList
               ? reports::pickListQa2Query(store_.dialect(), reports::PickListKey::CustPlNo, session.fields.ship)
               : reports::qa2ReportQuery(store_.dialect(), session.fields.ship);
}

// ---- non-B2B

bool NonB2bPolicy::inSequence(int n, int last, bool) const
{
    // The current outer box again, or the next one.
    return n == last || n == last + 1;
}

std::optional<ScanOrder> NonB2bPolicy::lookupOrder(const QString& key, const ScanFields&)
{
    const db::RowSet pl = store_.lookupPickListOrderByInvoice(key);
    if (pl.isEmpty())
        return std::nullopt;
    return pickListOrder(pl);
}

qint64 NonB2bPolicy::totalBoxQty(const QString& key, int outerBox, const ScanFields&)
{
    return store_.GetTotalQtyByInvoiceOuterBox(key, outerBox);
}

Misfits NonB2bPolicy::misfits(const QString& key, const ScanRows& rows, const ScanFields&)
{
    // The inner box is checked through its lot: the lot packed in its outer
    // box by the invoice's packing advice, no more pieces than the lot has
    // there (with combined lots too, each inner box alone). The box balance
    // is no limit here.
    struct LotInBox {
        QString lot;
        int outerBox = 0;
        ScanStore::PlannedLot planned;
        qint64 scanned = 0;
        QSet<QString> boxIds;
        bool told = false;
    };
    QList<LotInBox> lots;
    QHash<QPair<QString, int>, qsizetype> indexOf;
    Misfits out;
    for (const ScanRow& row : rows) {
        const int n = toWholeNumber(row.value(1)).value_or(0);
        const QPair<QString, int> at{FoldedScanKey(row.value(3)), n};
        auto i = indexOf.constFind(at);
        if (i == indexOf.constEnd()) {
            i = indexOf.insert(at, lots.size());
            lots.append({row.value(3), n, store_.lotOfOuterBoxByInvoice(row.value(3), key, n)});
        }
        LotInBox& l = lots[*i];
        const qint64 qty = toWholeNumber(row.value(4)).value_or(0);
        if (l.planned.pieces == 0) {
            out << misfit::lotNotInBox(row);
            l.told = true;
        } else if (qty > l.planned.pieces) {
            out << misfit::overLotQty(row, l.planned.pieces);
            l.told = true;
        }
        l.scanned += qty;
        // One box id is one inner box, however often COMBINE LOT took it.
        l.boxIds.insert(FoldedScanKey(row.value(2)));
    }
    // What no later scan mends, of a lot whose scans each passed: more
    // pieces than the lot has in the box (each inner box took no more than
    // that alone), or every inner box the packing advice puts there scanned
    // with fewer pieces (each of them scanned again is a duplicate). Nothing
    // says which quantity label was wrong, nor whether a combined box had
    // more labels to come: the lot is told as a whole.
    for (const LotInBox& l : std::as_const(lots)) {
        if (l.told)
            continue;
        if (l.scanned > l.planned.pieces)
            out << misfit::lotOverItsPieces(l.lot, l.outerBox, l.scanned, l.planned.pieces);
        else if (l.planned.innerBoxes > 0 && l.boxIds.size() >= l.planned.innerBoxes && l.scanned < l.planned.pieces)
            out << misfit::lotShortWithEveryInnerBox(l.lot, l.outerBox, l.boxIds.size(), l.scanned, l.planned.innerBoxes,
                                                     l.planned.pieces);
    }
    return out;
}

bool NonB2bPolicy::isDuplicate(const ScanSession& session, const QString& boxId) const
{
    if (!session.fields.combineLot)
        return ScanPolicy::isDuplicate(session, boxId);
    // Combined lots: one box id up to three times in this outer box.
    return session.rows.rowsOfBoxIdInOuterBox(boxId, session.lblOuterBox) > 2;
}

bool NonB2bPolicy::isValidBox(const ScanSession& session, const QString& boxId)
{
    const QString lot = lotOf(boxId, session.fields);
    if (lot.isEmpty())
        return false;
    // The view knows the scanned outer-box label under the invoice's picking
    // list: the label of the open outer box, also after the operator passed
    // through the ship field.
    return store_.IsValidBoxIdByInvoice(session.openLabel(), session.fields.ship, session.currentOuterBox(), lot);
}

QString NonB2bPolicy::invalidBoxMessage() const
{
    return QStringLiteral("Incorrect Lot packed for the Ship id!\r\nError log created.");
}

bool NonB2bPolicy::quantityTooLarge(const ScanSession& session, qint64 qty)
{
    const QString lot = lotOf(session.fields.box, session.fields);
    const int n = session.currentOuterBox();
    const qint64 planned = store_.GetTotalPackingAdviceByLotId(lot, session.fields.ship, n);
    if (qty > planned)
        return true;
    // Combined lots share the lot's quantity of the box.
    return session.fields.combineLot && qty + session.GetTotalQtyByLotOuterBox(n, lot) > planned;
}

QString NonB2bPolicy::summaryInvoiceNo(const ScanSession& session) const
{
    return session.header.value(QStringLiteral("CUST_PL_NO"));
}

db::BoundStatement NonB2bPolicy::printQuery(const ScanSession& session) const
{
    return reports::pickListQa2Query(store_.dialect(), reports::PickListKey::InvoiceNo, session.fields.ship);
}

} // namespace vesk::verification
