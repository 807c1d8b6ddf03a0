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
    QHash<int, QSet<QString>> boxIds;
    for (const ScanRow& row : rows) {
        const int n = toWholeNumber(row.value(1)).value_or(0);
        if (!boxIds.contains(n))
            boxes << n;
        boxIds[n].insert(FoldedScanKey(row.value(2)));
    }
    for (const int n : std::as_const(boxes)) {
        const ScanStore::PlannedLot planned = store_.outerBoxByInvoice(key, n);
        const qint64 scanned = rows.qtyByOuterBox(n);
        if (planned.innerBoxes > 0 && boxIds[n].size() >= planned.innerBoxes && scanned < planned.pieces)
            out << misfit::boxShortWithEveryInnerBox(n, boxIds[n].size(), scanned, planned.innerBoxes, planned.pieces);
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

} // namespace vesk::verification
