#include "verification/pack_scan_policy.h"

#include "platform/db/dialect.h"
#include "platform/numeric.h"
#include "reports/shipment_dialogs.h"
#include "verification/outer_box_label.h"
#include "verification/pack_scan_setting_store.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QPair>
#include <QSet>
#include <algorithm>

namespace vesk::verification {

namespace {

// COMBINE LOT takes one box id up to this many times in an outer box.
constexpr int kCombinedLabels = 3;

// Some inner box of these can take another label under COMBINE LOT.
bool takesAnotherLabel(const QHash<QString, int>& boxIds)
{
    return std::any_of(boxIds.begin(), boxIds.end(), [](int labels) { return labels < kCombinedLabels; });
}

// The scans of an outer box show that COMBINE LOT was ticked for it: one of
// its box ids stands more than once.
bool combinedByItsScans(const ScanRows& rows, int outerBox)
{
    const QHash<QString, int> boxIds = rows.boxIdsInOuterBox(outerBox);
    return std::any_of(boxIds.begin(), boxIds.end(), [](int labels) { return labels > 1; });
}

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

qint64 B2bPolicy::packingAdviceQty(const QString& key, const ScanFields& fields)
{
    return fields.hasPickList ? store_.GetPickListQtyByShipId(key) : store_.GetTotalQtyByShipIdPackingAdvice(key);
}

QString B2bPolicy::unfillable(const QString& key, qint64 orderQty, const ScanFields& fields)
{
    const QString told = PackScanPolicy::unfillable(key, orderQty, fields);
    if (told.isEmpty())
        return told;
    ScanFields other = fields;
    other.hasPickList = !fields.hasPickList;
    if (!PackScanPolicy::unfillable(key, orderQty, other).isEmpty())
        return told;
    // The other packing advice fills it.
    const auto byWhat = [](bool hasPickList) {
        return hasPickList ? QStringLiteral("picking list") : QStringLiteral("ship request");
    };
    return QStringLiteral("The order of %1 holds %2 pieces, but its packing advice by %3 puts only %4 in its outer boxes; the one "
                          "by %5 fills it. Scan the label again with \"Has Pick List\" %6.")
        .arg(key)
        .arg(orderQty)
        .arg(byWhat(fields.hasPickList))
        .arg(packingAdviceQty(key, fields))
        .arg(byWhat(other.hasPickList), other.hasPickList ? QStringLiteral("ticked") : QStringLiteral("unticked"));
}

bool B2bPolicy::boxFits(const QString& key, const QString& boxId, const QString& lot, int outerBox, const LabelPositions& p,
                        const ScanFields& fields)
{
    // A box id too short for the customer's lot has no lot to check.
    if (lot.isEmpty() || !p.lotNoStart || !p.lotNoLength)
        return false;
    return fields.hasPickList ? store_.IsValidBoxIdByPickList(boxId, key, outerBox, *p.lotNoStart, *p.lotNoLength, lot)
                              : store_.IsValidBoxId(boxId, key, outerBox, *p.lotNoStart, *p.lotNoLength, lot);
}

Misfits B2bPolicy::misfits(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    const auto p = positions(fields.customer);
    ScanStore::BoxPlaces places;
    if (p && p->lotNoStart && p->lotNoLength) {
        places = fields.hasPickList ? store_.validBoxPlacesByPickList(key, *p->lotNoStart, *p->lotNoLength)
                                    : store_.validBoxPlaces(key, *p->lotNoStart, *p->lotNoLength);
    }
    MoreChecks lotLimit;
    QHash<QPair<QString, int>, qint64> planned;
    if (limitsByTheLotsQuantity()) {
        lotLimit = [&](const ScanRow& row, int n) {
            const QPair<QString, int> at{FoldedScanKey(row.value(3)), n};
            auto it = planned.find(at);
            if (it == planned.end())
                it = planned.insert(at, lotQtyOfBox(key, n, row.value(3), fields));
            return toWholeNumber(row.value(4)).value_or(0) > *it ? Misfits{misfit::overLotQty(row, *it)} : Misfits{};
        };
    }
    return innerBoxesNotInTheOrder(store_, key, rows, places, lotLimit) + boxesOverTheirPackingAdvice(key, rows, fields);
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
    return boxFits(session.fields.ship, boxId, cutAt(boxId, p->lotNoStart, p->lotNoLength), session.currentOuterBox(), *p,
                   session.fields);
}

std::optional<QtyRefusal> B2bPolicy::refuseForItsInnerBox(const ScanSession& session, qint64 qty)
{
    return notItsInnerBoxsPieces(store_, session, qty);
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

qint64 NonB2bPolicy::packingAdviceQty(const QString& key, const ScanFields&)
{
    return store_.GetTotalQtyByInvoice(key);
}

NonB2bPolicy::UnderLabel NonB2bPolicy::lotUnderALabel(const QString& key, int outerBox, const QString& lot,
                                                      const ScanFields& fields)
{
    const QStringList labels = store_.outerBoxLabelsByInvoice(key, outerBox, lot);
    if (labels.isEmpty())
        return UnderLabel::NoLot;
    const bool ofTheBox = std::any_of(labels.begin(), labels.end(), [&](const QString& label) {
        // The label the check would have been given: of this outer box, and
        // cutting this key.
        const OuterBoxLabel parsed = parseOuterBoxLabel(label, upperBoxPart());
        return parsed.outerBox == outerBox && SameScanKey(cutScanKey(label, fields), key);
    });
    return ofTheBox ? UnderLabel::Yes : UnderLabel::NoLabel;
}

Misfits NonB2bPolicy::misfits(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    // The inner box is checked through its lot: the lot packed in its outer
    // box under the outer box's label, no more pieces than the lot has there
    // (each label alone, and all of them together), and not every inner box
    // the packing advice puts there with fewer pieces (each further box id
    // is a duplicate, so no later scan mends it). The box balance is no
    // limit here.
    struct LotInBox {
        QString lot;
        int outerBox = 0;
        ScanStore::PlannedLot planned;
        UnderLabel underLabel = UnderLabel::NoLot;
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
            lots.append({row.value(3), n, store_.lotOfOuterBoxByInvoice(row.value(3), key, n),
                         lotUnderALabel(key, n, row.value(3), fields)});
        }
        LotInBox& l = lots[*i];
        const qint64 qty = toWholeNumber(row.value(4)).value_or(0);
        if (l.underLabel != UnderLabel::Yes) {
            out << (l.underLabel == UnderLabel::NoLabel ? misfit::labelNotInOrder(row) : misfit::lotNotInBox(row));
            l.told = true;
        } else if (qty > l.planned.pieces) {
            out << misfit::overLotQty(row, l.planned.pieces);
            l.told = true;
        }
    }
    for (const LotInBox& l : std::as_const(lots)) {
        if (l.told)
            continue;
        const qint64 scanned = rows.qtyByLotOuterBox(l.outerBox, l.lot);
        const QHash<QString, int> boxIds = rows.boxIdsOfLotInOuterBox(l.outerBox, l.lot);
        if (scanned > l.planned.pieces) {
            out << misfit::lotOverItsPieces(l.lot, l.outerBox, scanned, l.planned.pieces);
        } else if (shortWithEveryInnerBox(boxIds.size(), scanned, l.planned.innerBoxes, l.planned.pieces,
                                          combinedByItsScans(rows, l.outerBox) && takesAnotherLabel(boxIds))) {
            // Nothing says which quantity label was wrong: the lot is told
            // as a whole.
            out << misfit::lotShortWithEveryInnerBox(l.lot, l.outerBox, boxIds.size(), scanned, l.planned.innerBoxes,
                                                     l.planned.pieces);
        }
    }
    return out;
}

bool NonB2bPolicy::isDuplicate(const ScanSession& session, const QString& boxId) const
{
    if (!session.fields.combineLot)
        return ScanPolicy::isDuplicate(session, boxId);
    // Combined lots: one box id up to three times in this outer box.
    return session.rows.rowsOfBoxIdInOuterBox(boxId, session.lblOuterBox) >= kCombinedLabels;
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
    // The lot's pieces in the box, this label's with those already scanned
    // there, are no more than the packing advice puts there.
    const QString lot = lotOf(session.fields.box, session.fields);
    const int n = session.currentOuterBox();
    return qty + session.GetTotalQtyByLotOuterBox(n, lot) > store_.GetTotalPackingAdviceByLotId(lot, session.fields.ship, n);
}

std::optional<QtyRefusal> NonB2bPolicy::refuseShort(const ScanSession& session, qint64 qty)
{
    const QString lot = lotOf(session.fields.box, session.fields);
    const int n = session.currentOuterBox();
    const ScanStore::PlannedLot planned = store_.lotOfOuterBoxByInvoice(lot, session.fields.ship, n);
    QHash<QString, int> boxIds = session.rows.boxIdsOfLotInOuterBox(n, lot);
    ++boxIds[FoldedScanKey(session.fields.box)];
    const qint64 scanned = session.GetTotalQtyByLotOuterBox(n, lot) + qty;
    // Under COMBINE LOT a further label of one of its inner boxes may come.
    if (!shortWithEveryInnerBox(boxIds.size(), scanned, planned.innerBoxes, planned.pieces,
                                session.fields.combineLot && takesAnotherLabel(boxIds)))
        return std::nullopt;
    return shortOfItsPackingAdvice(QStringLiteral("lot %1 in outer box %2").arg(lot).arg(n), boxIds.size(), scanned,
                                   planned.innerBoxes, planned.pieces);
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
