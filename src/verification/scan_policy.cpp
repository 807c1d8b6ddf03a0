/*
 * Holds the checks that the QA2 check and the pack scans share, and the QA2 check's own answers to
 * them. The misfit builders phrase one line per scan, lot or outer box that the current order no
 * longer takes, tagged by whether the window always checked it when scanning. ScanPolicy's
 * non-virtual methods chain the virtual hooks. refuseQuantity stops at the first of the inner-box,
 * too-large and short refusals. innerBoxesNotInTheOrder and boxesOverTheirPackingAdvice turn
 * journal rows plus ScanStore lookups into misfit lists. Qa2Policy fills the hooks with ScanStore
 * queries and fixed cuts of the labels.
 */
#include "verification/scan_policy.h"

#include "platform/db/datetime.h"
#include "platform/db/dialect.h"
#include "platform/numeric.h"
#include "reports/shipment_dialogs.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QLocale>
#include <QPair>
#include <QSet>

namespace vesk::verification {

// A value that db::decodeDateTime recognizes shows only its date, with an English month
// abbreviation whatever the system locale. Any other value shows as its plain text.
QString labelText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (const auto dt = db::decodeDateTime(value))
        return QLocale(QLocale::English).toString(dt->date, QStringLiteral("dd-MMM-yyyy"));
    return value.toString();
}

// Only the first row is read. Names are upper-cased so lookups such as "INVOICE_NO" match however
// the driver spells the column; two names that fold alike keep the later value.
QHash<QString, QString> headerOf(const db::RowSet& rs)
{
    QHash<QString, QString> header;
    for (int c = 0; c < rs.columnCount(); ++c)
        header.insert(rs.columns().at(c).toUpper(), labelText(rs.value(0, c)));
    return header;
}

bool ScanPolicy::isDuplicate(const ScanSession& session, const QString& boxId) const
{
    // Any row already holding the box id makes it a duplicate.
    return session.rows.rowsOfBoxId(boxId) > 0;
}

QString innerBoxesText(qint64 n)
{
    // Only 1 is singular; 0 reads "0 inner boxes".
    return n == 1 ? QStringLiteral("1 inner box") : QStringLiteral("%1 inner boxes").arg(n);
}

namespace misfit {

namespace {

QString innerBox(const ScanRow& row)
{
    // Field 2 is the box id and field 1 the outer box. QList::value gives an empty text for a
    // short row instead of failing.
    return QStringLiteral("inner box %1 of outer box %2").arg(row.value(2), row.value(1));
}

Misfit checked(QString text)
{
    // A check every scan passed when taken, so failing now means the order changed.
    return {Misfit::Kind::ShowsAChange, std::move(text)};
}

Misfit notChecked(QString text)
{
    // A check the window did not always make, so the scans themselves may be at fault.
    return {Misfit::Kind::MayBeTheScans, std::move(text)};
}

} // namespace

Misfit notInOrder(const ScanRow& row)
{
    return checked(QStringLiteral("%1 is no longer in the order").arg(innerBox(row)));
}

Misfit lotNotInBox(const ScanRow& row)
{
    return checked(QStringLiteral("%1: its lot %2 is no longer packed in that outer box").arg(innerBox(row), row.value(3)));
}

Misfit labelNotInOrder(const ScanRow& row)
{
    return checked(QStringLiteral("%1: the label of that outer box is no longer in the order").arg(innerBox(row)));
}

Misfit overLotQty(const ScanRow& row, qint64 planned)
{
    // The first arg fills %1 and %2 together, and the rest fill %3 (planned) and %4 (lot) in turn.
    return checked(QStringLiteral("%1: %2 pieces scanned, the packing advice puts %3 of lot %4 in that outer box")
                       .arg(innerBox(row), row.value(4))
                       .arg(planned)
                       .arg(row.value(3)));
}

Misfit overBoxQty(int outerBox, qint64 scanned, qint64 planned)
{
    return checked(
        QStringLiteral("outer box %1: %2 pieces scanned, %3 in its packing advice").arg(outerBox).arg(scanned).arg(planned));
}

Misfit qtyInOrder(const ScanRow& row, qint64 inOrder)
{
    return notChecked(QStringLiteral("%1: %2 pieces scanned, %3 in the order").arg(innerBox(row), row.value(4)).arg(inOrder));
}

Misfit lotOverItsPieces(const QString& lot, int outerBox, qint64 scanned, qint64 planned)
{
    return notChecked(QStringLiteral("lot %1 in outer box %2: %3 pieces scanned, the packing advice puts %4 there")
                          .arg(lot)
                          .arg(outerBox)
                          .arg(scanned)
                          .arg(planned));
}

Misfit lotShortWithEveryInnerBox(const QString& lot, int outerBox, qint64 boxes, qint64 scanned, qint64 plannedBoxes,
                                 qint64 planned)
{
    return notChecked(
        QStringLiteral("lot %1 in outer box %2: %3 scanned with %4 pieces, the packing advice puts %5 pieces in %6 there")
            .arg(lot)
            .arg(outerBox)
            .arg(innerBoxesText(boxes))
            .arg(scanned)
            .arg(planned)
            .arg(innerBoxesText(plannedBoxes)));
}

Misfit boxShortWithEveryInnerBox(int outerBox, qint64 boxes, qint64 scanned, qint64 plannedBoxes, qint64 planned)
{
    return notChecked(QStringLiteral("outer box %1: %2 scanned with %3 pieces, the packing advice puts %4 pieces in %5 there")
                          .arg(outerBox)
                          .arg(innerBoxesText(boxes))
                          .arg(scanned)
                          .arg(planned)
                          .arg(innerBoxesText(plannedBoxes)));
}

} // namespace misfit

Misfits ScanPolicy::boxesOverTheirPackingAdvice(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    // Distinct outer boxes in first-seen order, so each is reported once. An outer box field that
    // is not a whole number counts as box 0.
    QList<int> boxes;
    QSet<int> seen;
    for (const ScanRow& row : rows) {
        const int n = toWholeNumber(row.value(1)).value_or(0);
        if (!seen.contains(n)) {
            seen.insert(n);
            boxes << n;
        }
    }
    Misfits out;
    for (const int n : boxes) {
        const qint64 planned = totalBoxQty(key, n, fields);
        // Only more than planned is a misfit. With 100 planned, 120 scanned gives "outer box 2:
        // 120 pieces scanned, 100 in its packing advice", while exactly 100 passes.
        if (rows.qtyByOuterBox(n) > planned)
            out << misfit::overBoxQty(n, rows.qtyByOuterBox(n), planned);
    }
    return out;
}

bool shortWithEveryInnerBox(qint64 boxes, qint64 scanned, qint64 plannedBoxes, qint64 planned, bool combinable)
{
    // plannedBoxes 0 never counts as short. With 3 boxes planned for 300 pieces, 3 scanned boxes
    // holding 250 is short. Two boxes is not, since a third may still add pieces.
    return plannedBoxes > 0 && boxes >= plannedBoxes && scanned < planned && !combinable;
}

QtyRefusal shortOfItsPackingAdvice(const QString& what, qint64 boxes, qint64 scanned, qint64 plannedBoxes, qint64 planned)
{
    // The first text is shown to the operator, the second is written to the error log.
    return {QStringLiteral("Quantity not match for %1: with this label, %2 hold %3 pieces; the packing advice puts %4 pieces in "
                           "%5 there.\r\nError log created.")
                .arg(what, innerBoxesText(boxes))
                .arg(scanned)
                .arg(planned)
                .arg(innerBoxesText(plannedBoxes)),
            QStringLiteral("Quantity short of the packing advice.")};
}

QString ScanPolicy::unfillable(const QString& key, qint64 orderQty, const ScanFields& fields)
{
    const qint64 packed = packingAdviceQty(key, fields);
    // The order can be filled when it does not exceed the packing advice. An order of 500 against
    // 450 packed gets the message, 450 against 450 gets an empty text.
    if (orderQty <= packed)
        return {};
    return QStringLiteral("The order of %1 holds %2 pieces, but its packing advice puts only %3 in its outer boxes, so no scan "
                          "can complete it.\r\nCorrect the packing advice first, then scan the label again.")
        .arg(key)
        .arg(orderQty)
        .arg(packed);
}

std::optional<QtyRefusal> ScanPolicy::refuseQuantity(const ScanSession& session, qint64 qty)
{
    // The inner-box check goes first, so its logged refusal wins over the generic one.
    if (auto refusal = refuseForItsInnerBox(session, qty))
        return refusal;
    // Nor more than the order has left.
    if (quantityTooLarge(session, qty) || (session.balOrdQty && qty > *session.balOrdQty))
        return QtyRefusal{QStringLiteral("Quantity exceed."), {}};
    return refuseShort(session, qty);
}

Misfits ScanPolicy::innerBoxesNotInTheOrder(ScanStore& store, const QString& key, const ScanRows& rows,
                                            const ScanStore::BoxPlaces& places, const MoreChecks& more)
{
    // Pieces per box id for the whole key, fetched once rather than per row.
    const QHash<QString, qint64> pieces = store.lotQtyByBoxIds(key);
    Misfits out;
    for (const ScanRow& row : rows) {
        const int n = toWholeNumber(row.value(1)).value_or(0);
        // Box id and lot are folded, so letter case and trailing blanks do not matter when looking
        // up the box's places.
        const QString box = FoldedScanKey(row.value(2));
        if (!places.value(box).contains({n, FoldedScanKey(row.value(3))})) {
            // A box that the order knows but not at this (outer box, lot) is a lot out of place.
            // An unknown box is no longer in the order.
            out << (pieces.contains(box) ? misfit::lotNotInBox(row) : misfit::notInOrder(row));
            continue;
        }
        const qint64 inOrder = pieces.value(box);
        // A quantity field that is not a whole number never equals, so it is reported as a
        // mismatch. The `more` checks run only for rows that passed both tests, and may add
        // several lines.
        if (toWholeNumber(row.value(4)) != inOrder)
            out << misfit::qtyInOrder(row, inOrder);
        else if (more)
            out << more(row, n);
    }
    return out;
}

std::optional<QtyRefusal> notItsInnerBoxsPieces(ScanStore& store, const ScanSession& session, qint64 qty)
{
    const QString& box = session.fields.box;
    const qint64 inOrder = store.GetLotQtyByBoxId(box, session.fields.ship);
    // Only an exact match passes: the label must carry the inner box's own pieces, not fewer.
    if (qty == inOrder)
        return std::nullopt;
    return QtyRefusal{QStringLiteral("Quantity not match for inner box %1: the label says %2 pieces, the order %3.\r\n"
                                     "Error log created.")
                          .arg(box)
                          .arg(qty)
                          .arg(inOrder),
                      QStringLiteral("Quantity label not matching its inner box.")};
}

bool Qa2Policy::hasShipPrefix(const QString& label) const
{
    // Case-sensitive prefix test.
    return label.startsWith(QLatin1String("1SR"));
}

QString Qa2Policy::cutScanKey(const QString& label, const ScanFields&)
{
    // Skips the three prefix characters and keeps at most 16, so a shorter label gives a shorter
    // key. The fields are not used.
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
    // An empty result stops here, so headerOf below always has a first row.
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

qint64 Qa2Policy::packingAdviceQty(const QString& key, const ScanFields&)
{
    return store_.GetTotalQtyByShipIdPackingAdvice(key);
}

namespace {

// The QA2 check's lot of a box id: characters 3 to 12.
constexpr int kLotStart = 3;
// kLotStart counts from 1, so lotOf subtracts 1 for QString::mid, taking indices 2 to 11.
constexpr int kLotLength = 10;

} // namespace

Misfits Qa2Policy::misfits(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    // validBoxPlaces gets the same lot cut as isValidBox, so a journal is judged by the rule its
    // scans were taken under.
    return innerBoxesNotInTheOrder(store_, key, rows, store_.validBoxPlaces(key, kLotStart, kLotLength))
        + boxesOverTheirPackingAdvice(key, rows, fields);
}

QString Qa2Policy::lotOf(const QString& boxId, const ScanFields&)
{
    return boxId.mid(kLotStart - 1, kLotLength);
}

bool Qa2Policy::isValidBox(const ScanSession& session, const QString& boxId)
{
    // The box is checked against the current ship, the outer box being filled and the lot cut from
    // the box id.
    return store_.IsValidBoxId(boxId, session.fields.ship, session.currentOuterBox(), kLotStart, kLotLength,
                               lotOf(boxId, session.fields));
}

QString Qa2Policy::cutQuantity(const QString& label, const ScanFields&)
{
    // Drops the first character of the label. A label "X120" gives "120".
    return label.mid(1);
}

std::optional<QtyRefusal> Qa2Policy::refuseForItsInnerBox(const ScanSession& session, qint64 qty)
{
    return notItsInnerBoxsPieces(store_, session, qty);
}

bool Qa2Policy::quantityTooLarge(const ScanSession& session, qint64 qty)
{
    // Without a box balance the limit is 0, so any positive quantity is too large.
    return qty > session.balBoxQty.value_or(0);
}

QString Qa2Policy::summaryInvoiceNo(const ScanSession& session) const
{
    // Empty when the order header has no INVOICE_NO column.
    return session.header.value(QStringLiteral("INVOICE_NO"));
}

db::BoundStatement Qa2Policy::printQuery(const ScanSession& session) const
{
    // The report is selected by the ship field alone, in the store's SQL dialect.
    return reports::qa2ReportQuery(store_.dialect(), session.fields.ship);
}

} // namespace vesk::verification
