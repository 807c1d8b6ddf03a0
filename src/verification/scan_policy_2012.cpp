#include "verification/scan_policy_2012.h"

#include "platform/numeric.h"
#include "verification/scan_journal.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QHash>
#include <QSet>

namespace vesk::verification {

bool NonB2bPolicy2012::inSequence(int n, int last, bool) const
{
    return n == last + 1;
}

bool NonB2bPolicy2012::inSequenceAfterReload(int n, int last, bool boxOpen) const
{
    // The journal brought back boxes the window was closed on: the one left
    // open resumes, also one behind a box scanned out of turn.
    return n == last + 1 || boxOpen;
}

Misfits NonB2bPolicy2012::misfits(const QString& key, const ScanRows& rows, const ScanFields& fields)
{
    // No inner box is looked up: a quantity is limited by its outer box alone.
    Misfits out = boxesOverTheirPackingAdvice(key, rows, fields);
    if (!out.isEmpty())
        return out;
    // What no later scan mends: every inner box the packing advice puts into
    // an outer box scanned, with fewer pieces (each of them scanned again is
    // a duplicate, and SAVE waits for the whole order).
    QList<int> boxes;
    QSet<int> seen;
    for (const ScanRow& row : rows) {
        const int n = toWholeNumber(row.value(1)).value_or(0);
        if (!seen.contains(n)) {
            seen.insert(n);
            boxes << n;
        }
    }
    for (const int n : std::as_const(boxes)) {
        const ScanStore::PlannedLot planned = store_.outerBoxByInvoice(key, n);
        const qint64 scanned = rows.qtyByOuterBox(n);
        const qsizetype innerBoxes = rows.boxIdsInOuterBox(n).size();
        if (shortWithEveryInnerBox(innerBoxes, scanned, planned.innerBoxes, planned.pieces, false))
            out << misfit::boxShortWithEveryInnerBox(n, innerBoxes, scanned, planned.innerBoxes, planned.pieces);
    }
    return out;
}

bool NonB2bPolicy2012::isDuplicate(const ScanSession& session, const QString& boxId) const
{
    return ScanPolicy::isDuplicate(session, boxId);
}

bool NonB2bPolicy2012::isValidBox(const ScanSession&, const QString&)
{
    return true;
}

bool NonB2bPolicy2012::quantityTooLarge(const ScanSession& session, qint64 qty)
{
    return qty > session.balBoxQty.value_or(0);
}

std::optional<QtyRefusal> NonB2bPolicy2012::refuseShort(const ScanSession& session, qint64 qty)
{
    const int n = session.currentOuterBox();
    const ScanStore::PlannedLot planned = store_.outerBoxByInvoice(session.fields.ship, n);
    QHash<QString, int> boxIds = session.rows.boxIdsInOuterBox(n);
    ++boxIds[FoldedScanKey(session.fields.box)];
    const qint64 scanned = session.GetTotalQtyByOuterBox(n) + qty;
    if (!shortWithEveryInnerBox(boxIds.size(), scanned, planned.innerBoxes, planned.pieces, false))
        return std::nullopt;
    return shortOfItsPackingAdvice(QStringLiteral("outer box %1").arg(n), boxIds.size(), scanned, planned.innerBoxes,
                                   planned.pieces);
}

} // namespace vesk::verification
